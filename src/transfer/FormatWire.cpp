// The label-format record on the wire: 424 bytes built from the 61 texts of one format, sent
// with the length 1024.
#include "transfer/Records.h"

#include "link/XferBuf.h"
#include "platform/RuntimeError.h"
#include "store/FormatRecord.h"
#include "store/NumberText.h"
#include "store/TextHelpers.h"
#include "transfer/Numbers.h"

#include <array>

using namespace Qt::StringLiterals;
using scalelink::putByte;

namespace transfer {

using namespace store::format;

namespace {

// The send and the receive each fill a record of their own, so the editor's working record
// is never touched.
using FormatTexts = store::FormatFields;

// One element entry after the barcode: its texts and the fixed bytes that follow byte +4.
struct Entry {
    int x;            // the X field; Y follows it
    int type;         // the character type's field, or -1 for a fixed byte
    quint8 fixedType; // byte +4 when type is -1
    const char *tail; // the entry's fixed bytes from +5, in hexadecimal (blanks skipped)
};

// Entries 1 to 19, from offset 46, 20 bytes each (the last 18).
const Entry kEntries[19] = {
    {Pdaxp, Pdamj, 0, "11 00 00 02 00 00 08 00 00 01 00 00 07 03 13"}, // pack date
    {Ydaxp, Ydamj, 0, "11 00 00 02 00 00 08 00 00 01 00 00 07 0A 15"}, // use-by date
    {Danxp, Danmj, 0, "11 00 00 03 00 00 05 04 00 01 00 00 07 07 17"}, // unit price
    {Tsuxp, Tsumj, 0, "11 00 00 03 00 00 04 04 00 00 88 00 07 07 56"}, // count
    {Osuxp, Osumj, 0, "11 00 00 03 00 00 04 04 00 00 88 00 07 0A 16"}, // no caption
    {Junxp, Junmj, 0, "11 00 00 03 00 00 05 99 00 01 00 00 07 0A 14"}, // weight
    {Kumxp, Kummj, 0, "11 00 00 03 00 00 06 05 00 01 00 00 07 0A 1B"}, // price
    {Tkmxp, Tkmmj, 0, "11 00 00 03 00 00 06 05 00 01 00 00 07 0B 1A"}, // special-sale price
    {Hjkxp, Hjkmj, 0, "11 00 00 03 00 00 06 03 00 01 03 00 07 01 10"}, // price before discount
    {Pluxp, Plumj, 0, "11 00 00 03 00 00 06 05 00 00 00 00 07 70 84"}, // PLU number
    {Pumxp, -1, 0xFF, "11 00 DF 00 02 00 05 70 01 30 11 02 07 20 80"}, // product name
    {Jusxp, -1, 0x06, "11 00 00 00 00 00 06 00 00 28 00 00 07 20 82"}, // address
    {Jumxp, -1, 0x06, "11 00 00 00 00 00 06 00 00 28 00 00 07 21 58"}, // shop name
    {Ya1xp, Ya1mj, 0, "11 00 00 03 00 00 00 00 00 00 00 62 07 21 01"}, // reserve 1
    {Ya2xp, Ya2mj, 0, "11 00 00 03 00 00 00 00 00 00 00 58 07 21 17"}, // reserve 2
    {Ya3xp, Ya3mj, 0, "11 02 00 03 00 00 00 00 00 00 00 51 07 21 56"}, // reserve 3
    {Ya4xp, Ya4mj, 0, "11 02 00 03 00 00 00 00 00 00 00 71 07 21 57"}, // reserve 4
    {Ya5xp, Ya5mj, 0, "11 00 00 03 00 00 00 00 00 00 00 61 07 21 15"}, // reserve 5
    {Ya6xp, Ya6mj, 0, "11 02 00 00 00 00 01 10 00 28 3F 87 07"}, // reserve 6, 13 fixed bytes: the record ends at 423
};

qint16 putHex(qint16 pos, const char *hex)
{
    for (char c : QByteArray::fromHex(QByteArray(hex)))
        pos = putByte(pos, quint8(c));
    return pos;
}

// A position as four BCD digits. The label editor may store a negative position, which goes
// out as the label's edge.
qint16 putPosition(qint16 pos, const QString &text)
{
    if (store::val(text) < 0)
        return putBcd(pos, 0, 4);
    return putBcdField(pos, text, 4);
}

qint16 putTypeByte(qint16 pos, const QString &text)
{
    return putByte(pos, quint8(wholeNumber(text, 255, Fraction::RoundHalfEven)));
}

QString typeText(int pos)
{
    return store::rightInField(QString::number(scalelink::XferBuf[size_t(pos)]), 3, store::Cut::Never);
}

} // namespace

qint16 encodeFormat(store::Recordset &row, int)
{
    FormatTexts f;
    store::loadFormatFields(row, f);
    scalelink::clearXferBuf(); // positions 424 to 1023 go out as zeros
    qint16 pos = putBcdField(0, f[Fmtno], 2);
    pos = putByte(pos, 0);
    pos = putPosition(pos, f[Fhdxp]);
    pos = putPosition(pos, f[Fhdyp]);
    pos = putByte(pos, 0x20);
    for (int i = 0; i < 17; ++i)
        pos = putByte(pos, 0);
    pos = putHex(pos, "3070");

    pos = putPosition(pos, f[Barxp]);
    pos = putPosition(pos, f[Baryp]);
    pos = putHex(pos, "000002000100");
    pos = putTypeByte(pos, f[Barrt]);
    pos = putHex(pos, "0005");
    pos = putPosition(pos, f[Barht]);
    pos = putHex(pos, "7000ff0311");

    for (const Entry &e : kEntries) {
        pos = putPosition(pos, f[size_t(e.x)]);
        pos = putPosition(pos, f[size_t(e.x + 1)]);
        pos = e.type < 0 ? putByte(pos, e.fixedType) : putTypeByte(pos, f[size_t(e.type)]);
        pos = putHex(pos, e.tail);
    }
    Q_ASSERT(pos == 424);
    return FormatRecordLength;
}

void decodeFormat(ReceiveTables &tables, qint16)
{
    using scalelink::bcdToStr;
    FormatTexts f;
    f[Fmtno] = bcdToStr(0, 2);
    f[Fhdxp] = bcdToStr(2, 4);
    f[Fhdyp] = bcdToStr(4, 4);
    f[Barxp] = bcdToStr(26, 4);
    f[Baryp] = bcdToStr(28, 4);
    f[Barrt] = bcdToStr(36, 1);
    f[Barht] = bcdToStr(39, 4);
    for (int k = 1; k <= 19; ++k) {
        const Entry &e = kEntries[k - 1];
        const int at = 26 + 20 * k;
        f[size_t(e.x)] = bcdToStr(qint16(at), 4);
        f[size_t(e.x + 1)] = bcdToStr(qint16(at + 2), 4);
        if (e.type >= 0)
            f[size_t(e.type)] = typeText(at + 4);
    }

    store::Recordset &rs = tables[Kind::Format];
    editOrAdd(rs, store::format::Number, f[Fmtno]);
    store::storeFormatFields(rs, f);
    rs.update();
}

} // namespace transfer
