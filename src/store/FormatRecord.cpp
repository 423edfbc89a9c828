#include "store/FormatRecord.h"

#include "store/NumberText.h"
#include "store/Recordset.h"
#include "store/Schema.h"

using namespace Qt::StringLiterals;

namespace store {

FormatFields WorkingFormat;

namespace {

const TableDef &formatTable()
{
    static const TableDef *t = findTable(u"Format"_s);
    return *t;
}

// Character types are numbers written right-aligned in three characters.
QString mj(int n)
{
    return rightInField(QString::number(n), 3, Cut::Never);
}

FormatFields makeDefault()
{
    return {
        u"10"_s,                                  // cFmtno
        u" 600"_s, u" 440"_s,                     // label width, length
        u"  45"_s, u" 240"_s, u"0"_s, u" 123"_s,  // barcode X, Y, rotation, bar height
        u"  11"_s, u" 287"_s, mj(4),              // pack date
        u" 154"_s, u" 287"_s, mj(4),              // use-by date
        u" 320"_s, u" 287"_s, mj(11),             // unit price
        u" 321"_s, u" 249"_s, mj(11),             // count
        u" 321"_s, u" 249"_s, mj(11),             // the element without a caption
        u" 458"_s, u" 287"_s, mj(11),             // weight
        u" 420"_s, u" 143"_s, mj(16),             // price
        u" 401"_s, u" 143"_s, mj(9),              // special-sale price
        u" 401"_s, u" 110"_s, mj(9),              // price before discount
        u" 486"_s, u" 223"_s, mj(4),              // PLU number
        u"  30"_s, u" 430"_s,                     // product name
        u"  15"_s, u"  40"_s,                     // address
        u"  15"_s, u"  65"_s,                     // shop name
        u"9999"_s, u" 317"_s, mj(3),              // reserves 1 to 6, not printed
        u"9999"_s, u" 195"_s, mj(8),
        u"9999"_s, u" 249"_s, mj(11),
        u"9999"_s, u" 249"_s, mj(11),
        u"9999"_s, u" 317"_s, mj(3),
        u"9999"_s, u" 214"_s, mj(6),
    };
}

} // namespace

QString formatFieldName(int index)
{
    return QString::fromUtf16(formatTable().fields[size_t(index)].name);
}

const FormatFields &defaultFormat()
{
    static const FormatFields d = makeDefault();
    return d;
}

void LoadFormatFields(const Recordset &formats, FormatFields &record)
{
    FormatFields loaded;
    for (int i = 0; i < FormatFieldCount; ++i)
        loaded[size_t(i)] = formats.text(formatFieldName(i)); // 94 for a field without a value
    record = std::move(loaded);
}

void StoreFormatFields(Recordset &formats, const FormatFields &record)
{
    for (int i = 0; i < FormatFieldCount; ++i)
        formats.setValue(formatFieldName(i), record[size_t(i)]);
}

void WriteDefaultFormat(Recordset &formats)
{
    StoreFormatFields(formats, defaultFormat());
}

void SetDefaultFormat(FormatFields &record, bool resetNumber)
{
    const FormatFields &d = defaultFormat();
    for (int i = resetNumber ? 0 : 1; i < FormatFieldCount; ++i)
        record[size_t(i)] = d[size_t(i)];
}

} // namespace store
