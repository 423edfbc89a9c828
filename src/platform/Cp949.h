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

namespace platform {

// Byte counts of code page 949 text, as the scale's records and the fixed-width fields measure
// it. Counts and widths are 16-bit in the scale's world: past 32767 they raise Overflow.
qint16 checked16(qsizetype n);
qint16 ansiLen(const QString &s);
// Where byte n falls: 0 on a single-byte character (or outside the text), 1 on the lead byte
// of a double-byte one, 2 on its trail byte.
qint16 byteBoundary(const QString &s, qint16 n);
// The first n bytes' worth of the text.
QString ansiLeft(const QString &s, qint16 n);

} // namespace platform
