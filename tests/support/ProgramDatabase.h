#pragma once
// A temporary database installed as the program's open database (OpenDb, DbPath, DbIsOpen),
// as "파일 열기" leaves it, for tests of windows that work on the open file. Closed at the end.
#include "TempDatabase.h"
#include "store/Recordset.h"

#include <QList>
#include <utility>

namespace testsupport {

using Fields = QList<std::pair<QString, store::Value>>;

class ProgramDatabase {
public:
    ProgramDatabase();
    ~ProgramDatabase();
    ProgramDatabase(const ProgramDatabase &) = delete;
    ProgramDatabase &operator=(const ProgramDatabase &) = delete;

    const QString &path() const { return m_tmp.path(); }
    // Adds one row; the fields not named take their defaults.
    void addRow(const QString &table, const Fields &fields);
    // The rows of a table now, in its own order, each as its fields' texts ("<null>" for Null).
    QList<QStringList> rows(const QString &table);

private:
    TempDatabase m_tmp;
};

} // namespace testsupport
