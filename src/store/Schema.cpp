/*
 * Describes the six database tables as constant data and finds a table or a field by name. The
 * rows of five tables are fixed at compile time, while those of Config are built in a loop on
 * first use, because their names are computed. findTable searches the static array behind
 * tables(), so the pointer it returns stays valid until the program ends, and fieldIndex then
 * searches the fields of the table it is given.
 */
#include "store/Schema.h"

#include "store/fields/Config.h"
#include "store/fields/Format.h"
#include "store/fields/Item.h"
#include "store/fields/Jumju.h"
#include "store/fields/Kanggo.h"
#include "store/fields/Preset.h"

#include <array>

namespace store {

namespace {

// Name and text fields take "" as a value; everything else refuses it.
constexpr FieldDef key(const char16_t *name, int size) { return {name, size, true, false, nullptr}; }
constexpr FieldDef text(const char16_t *name, int size) { return {name, size, false, true, nullptr}; }
constexpr FieldDef plain(const char16_t *name, int size, const char16_t *def)
{
    return {name, size, false, false, def};
}
// The Field overloads take name and size from the field headers, so a width is stated in one
// place.
constexpr FieldDef key(Field f) { return key(f.name, f.size); }
constexpr FieldDef text(Field f) { return text(f.name, f.size); }
constexpr FieldDef plain(Field f, const char16_t *def) { return plain(f.name, f.size, def); }

constexpr const char16_t *kXY = u"   0";
constexpr const char16_t *kMj = u" 0"; // two characters in a field of three

// Each default fills its field exactly, with the digit at the right: cJupri is 6 long and gets
// five blanks and a 0. A size changed in Item.h needs its default changed here too.
constexpr FieldDef kItem[] = {
    key(item::Pluno),
    text(item::Itmn1),
    text(item::Itmn2),
    text(item::Itmn3),
    text(item::Itmn4),
    plain(item::Junfg, u"0"),
    plain(item::Jupri, u"     0"),
    plain(item::Jugkg, u"    0"),
    plain(item::Junsu, u" 0"),
    plain(item::Tarew, u"   0"),
    plain(item::Yuhfl, u"0"),
    plain(item::Yuhsu, u"  0"),
    plain(item::Itmco, u"       0"),
    plain(item::Kang2, u" 0"),
    plain(item::Junb1, u"0"),
    plain(item::Junb2, u"1"),
    plain(item::Junb3, u"1"),
    plain(item::Junb4, u"1"),
};

constexpr FieldDef kKanggo[] = {
    key(kanggo::Mesno),
    text(kanggo::Mesg1),
    plain(kanggo::Junb1, u"1"),
};

// Neither field has a default, and neither accepts "".
constexpr FieldDef kJumju[] = {
    plain(jumju::Shopn, nullptr),
    plain(jumju::Addrn, nullptr),
};

constexpr FieldDef kPreset[] = {
    key(preset::Preno),
    plain(preset::Pretp, u" 0"),
    plain(preset::Predt, u"     0"),
    text(preset::Preit),
};

using namespace format;
constexpr const char16_t *formatName(FormatField f) { return kFieldNames[size_t(f)]; }
constexpr FieldDef xp(FormatField f) { return plain(formatName(f), 4, kXY); }
constexpr FieldDef mj(FormatField f) { return plain(formatName(f), 3, kMj); }

// Positions are four long and types three; cBarrt, with length 1, fits neither helper and is
// spelled out.
constexpr FieldDef kFormat[] = {
    key(formatName(Fmtno), 2),
    xp(Fhdxp), xp(Fhdyp),
    xp(Barxp), xp(Baryp), plain(formatName(Barrt), 1, u"0"), xp(Barht),
    xp(Pdaxp), xp(Pdayp), mj(Pdamj),
    xp(Ydaxp), xp(Ydayp), mj(Ydamj),
    xp(Danxp), xp(Danyp), mj(Danmj),
    xp(Tsuxp), xp(Tsuyp), mj(Tsumj),
    xp(Osuxp), xp(Osuyp), mj(Osumj),
    xp(Junxp), xp(Junyp), mj(Junmj),
    xp(Kumxp), xp(Kumyp), mj(Kummj),
    xp(Tkmxp), xp(Tkmyp), mj(Tkmmj),
    xp(Hjkxp), xp(Hjkyp), mj(Hjkmj),
    xp(Pluxp), xp(Pluyp), mj(Plumj),
    xp(Pumxp), xp(Pumyp),
    xp(Jusxp), xp(Jusyp),
    xp(Jumxp), xp(Jumyp),
    xp(Ya1xp), xp(Ya1yp), mj(Ya1mj),
    xp(Ya2xp), xp(Ya2yp), mj(Ya2mj),
    xp(Ya3xp), xp(Ya3yp), mj(Ya3mj),
    xp(Ya4xp), xp(Ya4yp), mj(Ya4mj),
    xp(Ya5xp), xp(Ya5yp), mj(Ya5mj),
    xp(Ya6xp), xp(Ya6yp), mj(Ya6mj),
};
// Also keeps the loop below inside kFieldNames, which has the same 61 entries.
static_assert(std::size(kFormat) == format::FieldCount);

// Each row stands at the index of its field.
constexpr bool formatRowsInFieldOrder()
{
    // Compares addresses, not text. Both sides come from kFieldNames, so equal pointers mean the
    // same entry; a row with a literal of its own could fail here even when spelled alike.
    for (size_t i = 0; i < std::size(kFormat); ++i)
        if (kFormat[i].name != format::kFieldNames[i])
            return false;
    return true;
}
static_assert(formatRowsInFieldOrder());

const char16_t *switchDefault(int n)
{
    // The tests run upward and each relies on those before it: 77 matches no case and gets "00"
    // from n <= 79, while 90 fails that test and gets "01" from n <= 101.
    if (n == 0) return u"32";
    if (n <= 64) return u"00";
    switch (n) {
    case 65: return u"20";
    case 66: case 67: return u"49";
    case 68: case 69: return u"01";
    case 70: case 71: return u"00";
    case 72: return u"42";
    case 73: return u"45";
    case 74: return u"04";
    case 75: return u"00";
    case 76: return u"01";
    default: break;
    }
    if (n <= 79) return u"00";
    if (n <= 101) return u"01";
    if (n <= 103) return u"00";
    if (n == 104) return u"01";
    return u"00";
}

// Owns the computed names for as long as the definitions refer to them; changing a string in names
// would leave its FieldDef pointing at old text.
struct ConfigFields {
    std::array<QString, config::SwitchCount> names; // the field definitions point into these
    std::array<FieldDef, config::SwitchCount> fields;
    ConfigFields()
    {
        for (int n = 0; n < config::SwitchCount; ++n) {
            names[n] = config::switchName(n);
            // utf16() points into the string's own zero-terminated buffer, so names[n] must
            // already hold its final value.
            fields[n] = plain(reinterpret_cast<const char16_t *>(names[n].utf16()), config::SwitchSize,
                              switchDefault(n));
        }
    }
};

const ConfigFields &configFields()
{
    static const ConfigFields c;
    return c;
}

// Building the last row calls configFields(), so the Config definitions are complete before a span
// refers to them.
struct Tables {
    std::array<TableDef, 6> all;
    Tables()
        : all{{
              {item::Table.text, kItem, item::Pluno.name, u"idxItem"},
              {kanggo::Table.text, kKanggo, kanggo::Mesno.name, u"idxKanggo"},
              {jumju::Table.text, kJumju, nullptr, nullptr},
              {preset::Table.text, kPreset, preset::Preno.name, u"idxPreset"},
              {u"Format", kFormat, u"cFmtno", u"idxFormat"},
              {config::Table.text, configFields().fields, nullptr, nullptr},
          }}
    {
    }
};

} // namespace

std::span<const TableDef> tables()
{
    static const Tables t;
    return t.all;
}

const TableDef *findTable(const QString &name)
{
    for (const TableDef &t : tables())
        if (name.compare(QStringView(t.name), Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

// The result is the position in table.fields, so "CITMN1" gives 1 in Item, and in Format it equals
// the FormatField value.
int fieldIndex(const TableDef &table, const QString &field)
{
    for (size_t i = 0; i < table.fields.size(); ++i)
        if (field.compare(QStringView(table.fields[i].name), Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

} // namespace store
