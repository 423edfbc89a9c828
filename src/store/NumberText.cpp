#include "store/NumberText.h"

#include "platform/Cp949.h"
#include "store/TextHelpers.h"

#include <algorithm>
#include <cmath>

namespace store {

namespace {

QString filledInField(const QString &text, int width, QChar fill, Cut cut)
{
    switch (cut) {
    case Cut::Never:
        return text.rightJustified(width, fill);
    case Cut::KeepFirst:
        return text.rightJustified(width, fill, true);
    case Cut::KeepLast:
        break;
    }
    return text.rightJustified(width, fill).right(width);
}

QString withoutBlanks(const QString &text)
{
    QString q = text;
    q.remove(u' ');
    return q;
}

} // namespace

QString rightInField(const QString &text, int width, Cut cut)
{
    return filledInField(text, width, u' ', cut);
}

QString zeroFilled(const QString &text, int width, Cut cut)
{
    return filledInField(text, width, u'0', cut);
}

QString wholeNumberText(double value, int width, Rounding rounding, Cut cut)
{
    QString digits;
    switch (rounding) {
    case Rounding::Floor:
        digits = QString::number(std::floor(value), 'f', 0);
        break;
    case Rounding::TowardZero:
        digits = QString::number(qint64(value));
        break;
    case Rounding::HalfEven:
        // Beyond ±1e15 no field could show the digits anyway; the clamp keeps the cast defined.
        digits = QString::number(qint64(std::clamp(roundHalfEven(value), -1e15, 1e15)));
        break;
    }
    return rightInField(digits, width, cut);
}

QString boxDigitsText(double value, int places)
{
    if (!(value >= 0) || std::isinf(value))
        value = 0; // no number the box could hold
    return wholeNumberText(value, places, Rounding::Floor, Cut::KeepLast);
}

std::optional<QString> rightAlignedDigits(const QString &text, int places)
{
    const QString digits = withoutBlanks(text);
    if (std::all_of(digits.cbegin(), digits.cend(), [](QChar c) { return c == u'0'; }))
        return std::nullopt; // 0 or blank: unchanged
    return rightInField(squeezeBlanks(text), places, Cut::KeepLast);
}

QString squeezeBlanks(const QString &text)
{
    return rightInField(withoutBlanks(text), platform::ansiLen(text), Cut::Never);
}

QString zeroFilledToWidth(const QString &text)
{
    return zeroFilled(withoutBlanks(text), platform::ansiLen(text), Cut::KeepLast).toUpper();
}

QString keyNumberText(double number)
{
    const QString digits = QString::number(number, 'g', 15);
    return number < 0 ? digits : u' ' + digits;
}

QString hexPair(quint8 byte)
{
    return zeroFilled(QString::number(byte, 16).toUpper(), 2, Cut::Never);
}

double roundHalfEven(double v)
{
    const double r = std::round(v); // halves away from zero
    if (std::fabs(v - std::trunc(v)) == 0.5)
        return 2.0 * std::round(v / 2.0);
    return r;
}

} // namespace store
