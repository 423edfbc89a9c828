#pragma once
// The text forms numbers take in the stored fields, the boxes and the refusal messages, each
// rule named by what it does. Where two places write a number differently (one cuts to the
// field's width, one never does; one floors, one rounds halves to even) the difference is an
// option of the rule, so each place keeps its own form.
#include <QString>

#include <optional>

namespace store {

// What happens to a text longer than its field.
enum class Cut {
    Never,     // it stays whole
    KeepLast,  // only its last width characters stay
    KeepFirst, // only its first width characters stay
};

// How a value becomes a whole number.
enum class Rounding {
    Floor,      // down, written exactly however large
    TowardZero, // the fraction dropped
    HalfEven,   // to the nearest, a half to the even one; kept within ±1e15
};

// text right-aligned with blanks in front in width characters.
QString rightInField(const QString &text, int width, Cut cut);
// text right-aligned with zeros in front in width characters.
QString zeroFilled(const QString &text, int width, Cut cut);

// value as a whole number, right-aligned with blanks in width characters.
QString wholeNumberText(double value, int width, Rounding rounding, Cut cut);
// A value a box of places digits shows: not a number, negative or infinite shows 0; the whole
// part, blanks in front, its last places digits.
QString boxDigitsText(double value, int places);
// The text a box of places digits keeps when the focus leaves it: a text of zeros and blanks
// only stays as it is (nullopt); any other has its blanks removed and stands right-aligned with
// blanks, its last places characters kept.
std::optional<QString> rightAlignedDigits(const QString &text, int places);

// The blanks of text removed and the rest right-aligned with blanks in the text's own width in
// bytes of code page 949 (a wider remainder is never cut).
QString squeezeBlanks(const QString &text);
// The blanks of text removed, zeros in front to the text's own width in bytes, its last that
// many characters kept, in upper case (the form of a hexadecimal switch value).
QString zeroFilledToWidth(const QString &text);

// The number of a key as a refusal names it: decimal, up to 15 significant digits, one blank
// in front (a minus sign in its place).
QString keyNumberText(double number);
// A byte as two upper-case hexadecimal digits.
QString hexPair(quint8 byte);

// Rounds halves to the even neighbour, whatever the floating-point environment says.
double roundHalfEven(double v);

} // namespace store
