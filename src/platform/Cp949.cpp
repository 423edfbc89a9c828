#include "platform/Cp949.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace platform {

namespace {
constexpr const char *kCodec = "windows-949";
}

QByteArray toCp949(QStringView text)
{
    if (text.isEmpty())
        return {};
    // Per character, so an unencodable one is replaced by exactly one '?'.
    QStringEncoder enc(kCodec, QStringConverter::Flag::Stateless);
    QByteArray probe = enc.encode(text);
    if (!enc.hasError())
        return probe;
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
    QStringDecoder dec(kCodec, QStringConverter::Flag::Stateless);
    return dec.decode(bytes);
}

bool isCp949Encodable(QStringView text)
{
    QStringEncoder enc(kCodec, QStringConverter::Flag::Stateless);
    (void)enc.encode(text);
    return !enc.hasError();
}

} // namespace platform
