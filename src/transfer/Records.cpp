#include "transfer/Records.h"

#include "forms/MessageBox.h"
#include "link/XferBuf.h"
#include "platform/Cp949.h"
#include "platform/RuntimeError.h"
#include "store/Schema.h"
#include "store/TextHelpers.h"
#include "transfer/Numbers.h"

#include <vector>

using namespace Qt::StringLiterals;
using scalelink::PutByte;
using scalelink::XferBuf;

namespace transfer {

namespace {

constexpr qint16 LastPosition = scalelink::XferBufSize - 1;
constexpr qint16 NameLimit = 104; // bytes of a received name or message line that are kept

qint16 putText(qint16 pos, const QByteArray &bytes)
{
    for (char c : bytes)
        pos = PutByte(pos, quint8(c));
    return pos;
}

qint16 putLength(qint16 pos, int length)
{
    pos = PutByte(pos, quint8(length / 256));
    return PutByte(pos, quint8(length % 256));
}

qint16 sizeCode(const store::Recordset &row, const QString &field)
{
    return qint16(wholeNumber(row.text(field), 9));
}

// A big-endian length field of a received record; a high byte of 80 or more does not fit
// the signed 16-bit count.
int receivedLength(int pos)
{
    if (XferBuf[pos] >= 0x80)
        platform::raise(platform::err::Overflow);
    return XferBuf[pos] * 256 + XferBuf[pos + 1];
}

// The line markers 0D 0F / 0E / 06 / 05 from first to last (inclusive); more than max of
// them is a failure.
std::vector<qint16> findLines(int first, int last, size_t max)
{
    if (last + 1 > LastPosition)
        platform::raise(platform::err::IndexOutOfRange);
    std::vector<qint16> markers;
    for (int j = first; j <= last; ++j) {
        const quint8 size = XferBuf[j + 1];
        if (XferBuf[j] == 0x0D && (size == 0x0F || size == 0x0E || size == 0x06 || size == 0x05)) {
            if (markers.size() == max)
                platform::raise(platform::err::IndexOutOfRange);
            markers.push_back(qint16(j));
        }
    }
    return markers;
}

struct Line {
    QString text;
    QString size;
};

// The line opened at markers[k], up to the next marker or recordEnd. A line opened by 0D 0E
// gets defaultSize, since no size code stands for it.
Line receivedLine(const std::vector<qint16> &markers, size_t k, qint16 recordEnd, const QString &defaultSize)
{
    const qint16 end = k + 1 < markers.size() ? qint16(markers[k + 1] - 1) : recordEnd;
    Line line;
    line.text = trimRight(scalelink::GetText(markers[k], end));
    if (platform::AnsiLen(line.text) > NameLimit)
        line.text = platform::AnsiLeft(line.text, NameLimit);
    if (line.text.isEmpty())
        line.text = u" "_s;
    line.size = scalelink::GetLineMode(markers[k]);
    if (line.size.isEmpty())
        line.size = defaultSize;
    return line;
}

// The first row of a single-row table, or a new one.
void editFirstOrAdd(store::Recordset &rs)
{
    if (rs.recordCount() < 1) {
        rs.addNew();
    } else {
        rs.moveFirst();
        rs.edit();
    }
}

struct BcdField {
    const char16_t *name;
    qint16 offset;
    qint16 digits;
};

// The number fields of an item record, in the order they stand on the wire. The sale mode and
// the shelf-life flag are one digit, whose BCD byte is the value itself.
const BcdField kItemNumbers[] = {
    {u"cPluno", 0, 6},  {u"cJunfg", 3, 1},  {u"cJupri", 4, 6}, {u"cJugkg", 7, 5},
    {u"cJunsu", 10, 2}, {u"cTarew", 11, 4}, {u"cYuhfl", 13, 1}, {u"cYuhsu", 14, 3},
    {u"cItmco", 16, 8}, {u"cKang2", 20, 2},
};

const char16_t *const kItemNames[] = {u"cItmn1", u"cItmn2", u"cItmn3", u"cItmn4"};
const char16_t *const kItemSizes[] = {u"cJunb1", u"cJunb2", u"cJunb3", u"cJunb4"};

QString field(const char16_t *name)
{
    return QString::fromUtf16(name);
}

} // namespace

void editOrAdd(store::Recordset &rs, const QString &keyField, const QString &key)
{
    if (rs.findFirstByNumber(keyField, store::Val(key)))
        rs.edit();
    else
        rs.addNew();
}

// Items

qint16 encodeItem(store::Recordset &row, int)
{
    // Read everything first: a row that lacks a value fails before a byte is built.
    QString numbers[std::size(kItemNumbers)];
    for (size_t i = 0; i < std::size(kItemNumbers); ++i)
        numbers[i] = row.text(field(kItemNumbers[i].name));
    qint16 sizes[4];
    for (int k = 0; k < 4; ++k)
        sizes[k] = sizeCode(row, field(kItemSizes[k]));
    QByteArray lines[4];
    lines[0] = platform::toCp949(trimRight(row.text(field(kItemNames[0]))));
    for (int k = 1; k < 4; ++k)
        lines[k] = platform::toCp949(trimRight(row.textOrEmpty(field(kItemNames[k]))));

    int n = 4;
    while (n > 1 && lines[n - 1].isEmpty())
        --n;
    int z = 2 * n;
    for (int k = 0; k < n; ++k)
        z += int(lines[k].size());
    if (z == 2)
        return 0;

    scalelink::ClearXferBuf();
    qint16 pos = 0;
    for (size_t i = 0; i < std::size(kItemNumbers); ++i)
        pos = putBcdField(pos, numbers[i], kItemNumbers[i].digits);
    for (int i = 0; i < 5; ++i)
        pos = PutByte(pos, 0);
    pos = putLength(pos, z);
    for (int k = 0; k < n; ++k) {
        pos = scalelink::PutLineMode(pos, sizes[k]);
        pos = putText(pos, lines[k]);
    }
    return pos;
}

void decodeItem(ReceiveTables &tables, qint16)
{
    QString numbers[std::size(kItemNumbers)];
    for (size_t i = 0; i < std::size(kItemNumbers); ++i)
        numbers[i] = scalelink::BcdToStr(kItemNumbers[i].offset, kItemNumbers[i].digits);
    const int z = receivedLength(26);
    const qint16 recordEnd = qint16(27 + z);
    const std::vector<qint16> markers = findLines(28, 26 + z, 4);

    Line lines[4];
    for (size_t k = 0; k < 4; ++k) {
        const QString defaultSize = k == 0 ? u"0"_s : u"1"_s;
        lines[k] = k < markers.size() ? receivedLine(markers, k, recordEnd, defaultSize) : Line{u" "_s, defaultSize};
    }

    store::Recordset &rs = tables[Kind::Item];
    editOrAdd(rs, u"cPluno"_s, numbers[0]);
    for (size_t i = 0; i < std::size(kItemNumbers); ++i)
        rs.setValue(field(kItemNumbers[i].name), numbers[i]);
    for (int k = 0; k < 4; ++k) {
        rs.setValue(field(kItemNames[k]), lines[k].text);
        rs.setValue(field(kItemSizes[k]), lines[k].size);
    }
    rs.update();
}

// Advertisement messages

qint16 encodeMessage(store::Recordset &row, int)
{
    const QString number = row.text(u"cMesno"_s);
    const qint16 size = sizeCode(row, u"cJunb1"_s);
    const QByteArray text = platform::toCp949(trimRight(row.textOrEmpty(u"cMesg1"_s)));
    if (text.isEmpty())
        return 0;

    scalelink::ClearXferBuf();
    qint16 pos = putBcdField(0, number, 2);
    pos = PutByte(pos, 0);
    pos = putLength(pos, 2 + int(text.size()));
    pos = scalelink::PutLineMode(pos, size);
    return putText(pos, text);
}

void decodeMessage(ReceiveTables &tables, qint16)
{
    const QString number = scalelink::BcdToStr(0, 2);
    const int l = receivedLength(2);
    const std::vector<qint16> markers = findLines(4, 2 + l, 2);
    const Line line = markers.empty() ? Line{u" "_s, u"1"_s} : receivedLine(markers, 0, qint16(3 + l), u"1"_s);

    store::Recordset &rs = tables[Kind::Kanggo];
    editOrAdd(rs, u"cMesno"_s, number);
    rs.setValue(u"cMesno"_s, number);
    rs.setValue(u"cMesg1"_s, line.text);
    rs.setValue(u"cJunb1"_s, line.size);
    rs.update();
}

// Shop name and address

namespace {
constexpr qint16 ShopNameRoom = 98;
constexpr qint16 ShopAddressRoom = 96;
constexpr qint16 ShopAddressAt = 104;
constexpr int ShopNameLimit = 100; // a longer name block cannot come from a scale

QString shopText(const store::Recordset &row, const QString &name)
{
    return trimRight(row.textOrEmpty(name));
}

qint16 putShopBlock(qint16 pos, const QString &text, int room)
{
    const QByteArray bytes = platform::toCp949(text);
    pos = putLength(pos, int(bytes.size()) + 2);
    pos = scalelink::PutLineMode(pos, 1);
    pos = putText(pos, bytes);
    for (int i = int(bytes.size()); i < room; ++i)
        pos = PutByte(pos, 0);
    return pos;
}
} // namespace

bool shopIsEmpty(const store::Recordset &row)
{
    return shopText(row, u"cShopn"_s).isEmpty() && shopText(row, u"cAddrn"_s).isEmpty();
}

qint16 encodeShop(store::Recordset &row, int)
{
    const QString name = shopText(row, u"cShopn"_s);
    const QString address = shopText(row, u"cAddrn"_s);
    scalelink::ClearXferBuf();
    qint16 pos = PutByte(0, scalelink::StrToBcd(u"00"_s));
    pos = PutByte(pos, scalelink::StrToBcd(u"01"_s));
    pos = putShopBlock(pos, name, ShopNameRoom);
    return putShopBlock(pos, address, ShopAddressRoom);
}

void decodeShop(ReceiveTables &tables, qint16 length)
{
    const int nameLength = XferBuf[2] * 256 + XferBuf[3];
    if (nameLength > ShopNameLimit)
        platform::raise(platform::err::IndexOutOfRange);
    const int addressLength = XferBuf[ShopAddressAt] * 256 + XferBuf[ShopAddressAt + 1];
    if (ShopAddressAt + 2 + addressLength > length)
        platform::raise(platform::err::IndexOutOfRange);
    QString name = trimRight(scalelink::GetText(4, qint16(4 + nameLength - 1)));
    QString address = trimRight(scalelink::GetText(ShopAddressAt + 2, qint16(ShopAddressAt + 2 + addressLength - 1)));
    if (platform::AnsiLen(name) == 0)
        name = u" "_s;
    if (platform::AnsiLen(address) == 0)
        address = u" "_s;

    store::Recordset &rs = tables[Kind::Jumju];
    editFirstOrAdd(rs);
    rs.setValue(u"cShopn"_s, name);
    rs.setValue(u"cAddrn"_s, address);
    rs.update();
}

// Preset keys

qint16 encodePreset(store::Recordset &rows, int key)
{
    scalelink::ClearXferBuf();
    if (!rows.findFirstByNumber(u"cPreno"_s, key)) {
        // A key the table lacks goes out empty, never as the record of another key.
        qint16 pos = PutByte(0, quint8(key));
        pos = PutByte(pos, 1);
        return putBcd(pos, 0, 6);
    }
    const qint64 number = wholeNumber(rows.text(u"cPreno"_s), 255, Fraction::RoundHalfEven);
    const qint64 type = wholeNumber(rows.text(u"cPretp"_s), 255, Fraction::RoundHalfEven);
    const qint64 plu = wholeNumber(rows.text(u"cPredt"_s), 999999, Fraction::RoundHalfEven);
    qint16 pos = PutByte(0, quint8(number));
    pos = PutByte(pos, quint8(type));
    return putBcd(pos, plu, 6);
}

void decodePreset(ReceiveTables &tables, qint16)
{
    const QString number = QString::number(XferBuf[0]).rightJustified(2, u'0');
    const QString type = QString::number(XferBuf[1]).rightJustified(2, u'0');
    const QString plu = scalelink::BcdToStr(2, 6);

    store::Recordset &items = tables[Kind::Item];
    store::Value name = u" "_s;
    if (items.findFirstByNumber(u"cPluno"_s, store::Val(plu)))
        name = items.value(u"cItmn1"_s);

    store::Recordset &rs = tables[Kind::Preset];
    editOrAdd(rs, u"cPreno"_s, number);
    rs.setValue(u"cPreno"_s, number);
    rs.setValue(u"cPretp"_s, type);
    rs.setValue(u"cPredt"_s, plu);
    rs.setValue(u"cPreit"_s, name);
    rs.update();
}

// ROM switches

namespace {
// The field of switch k, as the table names it (the switches stand in field order).
QString switchField(int k)
{
    static const std::span<const store::FieldDef> fields = store::findTable(u"Config"_s)->fields;
    Q_ASSERT(fields.size() == size_t(SwitchCount));
    return QString::fromUtf16(fields[size_t(k)].name);
}
} // namespace

qint16 encodeConfig(store::Recordset &row, int)
{
    scalelink::ClearXferBuf();
    qint16 pos = 0;
    for (int k = 0; k < SwitchCount; ++k) {
        QString text = row.text(switchField(k));
        const qint16 value = platform::valueOrConversionError(scalelink::HexToInt(text));
        if (value > 255)
            platform::raise(platform::err::Overflow);
        pos = PutByte(pos, quint8(value));
    }
    return pos;
}

void decodeConfig(ReceiveTables &tables, qint16 length)
{
    // A shorter record would store bytes the scale never sent.
    if (length < SwitchCount)
        platform::raise(platform::err::IndexOutOfRange);
    QString texts[SwitchCount];
    for (int k = 0; k < SwitchCount; ++k)
        texts[k] = QString::number(XferBuf[k], 16).toUpper().rightJustified(2, u'0');

    store::Recordset &rs = tables[Kind::Config];
    editFirstOrAdd(rs);
    for (int k = 0; k < SwitchCount; ++k)
        rs.setValue(switchField(k), texts[k]);
    rs.update();
}

} // namespace transfer
