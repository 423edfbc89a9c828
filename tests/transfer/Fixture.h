#pragma once
// A database of the program's schema opened as store::OpenDb, rows written and read by
// field name, and hexadecimal bytes for golden records.
#include "Hex.h"
#include "TempDatabase.h"
#include "store/DataFile.h"
#include "store/Recordset.h"
#include "transfer/Transfer.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <memory>

namespace fixture {

using Row = QMap<QString, QString>;

class OpenDatabase {
public:
    OpenDatabase();
    ~OpenDatabase();

    // Adds one row to table with the given fields (the others keep their defaults); the text
    // "<null>" leaves a field without a value. rows() reads such a field as "<null>".
    void add(const QString &table, const Row &fields);
    // Every row of table in its own order, each as all its fields.
    QList<Row> rows(const QString &table);
    // Drops a table, as a file written by other means may lack one.
    void dropTable(const QString &table);
    // Sets field of every row of table to text without the field's width check, as a file
    // written by other means may hold a longer text.
    void setUnchecked(const QString &table, const QString &field, const QString &text);

private:
    testsupport::TempDatabase m_temp;
};

using testsupport::hex;

// The table a kind's records come from and go to.
QString tableOf(transfer::Kind kind);

// The 61 texts of the default label format 10, in field order.
Row defaultFormat();
// The 116 default switch texts.
Row defaultSwitches();

} // namespace fixture
