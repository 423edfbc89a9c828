#pragma once
// Unicode <-> code page 949. Qt's "windows-949" codec covers all 8,822 Hangul syllables
// (the "CP949"/"EUC-KR" names stop at KS X 1001's 2,350). Characters without a code become '?'.
#include <QByteArray>
#include <QString>

namespace platform {

QByteArray toCp949(QStringView text);
QString fromCp949(QByteArrayView bytes); // invalid bytes decode to U+FFFD, never a crash

} // namespace platform

namespace platform {

// True when every character of the text has a code in code page 949 (checked by a round trip,
// since the encoder substitutes silently).
bool isCp949Encodable(QStringView text);

} // namespace platform
