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
using scalelink::PutByte;

namespace transfer {

namespace {

// The send and the receive each fill a record of their own, so the editor's working record
// is never touched.
using FormatTexts = store::FormatFields;

// One element entry after the barcode: its texts and the fixed bytes that follow byte +4.
struct Entry {
    int x;            // index of the X text; Y follows it
    int type;         // index of the character type, or -1 for a fixed byte
    quint8 fixedType; // byte +4 when type is -1
    const char *tail; // the entry's fixed bytes from +5, in hexadecimal (blanks skipped)
};

// Entries 1 to 19, from offset 46, 20 bytes each (the last 18).
const Entry kEntries[19] = {
    {7, 9, 0, "11 00 00 02 00 00 08 00 00 01 00 00 07 03 13"}, // pack date
    {10, 12, 0, "11 00 00 02 00 00 08 00 00 01 00 00 07 0A 15"}, // use-by date
    {13, 15, 0, "11 00 00 03 00 00 05 04 00 01 00 00 07 07 17"}, // unit price
    {16, 18, 0, "11 00 00 03 00 00 04 04 00 00 88 00 07 07 56"}, // count
    {19, 21, 0, "11 00 00 03 00 00 04 04 00 00 88 00 07 0A 16"}, // no caption
    {22, 24, 0, "11 00 00 03 00 00 05 99 00 01 00 00 07 0A 14"}, // weight
    {25, 27, 0, "11 00 00 03 00 00 06 05 00 01 00 00 07 0A 1B"}, // price
    {28, 30, 0, "11 00 00 03 00 00 06 05 00 01 00 00 07 0B 1A"}, // special-sale price
    {31, 33, 0, "11 00 00 03 00 00 06 03 00 01 03 00 07 01 10"}, // price before discount
    {34, 36, 0, "11 00 00 03 00 00 06 05 00 00 00 00 07 70 84"}, // PLU number
    {37, -1, 0xFF, "11 00 DF 00 02 00 05 70 01 30 11 02 07 20 80"}, // product name
    {39, -1, 0x06, "11 00 00 00 00 00 06 00 00 28 00 00 07 20 82"}, // address
    {41, -1, 0x06, "11 00 00 00 00 00 06 00 00 28 00 00 07 21 58"}, // shop name
    {43, 45, 0, "11 00 00 03 00 00 00 00 00 00 00 62 07 21 01"}, // reserve 1
    {46, 48, 0, "11 00 00 03 00 00 00 00 00 00 00 58 07 21 17"}, // reserve 2
    {49, 51, 0, "11 02 00 03 00 00 00 00 00 00 00 51 07 21 56"}, // reserve 3
    {52, 54, 0, "11 02 00 03 00 00 00 00 00 00 00 71 07 21 57"}, // reserve 4
    {55, 57, 0, "11 00 00 03 00 00 00 00 00 00 00 61 07 21 15"}, // reserve 5
    {58, 60, 0, "11 02 00 00 00 00 01 10 00 28 3F 87 07"}, // reserve 6, 13 fixed bytes: the record ends at 423
};

qint16 putHex(qint16 pos, const char *hex)
{
    for (char c : QByteArray::fromHex(QByteArray(hex)))
        pos = PutByte(pos, quint8(c));
    return pos;
}

// A position as four BCD digits. The label editor may store a negative position, which goes
// out as the label's edge.
qint16 putPosition(qint16 pos, const QString &text)
{
    if (store::Val(text) < 0)
        return putBcd(pos, 0, 4);
    return putBcdField(pos, text, 4);
}

qint16 putTypeByte(qint16 pos, const QString &text)
{
    return PutByte(pos, quint8(wholeNumber(text, 255, Fraction::RoundHalfEven)));
}

QString typeText(int pos)
{
    return store::rightInField(QString::number(scalelink::XferBuf[size_t(pos)]), 3, store::Cut::Never);
}

} // namespace

qint16 encodeFormat(store::Recordset &row, int)
{
    FormatTexts f;
    store::LoadFormatFields(row, f);
    scalelink::ClearXferBuf(); // positions 424 to 1023 go out as zeros
    qint16 pos = putBcdField(0, f[0], 2);
    pos = PutByte(pos, 0);
    pos = putPosition(pos, f[1]);
    pos = putPosition(pos, f[2]);
    pos = PutByte(pos, 0x20);
    for (int i = 0; i < 17; ++i)
        pos = PutByte(pos, 0);
    pos = putHex(pos, "3070");

    pos = putPosition(pos, f[3]);
    pos = putPosition(pos, f[4]);
    pos = putHex(pos, "000002000100");
    pos = putTypeByte(pos, f[5]);
    pos = putHex(pos, "0005");
    pos = putPosition(pos, f[6]);
    pos = putHex(pos, "7000ff0311");

    for (const Entry &e : kEntries) {
        pos = putPosition(pos, f[size_t(e.x)]);
        pos = putPosition(pos, f[size_t(e.x + 1)]);
        pos = e.type < 0 ? PutByte(pos, e.fixedType) : putTypeByte(pos, f[size_t(e.type)]);
        pos = putHex(pos, e.tail);
    }
    Q_ASSERT(pos == 424);
    return FormatRecordLength;
}

void decodeFormat(ReceiveTables &tables, qint16)
{
    using scalelink::BcdToStr;
    FormatTexts f;
    f[0] = BcdToStr(0, 2);
    f[1] = BcdToStr(2, 4);
    f[2] = BcdToStr(4, 4);
    f[3] = BcdToStr(26, 4);
    f[4] = BcdToStr(28, 4);
    f[5] = BcdToStr(36, 1);
    f[6] = BcdToStr(39, 4);
    for (int k = 1; k <= 19; ++k) {
        const Entry &e = kEntries[k - 1];
        const int at = 26 + 20 * k;
        f[size_t(e.x)] = BcdToStr(qint16(at), 4);
        f[size_t(e.x + 1)] = BcdToStr(qint16(at + 2), 4);
        if (e.type >= 0)
            f[size_t(e.type)] = typeText(at + 4);
    }

    store::Recordset &rs = tables[Kind::Format];
    editOrAdd(rs, u"cFmtno"_s, f[0]);
    store::StoreFormatFields(rs, f);
    rs.update();
}

} // namespace transfer
