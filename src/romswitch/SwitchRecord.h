#pragma once
// The one row of table Config and the editor's 64 switch boxes: box n shows field cSw + n in
// three digits (n = 0 to 63); the other 52 fields have no box. Texts are copied unchanged
// both ways: whatever forming a box's text gets happens in the window. None of these opens,
// moves, adds, edits or updates; the caller does that around each call, and a failure of
// the database passes through to it.
#include "store/fields/Config.h"

#include <QString>

#include <array>

namespace store {
class Recordset;
}

namespace romswitch {

inline constexpr int kBoxCount = 64;
inline constexpr int kSwitchCount = store::config::SwitchCount;

using SwitchTexts = std::array<QString, kBoxCount>;

// "cSw000" ... "cSw115".
inline QString switchField(int n) { return store::config::switchName(n); }
// The text a new record gets for switch n, from the schema's defaults.
QString switchDefault(int n);

// The 64 box texts from the current record; a field without a value gives "".
SwitchTexts loadSwitchFields(const store::Recordset &rs);
// The 64 box texts into the record being edited.
void storeSwitchFields(store::Recordset &rs, const SwitchTexts &texts);
// All 116 fields of a newly added record, cSw000 first, to their defaults.
void writeDefaultSwitches(store::Recordset &rs);

} // namespace romswitch
