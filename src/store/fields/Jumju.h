#pragma once
// Table Jumju, the shop's name and address in its one row.
#include "store/fields/Field.h"

namespace store::jumju {

inline constexpr Name Table{u"Jumju"};

inline constexpr Field Shopn{u"cShopn", 97};
inline constexpr Field Addrn{u"cAddrn", 97};

} // namespace store::jumju
