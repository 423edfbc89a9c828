#pragma once
// Reading the stored text numbers of a row for the wire. Every encoder goes through here, so
// a value that cannot be sent as it stands fails the same way everywhere (overflow, 6).
#include <QString>

namespace transfer {

enum class Fraction {
    Refuse,        // a fraction is not a value of the field: overflow
    RoundHalfEven, // a fraction rounds to the nearest whole number, a half to the even one
};

// The leading number of a stored text (blanks skipped, 0 when there is none) as a whole number
// from 0 to max. A negative value, a value above max or, with Fraction::Refuse, a fraction
// raises overflow (6).
qint64 wholeNumber(const QString &text, qint64 max, Fraction fraction = Fraction::Refuse);

// value written with exactly digits decimal digits, zeros in front.
QString digitText(qint64 value, int digits);

// Writes value as digits packed-BCD digits at pos of XferBuf, most significant first; an odd
// digit count puts the first digit alone in a byte. Returns the position after the last byte.
qint16 putBcd(qint16 pos, qint64 value, int digits);

// The stored text of a numeric field read as digits BCD digits and written at pos (the
// item, message and shop encoders' rule).
qint16 putBcdField(qint16 pos, const QString &text, int digits);

// The number of a key, written as the refusal boxes name it: decimal with one leading blank
// (a minus sign in its place).
QString keyText(double number);

// Trailing blanks removed (leading blanks stay).
QString trimRight(const QString &text);

} // namespace transfer
