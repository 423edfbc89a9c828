#pragma once
// Table Kanggo, the advertising messages.
#include "store/fields/Field.h"

namespace store::kanggo {

inline constexpr Name Table{u"Kanggo"};

inline constexpr Field Mesno{u"cMesno", 2};
inline constexpr Field Mesg1{u"cMesg1", 104};
inline constexpr Field Junb1{u"cJunb1", 1};

} // namespace store::kanggo
