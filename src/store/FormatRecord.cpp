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

// An element's X, Y and character type.
void place(FormatFields &d, format::FormatField x, const QString &xText, const QString &yText, int type)
{
    d[size_t(x)] = xText;
    d[size_t(x) + 1] = yText;
    d[size_t(x) + 2] = mj(type);
}

FormatFields makeDefault()
{
    using namespace format;
    FormatFields d;
    d[Fmtno] = u"10"_s;
    d[Fhdxp] = u" 600"_s;
    d[Fhdyp] = u" 440"_s;
    d[Barxp] = u"  45"_s;
    d[Baryp] = u" 240"_s;
    d[Barrt] = u"0"_s;
    d[Barht] = u" 123"_s;
    place(d, Pdaxp, u"  11"_s, u" 287"_s, 4);
    place(d, Ydaxp, u" 154"_s, u" 287"_s, 4);
    place(d, Danxp, u" 320"_s, u" 287"_s, 11);
    place(d, Tsuxp, u" 321"_s, u" 249"_s, 11);
    place(d, Osuxp, u" 321"_s, u" 249"_s, 11);
    place(d, Junxp, u" 458"_s, u" 287"_s, 11);
    place(d, Kumxp, u" 420"_s, u" 143"_s, 16);
    place(d, Tkmxp, u" 401"_s, u" 143"_s, 9);
    place(d, Hjkxp, u" 401"_s, u" 110"_s, 9);
    place(d, Pluxp, u" 486"_s, u" 223"_s, 4);
    d[Pumxp] = u"  30"_s;
    d[Pumyp] = u" 430"_s;
    d[Jusxp] = u"  15"_s;
    d[Jusyp] = u"  40"_s;
    d[Jumxp] = u"  15"_s;
    d[Jumyp] = u"  65"_s;
    // The reserves are not printed.
    place(d, Ya1xp, u"9999"_s, u" 317"_s, 3);
    place(d, Ya2xp, u"9999"_s, u" 195"_s, 8);
    place(d, Ya3xp, u"9999"_s, u" 249"_s, 11);
    place(d, Ya4xp, u"9999"_s, u" 249"_s, 11);
    place(d, Ya5xp, u"9999"_s, u" 317"_s, 3);
    place(d, Ya6xp, u"9999"_s, u" 214"_s, 6);
    return d;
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

void loadFormatFields(const Recordset &formats, FormatFields &record)
{
    FormatFields loaded;
    for (int i = 0; i < FormatFieldCount; ++i)
        loaded[size_t(i)] = formats.text(formatFieldName(i)); // 94 for a field without a value
    record = std::move(loaded);
}

void storeFormatFields(Recordset &formats, const FormatFields &record)
{
    for (int i = 0; i < FormatFieldCount; ++i)
        formats.setValue(formatFieldName(i), record[size_t(i)]);
}

void writeDefaultFormat(Recordset &formats)
{
    storeFormatFields(formats, defaultFormat());
}

void setDefaultFormat(FormatFields &record, bool resetNumber)
{
    const FormatFields &d = defaultFormat();
    for (int i = resetNumber ? 0 : 1; i < FormatFieldCount; ++i)
        record[size_t(i)] = d[size_t(i)];
}

} // namespace store
