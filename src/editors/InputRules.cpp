#include "editors/InputRules.h"

#include "platform/Inputs.h"
#include "store/TextHelpers.h"

#include <QComboBox>

#include <cmath>

using namespace Qt::StringLiterals;

namespace editors {

QStringList sizeEntries()
{
    return {u"대문자"_s, u"소전각"_s, u"소반각"_s};
}

void RightAlignBox(platform::MaskedBox &box)
{
    const QString text = box.boxText();
    QString digits = text;
    digits.remove(u' ');
    bool zero = true;
    for (QChar c : digits)
        if (c != u'0')
            zero = false;
    if (zero)
        return; // 0 or blank: unchanged
    const int n = box.places();
    box.setBoxText((QString(n, u' ') + store::SqueezeRight(text)).right(n));
}

void ApplyLineWidth(const QComboBox &sizeList, platform::LineBox &line)
{
    const bool half = sizeList.currentIndex() == kSizeHalfWidth;
    line.setInputMode(half ? platform::InputMode::HalfWidth : platform::InputMode::FullWidth);
    line.setLimit(half ? 52 : 26);
    const QString text = line.text();
    if (text.isEmpty())
        return;
    const QString converted = half ? platform::toHalfWidth(text) : platform::toFullWidth(text);
    if (converted != text)
        line.setBoxText(converted);
}

platform::LengthGuard &LineLengthGuard(platform::LineBox &line)
{
    return line.guard();
}

QString numberForBox(const QString &stored, int places)
{
    double value = store::Val(stored);
    if (!(value >= 0) || std::isinf(value))
        value = 0; // no number the box could hold
    const QString digits = QString::number(std::floor(value), 'f', 0);
    return digits.rightJustified(places, u' ').right(places);
}

int listIndexOf(const QString &code, int count)
{
    if (code.size() != 1 || code[0] < u'0' || code[0] > u'9')
        return -1;
    const int index = code[0].unicode() - u'0';
    return index < count ? index : -1;
}

} // namespace editors
