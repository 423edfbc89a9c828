/*
 * Turns stored number text into range-checked whole numbers and packs them as BCD into the
 * transfer buffer; putBcdField chains both steps, so a refused value raises before its bytes are
 * written.
 */
#include "transfer/Numbers.h"

#include "link/XferBuf.h"
#include "platform/RuntimeError.h"
#include "store/NumberText.h"
#include "store/TextHelpers.h"

#include <cmath>

namespace transfer {

qint64 wholeNumber(const QString &text, qint64 max, Fraction fraction)
{
    double v = store::val(text);
    if (fraction == Fraction::RoundHalfEven)
        v = std::nearbyint(v); // the default rounding mode rounds a half to the even number
    // The negated test also refuses NaN, for which every comparison is false.
    if (!(v >= 0.0) || v > double(max) || v != std::floor(v))
        platform::raise(platform::err::Overflow);
    return qint64(v);
}

QString digitText(qint64 value, int digits)
{
    return store::zeroFilled(QString::number(value), digits, store::Cut::KeepFirst);
}

qint16 putBcd(qint16 pos, qint64 value, int digits)
{
    const QString d = digitText(value, digits);
    int i = 0;
    // With digits 5, 123 becomes 00123 and goes out as 0, 01, 23 in three bytes.
    if (digits % 2 == 1) {
        pos = scalelink::putByte(pos, scalelink::strToBcd(d.mid(0, 1)));
        i = 1;
    }
    for (; i < digits; i += 2)
        pos = scalelink::putByte(pos, scalelink::strToBcd(d.mid(i, 2)));
    return pos;
}

qint16 putBcdField(qint16 pos, const QString &text, int digits)
{
    // Ends as ten to the power digits: 6 digits accept up to 999999.
    qint64 max = 1;
    for (int i = 0; i < digits; ++i)
        max *= 10;
    return putBcd(pos, wholeNumber(text, max - 1), digits);
}

QString keyText(double number)
{
    return store::keyNumberText(number);
}

QString trimRight(const QString &text)
{
    qsizetype n = text.size();
    // Testing n first keeps the index valid when the text is empty or all blanks.
    while (n > 0 && text[n - 1] == u' ')
        --n;
    return text.left(n);
}

} // namespace transfer
