/*
 * Swaps a temporary database into the store's globals for the object's lifetime and gives tests
 * row access through recordsets on it. The globals are shared, so two such objects must not
 * overlap: the later one closes the earlier one's database.
 */
#include "ProgramDatabase.h"

#include "store/DataFile.h"

namespace testsupport {

ProgramDatabase::ProgramDatabase()
{
    store::closeDb();
    store::OpenDb = m_tmp.take();
    store::DbIsOpen = true;
    store::DbPath = m_tmp.path();
}

ProgramDatabase::~ProgramDatabase()
{
    // Runs before m_tmp is destroyed, so the database is closed while that member still exists.
    store::closeDb();
    store::DbPath.clear();
}

void ProgramDatabase::addRow(const QString &table, const Fields &fields)
{
    auto rs = store::Recordset::openTable(*store::OpenDb, table);
    rs->addNew();
    for (const auto &[name, value] : fields)
        rs->setValue(name, value);
    rs->update();
}

QList<QStringList> ProgramDatabase::rows(const QString &table)
{
    auto rs = store::Recordset::openTable(*store::OpenDb, table);
    QList<QStringList> out;
    const int fields = int(rs->fieldNames().size());
    for (int r = 0; r < rs->recordCount(); ++r) {
        QStringList row;
        for (int f = 0; f < fields; ++f)
            row << rs->valueAt(r, f).value_or(QStringLiteral("<null>"));
        out << row;
    }
    return out;
}

} // namespace testsupport
