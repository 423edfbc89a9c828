#include "platform/Cp949.h"

#include "platform/RuntimeError.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace platform {

namespace {
constexpr const char *kCodec = "windows-949";

// Making a converter looks the codec up and opens it afresh, which costs more than a short
// text's conversion; a received record converts several texts. One converter of each kind is
// kept per thread and replaced after any error, so an error never carries over to a later text.
QStringEncoder &encoder()
{
    thread_local QStringEncoder enc(kCodec, QStringConverter::Flag::Stateless);
    enc.resetState();
    return enc;
}

QStringDecoder &decoder()
{
    thread_local QStringDecoder dec(kCodec, QStringConverter::Flag::Stateless);
    dec.resetState();
    return dec;
}

template<typename Converter>
void renewAfterError(Converter &c)
{
    if (c.hasError())
        c = Converter(kCodec, QStringConverter::Flag::Stateless);
}
} // namespace

QByteArray toCp949(QStringView text)
{
    if (text.isEmpty())
        return {};
    // Per character, so an unencodable one is replaced by exactly one '?'.
    QStringEncoder &enc = encoder();
    QByteArray probe = enc.encode(text);
    if (!enc.hasError())
        return probe;
    renewAfterError(enc);
    QByteArray out;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype len = (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ? 2 : 1;
        QStringEncoder one(kCodec, QStringConverter::Flag::Stateless);
        QByteArray b = one.encode(text.mid(i, len));
        out += (one.hasError() || b.isEmpty()) ? QByteArray("?") : b;
        i += len;
    }
    return out;
}

QString fromCp949(QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return {};
    // The decoder drops a lead byte left without its trail byte at the end; it must show.
    bool loneLead = false;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<quint8>(bytes[i]);
        if (b >= 0x81 && b <= 0xFE) {
            if (i + 1 < bytes.size())
                ++i;
            else
                loneLead = true;
        }
    }
    QStringDecoder &dec = decoder();
    QString out = dec.decode(loneLead ? bytes.first(bytes.size() - 1) : bytes);
    renewAfterError(dec);
    if (loneLead)
        out += QChar(QChar::ReplacementCharacter);
    return out;
}

} // namespace platform

namespace platform {

bool isCp949Encodable(QStringView text)
{
    if (text.isEmpty())
        return true;
    // Asked for every character typed or pasted: the kept converters serve here too.
    QStringEncoder &enc = encoder();
    const QByteArray bytes = enc.encode(text);
    if (enc.hasError()) {
        renewAfterError(enc);
        return false;
    }
    QStringDecoder &dec = decoder();
    const QString back = dec.decode(bytes);
    renewAfterError(dec);
    return back == text;
}

} // namespace platform

namespace platform {

qint16 checked16(qsizetype n)
{
    if (n > 32767)
        raise(err::Overflow);
    return static_cast<qint16>(n);
}

qint16 ansiLen(const QString &s)
{
    return checked16(toCp949(s).size());
}

namespace {
qint16 boundaryAt(const QByteArray &b, qint16 n)
{
    if (n > b.size() || n <= 0)
        return 0;
    int d = 1;
    int r = 0;
    while (d <= n) {
        if (static_cast<unsigned char>(b[d - 1]) >= 0x80) {
            r = 1;
            d += 2;
        } else {
            r = 0;
            d += 1;
        }
    }
    if (r == 1 && d - 1 == n)
        return 2;
    return static_cast<qint16>(r);
}
} // namespace

qint16 byteBoundary(const QString &s, qint16 n)
{
    return boundaryAt(toCp949(s), n);
}

QString ansiLeft(const QString &s, qint16 n)
{
    if (s.isEmpty() || n <= 0)
        return {};
    const QByteArray b = toCp949(s);
    if (n >= b.size())
        return s;
    // A cut through a double-byte character keeps its lead byte's place as a blank.
    if (boundaryAt(b, n) == 1)
        return fromCp949(b.left(n - 1) + ' ');
    return fromCp949(b.left(n));
}

} // namespace platform
