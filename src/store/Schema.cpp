#include "store/Schema.h"

#include "store/fields/Format.h"

#include <array>
#include <string>

namespace store {

namespace {

// Name and text fields take "" as a value; everything else refuses it.
constexpr FieldDef key(const char16_t *name, int size) { return {name, size, true, false, nullptr}; }
constexpr FieldDef text(const char16_t *name, int size) { return {name, size, false, true, nullptr}; }
constexpr FieldDef plain(const char16_t *name, int size, const char16_t *def)
{
    return {name, size, false, false, def};
}

constexpr const char16_t *kXY = u"   0";
constexpr const char16_t *kMj = u" 0"; // two characters in a field of three

constexpr FieldDef kItem[] = {
    key(u"cPluno", 6),
    text(u"cItmn1", 104),
    text(u"cItmn2", 104),
    text(u"cItmn3", 104),
    text(u"cItmn4", 104),
    plain(u"cJunfg", 1, u"0"),
    plain(u"cJupri", 6, u"     0"),
    plain(u"cJugkg", 5, u"    0"),
    plain(u"cJunsu", 2, u" 0"),
    plain(u"cTarew", 4, u"   0"),
    plain(u"cYuhfl", 1, u"0"),
    plain(u"cYuhsu", 3, u"  0"),
    plain(u"cItmco", 8, u"       0"),
    plain(u"cKang2", 2, u" 0"),
    plain(u"cJunb1", 1, u"0"),
    plain(u"cJunb2", 1, u"1"),
    plain(u"cJunb3", 1, u"1"),
    plain(u"cJunb4", 1, u"1"),
};

constexpr FieldDef kKanggo[] = {
    key(u"cMesno", 2),
    text(u"cMesg1", 104),
    plain(u"cJunb1", 1, u"1"),
};

constexpr FieldDef kJumju[] = {
    plain(u"cShopn", 97, nullptr),
    plain(u"cAddrn", 97, nullptr),
};

constexpr FieldDef kPreset[] = {
    key(u"cPreno", 2),
    plain(u"cPretp", 2, u" 0"),
    plain(u"cPredt", 6, u"     0"),
    text(u"cPreit", 104),
};

using namespace format;
constexpr const char16_t *formatName(FormatField f) { return kFieldNames[size_t(f)]; }
constexpr FieldDef xp(FormatField f) { return plain(formatName(f), 4, kXY); }
constexpr FieldDef mj(FormatField f) { return plain(formatName(f), 3, kMj); }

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
static_assert(std::size(kFormat) == format::FieldCount);

// Each row stands at the index of its field.
constexpr bool formatRowsInFieldOrder()
{
    for (size_t i = 0; i < std::size(kFormat); ++i)
        if (kFormat[i].name != format::kFieldNames[i])
            return false;
    return true;
}
static_assert(formatRowsInFieldOrder());

constexpr int kSwitchCount = 116;

const char16_t *switchDefault(int n)
{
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

struct ConfigFields {
    std::array<std::u16string, kSwitchCount> names;
    std::array<FieldDef, kSwitchCount> fields;
    ConfigFields()
    {
        for (int n = 0; n < kSwitchCount; ++n) {
            const std::string digits = std::to_string(n);
            names[n] = u"cSw" + std::u16string(3 - digits.size(), u'0') + std::u16string(digits.begin(), digits.end());
            fields[n] = plain(names[n].c_str(), 2, switchDefault(n));
        }
    }
};

const ConfigFields &configFields()
{
    static const ConfigFields c;
    return c;
}

struct Tables {
    std::array<TableDef, 6> all;
    Tables()
        : all{{
              {u"Item", kItem, u"cPluno", u"idxItem"},
              {u"Kanggo", kKanggo, u"cMesno", u"idxKanggo"},
              {u"Jumju", kJumju, nullptr, nullptr},
              {u"Preset", kPreset, u"cPreno", u"idxPreset"},
              {u"Format", kFormat, u"cFmtno", u"idxFormat"},
              {u"Config", configFields().fields, nullptr, nullptr},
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

int fieldIndex(const TableDef &table, const QString &field)
{
    for (size_t i = 0; i < table.fields.size(); ++i)
        if (field.compare(QStringView(table.fields[i].name), Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

} // namespace store
