#pragma once
// The one transfer buffer every record is built in and received into, and the field codecs
// the record encoders and decoders use on it. Positions outside the buffer raise
// platform::RuntimeError 9 (index out of range); nothing outside it is ever touched.
#include <QString>
#include <array>
#include <optional>

namespace scalelink {

inline constexpr int XferBufSize = 3073; // positions 0 to 3072

extern std::array<quint8, XferBufSize> XferBuf;

// Zeros the whole buffer. Encoders call it before building each record, so no byte of an
// earlier record is ever sent again. (receiveFrame zeros what lies past a received record.)
void clearXferBuf();

// Stores b at pos; returns pos + 1.
qint16 putByte(qint16 pos, quint8 b);
// The line marker 0D and the size byte of mode 0 (0F), 1 (06) or 2 (05) at pos and pos + 1;
// returns pos + 2. Any other mode raises error 5 (invalid call) and stores nothing.
qint16 putLineMode(qint16 pos, qint16 mode);
// The size code of the line whose 0D is at pos, from the byte at pos + 1: "0", "1", "2", or
// empty for any other byte.
QString getLineMode(qint16 pos);
// The text of a line: bytes first + 2 to last, 00 bytes left out, from code page 949.
// Empty when first + 2 > last.
QString getText(qint16 first, qint16 last);

// The first two characters of s as one packed-BCD byte (non-digits count 0; a text of one
// byte or none gives high digit 0).
quint8 strToBcd(const QString &s);
// High half × 10 + low half. Halves above 9 read as two numbers written together
// (A5 -> 105); a result above 255 raises error 6 (overflow).
quint8 bcdToByte(quint8 b);
// A number of width digits stored as packed BCD at pos, right-aligned with blanks in width
// characters (only its last width digits when longer).
QString bcdToStr(qint16 pos, qint16 width);

// The value of a hexadecimal text (other characters count 0 but keep their place); s is
// upper-cased in place. Above 32767 the conversion fails: nullopt, which the caller reports.
std::optional<qint16> hexToInt(QString &s);
// True when s is not empty and every character is a blank, 0-9 or A-F; s is upper-cased
// in place.
bool isHexText(QString &s);

} // namespace scalelink
