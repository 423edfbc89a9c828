/*
 * Converts between what the record forms' boxes and lists show and what is stored, and switches a
 * text line between full-width and half-width entry.
 */
#include "editors/InputRules.h"

#include "forms/Inputs.h"
#include "store/NumberText.h"

#include <QComboBox>

using namespace Qt::StringLiterals;

namespace editors {

QStringList sizeEntries()
{
    return {u"대문자"_s, u"소전각"_s, u"소반각"_s};
}

void rightAlignBox(forms::MaskedBox &box)
{
    if (const std::optional<QString> aligned = store::rightAlignedDigits(box.boxText(), box.places()))
        box.setBoxText(*aligned);
}

void applyLineWidth(const QComboBox &sizeList, forms::LineBox &line)
{
    const bool half = sizeList.currentIndex() == kSizeHalfWidth;
    line.setInputMode(half ? forms::InputMode::HalfWidth : forms::InputMode::FullWidth);
    line.setLimit(half ? 52 : 26);
    const QString text = line.text();
    if (text.isEmpty())
        return;
    const QString converted = half ? forms::toHalfWidth(text) : forms::toFullWidth(text);
    // Text already in the right form is not written again.
    if (converted != text)
        line.setBoxText(converted);
}

forms::LengthGuard &lineLengthGuard(forms::LineBox &line)
{
    return line.guard();
}

// With a count of 3, "2" gives 2 and "3" gives -1; "12" gives -1 because only a single digit is
// accepted.
int listIndexOf(const QString &code, int count)
{
    if (code.size() != 1 || code[0] < u'0' || code[0] > u'9')
        return -1;
    const int index = code[0].unicode() - u'0';
    return index < count ? index : -1;
}

} // namespace editors
