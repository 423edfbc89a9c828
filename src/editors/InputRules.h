#pragma once
// Input rules shared by the record forms' boxes.
#include <QString>

class QComboBox;

namespace forms {
class LengthGuard;
class LineBox;
class MaskedBox;
} // namespace forms

namespace editors {

// The character sizes of a text line, as the size lists hold them (index = stored code).
inline constexpr int kSizeLarge = 0;     // "대문자"
inline constexpr int kSizeFullWidth = 1; // "소전각"
inline constexpr int kSizeHalfWidth = 2; // "소반각"
QStringList sizeEntries();

// A number box that is left: a value above 0 is squeezed and right-aligned with blanks in the
// box's places ("12" -> "    12", "007" -> "   007"); 0 or blank leaves the text as it is.
void rightAlignBox(forms::MaskedBox &box);

// The input rule of a name or message line by its size list: "소반각" gives the half-width
// input mode, 52 characters and the text in half-width forms; any other size (or none) the
// full-width mode, 26 characters and full-width forms. The text is never cut.
void applyLineWidth(const QComboBox &sizeList, forms::LineBox &line);

// The over-length guard of a line box: the box's own guard, which refuses what would pass the
// limit applyLineWidth (or a record display) set, and never cuts a stored text.
forms::LengthGuard &lineLengthGuard(forms::LineBox &line);

// A stored list code as the list's index: the code of one of the count entries, or -1 (no
// selection) for any other text.
int listIndexOf(const QString &code, int count);

} // namespace editors
