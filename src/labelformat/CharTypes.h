#pragma once
// The character types of printed text elements, the barcode's rotations, the conversions
// between a selection-list position and the stored code, and the size of a preview box.
#include "store/NumberText.h"

#include <QString>

#include <array>
#include <optional>

namespace labelformat {

struct CharType {
    const char16_t *name; // as the selection list shows it: "F014X10"
    qint16 code;          // the number the scale knows it by
    double height;        // one character cell, in label units
    double width;
};

inline constexpr int CharTypeCount = 33;
// The 33 types in the order of the selection list.
const std::array<CharType, CharTypeCount> &charTypes();

inline constexpr int RotationCount = 4;
// The list texts of the four rotations, "  0도" to "270도".
const std::array<QString, RotationCount> &rotationTexts();

// The stored code of a list position, right-aligned in 3 ("  4", "240"); no code for a
// position outside the list, so that the caller leaves the field as it is.
std::optional<QString> fontIndexToCode(int position);
// The list position of a stored code; any text that is not exactly one of the 33 codes
// gives 0 ("F007X05").
qint16 fontCodeToIndex(const QString &code);
// The one-character rotation code "0" to "3" of a list position; no code outside 0 to 3.
std::optional<QString> rotationIndexToCode(int position);
// The text read as a number and rounded to a whole number, halves to the even neighbour.
int codeToIndex(const QString &text);

// Cell height (dimension 0) or width (any other) of a type code; 0 for an unknown code.
float fontCellSize(int code, int dimension);
// Height (dimension 0) or width of the preview box of text element 1 to 10 printed in the
// type of code; 0 for any other element.
float elementBoxSize(int element, int code, int dimension);

using store::roundHalfEven;

} // namespace labelformat
