#pragma once
// Table Preset, one row per preset key.
#include "store/fields/Field.h"

namespace store::preset {

inline constexpr Name Table{u"Preset"};

inline constexpr Field Preno{u"cPreno", 2};
inline constexpr Field Pretp{u"cPretp", 2};
inline constexpr Field Predt{u"cPredt", 6};
inline constexpr Field Preit{u"cPreit", 104};

} // namespace store::preset
