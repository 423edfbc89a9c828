#include "store/TextHelpers.h"

#include "platform/Cp949.h"
#include "platform/RuntimeError.h"

#include <optional>

using namespace Qt::StringLiterals;

namespace store {

namespace {
// "&H1F" and "&O17": hexadecimal and octal, read as the 16-bit or 32-bit integer they fill.
double radixVal(const QString &t)
{
    const QChar kind = t[1].toUpper();
    const int base = kind == u'H' ? 16 : kind == u'O' ? 8 : 0;
    if (base == 0)
        return 0.0;
    qsizetype i = 2;
    quint64 v = 0;
    int count = 0;
    while (i < t.size()) {
        const char16_t c = t[i].toUpper().unicode();
        const int d = c >= u'0' && c <= u'9' ? c - u'0' : c >= u'A' && c <= u'F' ? c - u'A' + 10 : 99;
        if (d >= base)
            break;
        v = v * quint64(base) + quint64(d);
        ++count;
        ++i;
        if (v > 0xFFFFFFFFull)
            platform::raise(platform::err::Overflow);
    }
    if (count == 0)
        return 0.0;
    if (v <= 0xFFFF)
        return double(v > 0x7FFF ? qint64(v) - 0x10000 : qint64(v));
    return double(v > 0x7FFFFFFF ? qint64(v) - 0x100000000LL : qint64(v));
}

// A text of blanks, an optional sign and at most 15 digits, followed by anything but more of a
// number (a decimal point or an exponent), reads exactly as that whole number. It is by far the
// commonest key, read for every row when a field's numbers are looked through, so it is read here
// without the copies of the full reading; nullopt when the full reading is needed.
template <typename Unit>
std::optional<double> plainWholeNumber(const Unit *p, qsizetype n)
{
    const auto isBlank = [](Unit c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    qsizetype i = 0;
    while (i < n && isBlank(p[i]))
        ++i;
    bool negative = false;
    if (i < n && (p[i] == '-' || p[i] == '+'))
        negative = p[i++] == '-';
    else if (i < n && p[i] == '&')
        return std::nullopt;
    qint64 v = 0;
    int digits = 0;
    for (;; ++i) {
        while (i < n && isBlank(p[i]))
            ++i;
        if (i >= n || p[i] < '0' || p[i] > '9')
            break;
        if (++digits > 15)
            return std::nullopt;
        v = v * 10 + (p[i] - '0');
    }
    if (i < n && (p[i] == '.' || p[i] == 'E' || p[i] == 'e' || p[i] == 'D' || p[i] == 'd'))
        return std::nullopt;
    if (digits == 0)
        return 0.0;
    return negative ? -double(v) : double(v);
}
} // namespace

QString repeatText(const QString &text, qint16 count)
{
    if (count <= 0 || text.isEmpty())
        return {};
    platform::checked16(qsizetype(platform::ansiLen(text)) * count);
    return text.repeated(count);
}

double val(const QString &s)
{
    if (const auto plain = plainWholeNumber(s.utf16(), s.size()))
        return *plain;
    // val ignores blanks, tabs and line ends anywhere before and inside the number.
    QString t;
    for (QChar c : s)
        if (c != u' ' && c != u'\t' && c != u'\n' && c != u'\r')
            t += c;
    if (t.size() >= 2 && t[0] == u'&')
        return radixVal(t);
    qsizetype i = 0;
    QString num;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+'))
        num += t[i++];
    bool digits = false;
    while (i < t.size() && t[i] >= u'0' && t[i] <= u'9') {
        num += t[i++];
        digits = true;
    }
    if (i < t.size() && t[i] == u'.') {
        num += t[i++];
        while (i < t.size() && t[i] >= u'0' && t[i] <= u'9') {
            num += t[i++];
            digits = true;
        }
    }
    if (!digits)
        return 0.0;
    // An exponent, "E" or "D", counts only when digits follow it.
    if (i < t.size() && (t[i] == u'E' || t[i] == u'e' || t[i] == u'D' || t[i] == u'd')) {
        qsizetype j = i + 1;
        QString exp = u"e"_s;
        if (j < t.size() && (t[j] == u'-' || t[j] == u'+'))
            exp += t[j++];
        bool expDigits = false;
        while (j < t.size() && t[j] >= u'0' && t[j] <= u'9') {
            exp += t[j++];
            expDigits = true;
        }
        if (expDigits)
            num += exp;
    }
    return num.toDouble();
}

std::optional<double> plainVal(QByteArrayView utf8)
{
    // Every byte of a character beyond ASCII is above 0x7F, so none reads as a blank or a digit.
    return plainWholeNumber(utf8.data(), utf8.size());
}

double valOfUtf8(QByteArrayView utf8)
{
    if (const auto plain = plainVal(utf8))
        return *plain;
    return val(QString::fromUtf8(utf8));
}

} // namespace store
