#pragma once
// The fields of a label-format record (table Format), in the table's field order: the index of
// each text in store::FormatFields and its stored name.
#include <array>

namespace store::format {

enum FormatField : int {
    Fmtno,
    Fhdxp, Fhdyp,              // the label's width and length
    Barxp, Baryp, Barrt, Barht, // the barcode's X, Y, rotation and bar height
    Pdaxp, Pdayp, Pdamj,       // then X, Y and character type of each element: pack date
    Ydaxp, Ydayp, Ydamj,       // use-by date
    Danxp, Danyp, Danmj,       // unit price
    Tsuxp, Tsuyp, Tsumj,       // count
    Osuxp, Osuyp, Osumj,       // the element without a caption
    Junxp, Junyp, Junmj,       // weight
    Kumxp, Kumyp, Kummj,       // price
    Tkmxp, Tkmyp, Tkmmj,       // special-sale price
    Hjkxp, Hjkyp, Hjkmj,       // price before discount
    Pluxp, Pluyp, Plumj,       // PLU number
    Pumxp, Pumyp,              // product name, address and shop name: no type field
    Jusxp, Jusyp,
    Jumxp, Jumyp,
    Ya1xp, Ya1yp, Ya1mj,       // reserves 1 to 6
    Ya2xp, Ya2yp, Ya2mj,
    Ya3xp, Ya3yp, Ya3mj,
    Ya4xp, Ya4yp, Ya4mj,
    Ya5xp, Ya5yp, Ya5mj,
    Ya6xp, Ya6yp, Ya6mj,
};

inline constexpr int FieldCount = 61;
static_assert(Ya6mj + 1 == FieldCount);

// Indexed by FormatField.
inline constexpr std::array<const char16_t *, FieldCount> kFieldNames = {
    u"cFmtno",
    u"cFhdxp", u"cFhdyp",
    u"cBarxp", u"cBaryp", u"cBarrt", u"cBarht",
    u"cPdaxp", u"cPdayp", u"cPdamj",
    u"cYdaxp", u"cYdayp", u"cYdamj",
    u"cDanxp", u"cDanyp", u"cDanmj",
    u"cTsuxp", u"cTsuyp", u"cTsumj",
    u"cOsuxp", u"cOsuyp", u"cOsumj",
    u"cJunxp", u"cJunyp", u"cJunmj",
    u"cKumxp", u"cKumyp", u"cKummj",
    u"cTkmxp", u"cTkmyp", u"cTkmmj",
    u"cHjkxp", u"cHjkyp", u"cHjkmj",
    u"cPluxp", u"cPluyp", u"cPlumj",
    u"cPumxp", u"cPumyp",
    u"cJusxp", u"cJusyp",
    u"cJumxp", u"cJumyp",
    u"cYa1xp", u"cYa1yp", u"cYa1mj",
    u"cYa2xp", u"cYa2yp", u"cYa2mj",
    u"cYa3xp", u"cYa3yp", u"cYa3mj",
    u"cYa4xp", u"cYa4yp", u"cYa4mj",
    u"cYa5xp", u"cYa5yp", u"cYa5mj",
    u"cYa6xp", u"cYa6yp", u"cYa6mj",
};

} // namespace store::format
