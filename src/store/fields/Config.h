#pragma once
// Table Config: one row of ROM switches cSw000 ... cSw115, two characters each.
#include "store/fields/Field.h"

namespace store::config {

inline constexpr Name Table{u"Config"};

inline constexpr int SwitchCount = 116;
inline constexpr int SwitchSize = 2;

// "cSw000" ... "cSw115": switch n's field name, n in three digits.
inline QString switchName(int n)
{
    return QStringLiteral("cSw") + QString::number(n).rightJustified(3, u'0');
}

} // namespace store::config
