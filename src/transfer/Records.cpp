#include "transfer/Records.h"

#include "forms/MessageBox.h"
#include "link/XferBuf.h"
#include "platform/Cp949.h"
#include "platform/RuntimeError.h"
#include "store/NumberText.h"
#include "store/TextHelpers.h"
#include "store/fields/Config.h"
#include "store/fields/Item.h"
#include "store/fields/Jumju.h"
#include "store/fields/Kanggo.h"
#include "store/fields/Preset.h"
#include "transfer/Numbers.h"

#include <vector>

using namespace Qt::StringLiterals;
using scalelink::putByte;
using scalelink::XferBuf;

namespace transfer {

namespace {

constexpr qint16 LastPosition = scalelink::XferBufSize - 1;
constexpr qint16 NameLimit = 104; // bytes of a received name or message line that are kept

qint16 putText(qint16 pos, const QByteArray &bytes)
{
    for (char c : bytes)
        pos = putByte(pos, quint8(c));
    return pos;
}

qint16 putLength(qint16 pos, int length)
{
    pos = putByte(pos, quint8(length / 256));
    return putByte(pos, quint8(length % 256));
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
    line.text = trimRight(scalelink::getText(markers[k], end));
    if (platform::ansiLen(line.text) > NameLimit)
        line.text = platform::ansiLeft(line.text, NameLimit);
    if (line.text.isEmpty())
        line.text = u" "_s;
    line.size = scalelink::getLineMode(markers[k]);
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

// A number field of a record and the byte it starts at. It goes out in as many BCD digits as
// the field holds characters.
struct BcdField {
    store::Field field;
    qint16 offset;
    constexpr qint16 digits() const { return qint16(field.size); }
    constexpr int end() const { return offset + (digits() + 1) / 2; }
};

// The number fields of an item record, in the order they stand on the wire. The sale mode and
// the shelf-life flag are one digit, whose BCD byte is the value itself.
constexpr BcdField kItemNumbers[] = {
    {store::item::Pluno, 0},  {store::item::Junfg, 3},  {store::item::Jupri, 4}, {store::item::Jugkg, 7},
    {store::item::Junsu, 10}, {store::item::Tarew, 11}, {store::item::Yuhfl, 13}, {store::item::Yuhsu, 14},
    {store::item::Itmco, 16}, {store::item::Kang2, 20},
};

// The offsets are the scale's layout (five zero bytes follow from byte 21): a field whose width
// changed would no longer fit it.
constexpr bool itemNumbersFitLayout()
{
    for (size_t i = 1; i < std::size(kItemNumbers); ++i)
        if (kItemNumbers[i].offset != kItemNumbers[i - 1].end())
            return false;
    return std::end(kItemNumbers)[-1].end() == 21;
}
static_assert(itemNumbersFitLayout(), "the item record's number fields no longer fit its layout");

constexpr store::Field kItemNames[] = {store::item::Itmn1, store::item::Itmn2, store::item::Itmn3, store::item::Itmn4};
constexpr store::Field kItemSizes[] = {store::item::Junb1, store::item::Junb2, store::item::Junb3, store::item::Junb4};

} // namespace

void editOrAdd(store::Recordset &rs, const QString &keyField, const QString &key)
{
    if (rs.findFirstByNumber(keyField, store::val(key)))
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
        numbers[i] = row.text(kItemNumbers[i].field);
    qint16 sizes[4];
    for (int k = 0; k < 4; ++k)
        sizes[k] = sizeCode(row, kItemSizes[k]);
    QByteArray lines[4];
    lines[0] = platform::toCp949(trimRight(row.text(kItemNames[0])));
    for (int k = 1; k < 4; ++k)
        lines[k] = platform::toCp949(trimRight(row.textOrEmpty(kItemNames[k])));

    int n = 4;
    while (n > 1 && lines[n - 1].isEmpty())
        --n;
    int z = 2 * n;
    for (int k = 0; k < n; ++k)
        z += int(lines[k].size());
    if (z == 2)
        return 0;

    scalelink::clearXferBuf();
    qint16 pos = 0;
    for (size_t i = 0; i < std::size(kItemNumbers); ++i)
        pos = putBcdField(pos, numbers[i], kItemNumbers[i].digits());
    for (int i = 0; i < 5; ++i)
        pos = putByte(pos, 0);
    pos = putLength(pos, z);
    for (int k = 0; k < n; ++k) {
        pos = scalelink::putLineMode(pos, sizes[k]);
        pos = putText(pos, lines[k]);
    }
    return pos;
}

void decodeItem(ReceiveTables &tables, qint16)
{
    QString numbers[std::size(kItemNumbers)];
    for (size_t i = 0; i < std::size(kItemNumbers); ++i)
        numbers[i] = scalelink::bcdToStr(kItemNumbers[i].offset, kItemNumbers[i].digits());
    const int z = receivedLength(26);
    const qint16 recordEnd = qint16(27 + z);
    const std::vector<qint16> markers = findLines(28, 26 + z, 4);

    Line lines[4];
    for (size_t k = 0; k < 4; ++k) {
        const QString defaultSize = k == 0 ? u"0"_s : u"1"_s;
        lines[k] = k < markers.size() ? receivedLine(markers, k, recordEnd, defaultSize) : Line{u" "_s, defaultSize};
    }

    store::Recordset &rs = tables[Kind::Item];
    editOrAdd(rs, store::item::Pluno, numbers[0]);
    for (size_t i = 0; i < std::size(kItemNumbers); ++i)
        rs.setValue(kItemNumbers[i].field, numbers[i]);
    for (int k = 0; k < 4; ++k) {
        rs.setValue(kItemNames[k], lines[k].text);
        rs.setValue(kItemSizes[k], lines[k].size);
    }
    rs.update();
}

// Advertisement messages

qint16 encodeMessage(store::Recordset &row, int)
{
    const QString number = row.text(store::kanggo::Mesno);
    const qint16 size = sizeCode(row, store::kanggo::Junb1);
    const QByteArray text = platform::toCp949(trimRight(row.textOrEmpty(store::kanggo::Mesg1)));
    if (text.isEmpty())
        return 0;

    scalelink::clearXferBuf();
    qint16 pos = putBcdField(0, number, store::kanggo::Mesno.size);
    pos = putByte(pos, 0);
    pos = putLength(pos, 2 + int(text.size()));
    pos = scalelink::putLineMode(pos, size);
    return putText(pos, text);
}

void decodeMessage(ReceiveTables &tables, qint16)
{
    const QString number = scalelink::bcdToStr(0, store::kanggo::Mesno.size);
    const int l = receivedLength(2);
    const std::vector<qint16> markers = findLines(4, 2 + l, 2);
    const Line line = markers.empty() ? Line{u" "_s, u"1"_s} : receivedLine(markers, 0, qint16(3 + l), u"1"_s);

    store::Recordset &rs = tables[Kind::Kanggo];
    editOrAdd(rs, store::kanggo::Mesno, number);
    rs.setValue(store::kanggo::Mesno, number);
    rs.setValue(store::kanggo::Mesg1, line.text);
    rs.setValue(store::kanggo::Junb1, line.size);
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
    pos = scalelink::putLineMode(pos, 1);
    pos = putText(pos, bytes);
    for (int i = int(bytes.size()); i < room; ++i)
        pos = putByte(pos, 0);
    return pos;
}
} // namespace

bool shopIsEmpty(const store::Recordset &row)
{
    return shopText(row, store::jumju::Shopn).isEmpty() && shopText(row, store::jumju::Addrn).isEmpty();
}

qint16 encodeShop(store::Recordset &row, int)
{
    const QString name = shopText(row, store::jumju::Shopn);
    const QString address = shopText(row, store::jumju::Addrn);
    scalelink::clearXferBuf();
    qint16 pos = putByte(0, scalelink::strToBcd(u"00"_s));
    pos = putByte(pos, scalelink::strToBcd(u"01"_s));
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
    QString name = trimRight(scalelink::getText(4, qint16(4 + nameLength - 1)));
    QString address = trimRight(scalelink::getText(ShopAddressAt + 2, qint16(ShopAddressAt + 2 + addressLength - 1)));
    if (platform::ansiLen(name) == 0)
        name = u" "_s;
    if (platform::ansiLen(address) == 0)
        address = u" "_s;

    store::Recordset &rs = tables[Kind::Jumju];
    editFirstOrAdd(rs);
    rs.setValue(store::jumju::Shopn, name);
    rs.setValue(store::jumju::Addrn, address);
    rs.update();
}

// Preset keys

qint16 encodePreset(store::Recordset &rows, int key)
{
    scalelink::clearXferBuf();
    if (!rows.findFirstByNumber(store::preset::Preno, key)) {
        // A key the table lacks goes out empty, never as the record of another key.
        qint16 pos = putByte(0, quint8(key));
        pos = putByte(pos, 1);
        return putBcd(pos, 0, store::preset::Predt.size);
    }
    const qint64 number = wholeNumber(rows.text(store::preset::Preno), 255, Fraction::RoundHalfEven);
    const qint64 type = wholeNumber(rows.text(store::preset::Pretp), 255, Fraction::RoundHalfEven);
    const qint64 plu = wholeNumber(rows.text(store::preset::Predt), 999999, Fraction::RoundHalfEven);
    qint16 pos = putByte(0, quint8(number));
    pos = putByte(pos, quint8(type));
    return putBcd(pos, plu, store::preset::Predt.size);
}

void decodePreset(ReceiveTables &tables, qint16)
{
    const QString number = store::zeroFilled(QString::number(XferBuf[0]), store::preset::Preno.size, store::Cut::Never);
    const QString type = store::zeroFilled(QString::number(XferBuf[1]), store::preset::Pretp.size, store::Cut::Never);
    const QString plu = scalelink::bcdToStr(2, store::preset::Predt.size);

    store::Recordset &items = tables[Kind::Item];
    store::Value name = u" "_s;
    if (items.findFirstByNumber(store::item::Pluno, store::val(plu)))
        name = items.value(store::item::Itmn1);

    store::Recordset &rs = tables[Kind::Preset];
    editOrAdd(rs, store::preset::Preno, number);
    rs.setValue(store::preset::Preno, number);
    rs.setValue(store::preset::Pretp, type);
    rs.setValue(store::preset::Predt, plu);
    rs.setValue(store::preset::Preit, name);
    rs.update();
}

// ROM switches

namespace {
QString switchField(int k)
{
    return store::config::switchName(k);
}
} // namespace

qint16 encodeConfig(store::Recordset &row, int)
{
    scalelink::clearXferBuf();
    qint16 pos = 0;
    for (int k = 0; k < SwitchCount; ++k) {
        QString text = row.text(switchField(k));
        const qint16 value = forms::valueOrConversionError(scalelink::hexToInt(text));
        if (value > 255)
            platform::raise(platform::err::Overflow);
        pos = putByte(pos, quint8(value));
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
        texts[k] = store::hexPair(XferBuf[k]);

    store::Recordset &rs = tables[Kind::Config];
    editFirstOrAdd(rs);
    for (int k = 0; k < SwitchCount; ++k)
        rs.setValue(switchField(k), texts[k]);
    rs.update();
}

} // namespace transfer
