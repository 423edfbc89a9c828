/*
 * Installs a temporary database in the store globals and closes it again on destruction. Those
 * globals are shared, so two OpenDatabase objects should not overlap in lifetime. add() and rows()
 * go through store::Recordset, while dropTable() and setUnchecked() run SQL directly on the open
 * handle. The free functions take table and field names from the schema.
 */
#include "Fixture.h"

#include "store/Schema.h"

#include <QTest>
#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace fixture {

OpenDatabase::OpenDatabase()
{
    store::OpenDb = m_temp.take();
    store::DbPath = m_temp.path();
    store::DbIsOpen = true;
}

OpenDatabase::~OpenDatabase()
{
    // Members are destroyed after this body, so closeDb() runs before m_temp removes its folder.
    store::closeDb();
    store::DbPath.clear();
}

void OpenDatabase::add(const QString &table, const Row &fields)
{
    auto rs = store::Recordset::openTable(*store::OpenDb, table);
    rs->addNew();
    for (auto it = fields.begin(); it != fields.end(); ++it)
        rs->setValue(it.key(), it.value() == u"<null>"_s ? store::Value() : store::Value(it.value()));
    rs->update();
}

QList<Row> OpenDatabase::rows(const QString &table)
{
    QList<Row> out;
    auto rs = store::Recordset::openTable(*store::OpenDb, table);
    const QStringList names = rs->fieldNames();
    // An empty table returns here, so moveFirst() is reached only when there is a row.
    if (rs->recordCount() == 0)
        return out;
    for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
        Row r;
        for (const QString &n : names)
            r[n] = rs->value(n).value_or(u"<null>"_s);
        out.append(r);
    }
    return out;
}

void OpenDatabase::dropTable(const QString &table)
{
    const QByteArray sql = "DROP TABLE \"" + table.toUtf8() + "\"";
    QCOMPARE(sqlite3_exec(store::OpenDb->handle(), sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
}

void OpenDatabase::setUnchecked(const QString &table, const QString &field, const QString &text)
{
    // SQL parameters cannot stand for names, so these are quoted into the statement; only the text
    // is bound, as ?1.
    const QByteArray sql = "UPDATE \"" + table.toUtf8() + "\" SET \"" + field.toUtf8() + "\" = ?1";
    sqlite3_stmt *stmt = nullptr;
    QCOMPARE(sqlite3_prepare_v2(store::OpenDb->handle(), sql.constData(), -1, &stmt, nullptr), SQLITE_OK);
    const QByteArray utf8 = text.toUtf8();
    sqlite3_bind_text(stmt, 1, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    const int rc = sqlite3_step(stmt);
    // Finalized before the check, because a failing QCOMPARE returns at once and would leak the
    // statement.
    sqlite3_finalize(stmt);
    QCOMPARE(rc, SQLITE_DONE);
}

QString tableOf(transfer::Kind kind)
{
    // The enum value is the index, so Kind and store::tables() must keep the same order.
    return QString::fromUtf16(store::tables()[size_t(kind)].name);
}

Row defaultFormat()
{
    static const char16_t *const texts[61] = {
        u"10",   u" 600", u" 440", u"  45", u" 240", u"0",    u" 123", u"  11", u" 287", u"  4",  u" 154",
        u" 287", u"  4",  u" 320", u" 287", u" 11",  u" 321", u" 249", u" 11",  u" 321", u" 249", u" 11",
        u" 458", u" 287", u" 11",  u" 420", u" 143", u" 16",  u" 401", u" 143", u"  9",  u" 401", u" 110",
        u"  9",  u" 486", u" 223", u"  4",  u"  30", u" 430", u"  15", u"  40", u"  15", u"  65", u"9999",
        u" 317", u"  3",  u"9999", u" 195", u"  8",  u"9999", u" 249", u" 11",  u"9999", u" 249", u" 11",
        u"9999", u" 317", u"  3",  u"9999", u" 214", u"  6",
    };
    Row r;
    const store::TableDef *t = store::findTable(u"Format"_s);
    // Texts pair with fields by position: texts[0], "10", goes to the first field, so reordering
    // the schema's fields would misplace them.
    for (int i = 0; i < 61; ++i)
        r[QString::fromUtf16(t->fields[size_t(i)].name)] = QString::fromUtf16(texts[i]);
    return r;
}

Row defaultSwitches()
{
    Row r;
    const store::TableDef *t = store::findTable(u"Config"_s);
    for (const store::FieldDef &f : t->fields)
        r[QString::fromUtf16(f.name)] = QString::fromUtf16(f.defaultValue);
    return r;
}

} // namespace fixture
