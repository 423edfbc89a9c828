/*
 * Builds and reads the fields of a record in one shared buffer, XferBuf. The put functions store
 * at a position and return the next free one, so an encoder chains them; the readers take
 * positions and leave the buffer as it is. Buffer accesses by position pass through checked()
 * first. The hexadecimal functions work on text alone.
 */
#include "link/XferBuf.h"

#include "platform/Cp949.h"
#include "platform/RuntimeError.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace scalelink {

std::array<quint8, XferBufSize> XferBuf{};

namespace {
// Takes int, so pos + 1 on a qint16 position cannot wrap before the test; 3072 passes, 3073 and -1
// raise.
int checked(int pos)
{
    if (pos < 0 || pos >= XferBufSize)
        platform::raise(platform::err::IndexOutOfRange);
    return pos;
}

int digitValue(QChar c)
{
    return (c >= u'0' && c <= u'9') ? c.unicode() - u'0' : 0;
}
} // namespace

void clearXferBuf()
{
    XferBuf.fill(0);
}

qint16 putByte(qint16 pos, quint8 b)
{
    XferBuf[checked(pos)] = b;
    return qint16(pos + 1);
}

qint16 putLineMode(qint16 pos, qint16 mode)
{
    static constexpr quint8 sizeBytes[] = {0x0F, 0x06, 0x05};
    if (mode < 0 || mode > 2)
        platform::raise(platform::err::InvalidCall);
    // Both positions are checked first, so a marker is never left half written.
    const int at = checked(pos);
    checked(pos + 1);
    XferBuf[at] = 0x0D;
    XferBuf[at + 1] = sizeBytes[mode];
    return qint16(pos + 2);
}

QString getLineMode(qint16 pos)
{
    switch (XferBuf[checked(pos + 1)]) {
    case 0x0F: return u"0"_s;
    case 0x06: return u"1"_s;
    case 0x05: return u"2"_s;
    default: return {};
    }
}

// The first two positions hold the line marker and size byte, so first 0 and last 5 read positions
// 2 to 5.
QString getText(qint16 first, qint16 last)
{
    QByteArray bytes;
    for (int i = first + 2; i <= last; ++i) {
        const quint8 b = XferBuf[checked(i)];
        if (b != 0)
            bytes.append(char(b));
    }
    return platform::fromCp949(bytes);
}

quint8 strToBcd(const QString &s)
{
    int high = 0;
    int low = 0;
    // The test counts bytes but the digits are taken by character: one Hangul character is two
    // bytes yet has no s[1], hence the size checks. "12" gives 0x12, "7" gives 0x07.
    if (platform::ansiLen(s) > 1) {
        high = s.size() > 0 ? digitValue(s[0]) : 0;
        low = s.size() > 1 ? digitValue(s[1]) : 0;
    } else {
        low = s.isEmpty() ? 0 : digitValue(s[0]);
    }
    return quint8(high * 16 + low);
}

quint8 bcdToByte(quint8 b)
{
    const int high = b >> 4;
    const int low = b & 0x0F;
    // A half above 9 takes two decimal places, as the two halves are read written together.
    const int value = high * (low > 9 ? 100 : 10) + low;
    if (value > 255)
        platform::raise(platform::err::Overflow);
    return quint8(value);
}

QString bcdToStr(qint16 pos, qint16 width)
{
    if (width <= 0)
        return {};
    // Two digits to a byte, rounded up: width 5 reads 3 bytes, and 01 23 45 gives "012345", then
    // "12345".
    const int n = (width + 1) / 2;
    QString digits;
    for (int i = 0; i < n; ++i)
        digits += u"%1"_s.arg(bcdToByte(XferBuf[checked(pos + i)]), 2, 10, QChar(u'0'));
    // The numeric value as text, without leading zeros: exact for any width.
    qsizetype lead = 0;
    // Stops before the last digit, so an all-zero field shows "0" and not blanks.
    while (lead < digits.size() - 1 && digits[lead] == u'0')
        ++lead;
    const QString value = digits.mid(lead);
    if (value.size() >= width)
        return value.right(width);
    return QString(width - value.size(), u' ') + value;
}

std::optional<qint16> hexToInt(QString &s)
{
    s = s.toUpper();
    double sum = 0;
    const qsizetype len = s.size();
    for (qsizetype i = 0; i < len; ++i) {
        const QChar c = s[i];
        int digit = 0;
        if (c >= u'0' && c <= u'9')
            digit = c.unicode() - u'0';
        else if (c >= u'A' && c <= u'F')
            digit = c.unicode() - u'A' + 10;
        const qsizetype place = len - 1 - i;
        // 16 to the power of 256 and more no longer fits a double: a conversion error too.
        if (place >= 256) {
            sum = 32768;
            break;
        }
        sum += digit * std::pow(16.0, double(place));
        // Digits are never negative, so the sum cannot come back under the limit. "7FFF" gives
        // 32767, "8000" fails, and an empty text gives 0.
        if (sum > 32767)
            break;
    }
    if (sum > 32767)
        return std::nullopt;
    return qint16(sum);
}

bool isHexText(QString &s)
{
    s = s.toUpper();
    if (s.isEmpty())
        return false;
    for (const QChar c : std::as_const(s)) {
        if (!(c == u' ' || (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F')))
            return false;
    }
    return true;
}

} // namespace scalelink
