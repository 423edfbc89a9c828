/*
 * Gives the code one spelling and one width for each Item column; the schema builds its
 * definitions from these constants, and the transfer table takes the key's name from here.
 */
#pragma once
// Table Item, one row per PLU, in the order of the file.
#include "store/fields/Field.h"

namespace store::item {

inline constexpr Name Table{u"Item"};

inline constexpr Field Pluno{u"cPluno", 6};
// Sizes count bytes, not characters: 104 bytes hold 52 Hangul characters of two bytes each.
inline constexpr Field Itmn1{u"cItmn1", 104};
inline constexpr Field Itmn2{u"cItmn2", 104};
inline constexpr Field Itmn3{u"cItmn3", 104};
inline constexpr Field Itmn4{u"cItmn4", 104};
inline constexpr Field Junfg{u"cJunfg", 1};
inline constexpr Field Jupri{u"cJupri", 6};
inline constexpr Field Jugkg{u"cJugkg", 5};
inline constexpr Field Junsu{u"cJunsu", 2};
inline constexpr Field Tarew{u"cTarew", 4};
inline constexpr Field Yuhfl{u"cYuhfl", 1};
inline constexpr Field Yuhsu{u"cYuhsu", 3};
inline constexpr Field Itmco{u"cItmco", 8};
inline constexpr Field Kang2{u"cKang2", 2};
inline constexpr Field Junb1{u"cJunb1", 1};
inline constexpr Field Junb2{u"cJunb2", 1};
inline constexpr Field Junb3{u"cJunb3", 1};
inline constexpr Field Junb4{u"cJunb4", 1};

} // namespace store::item
