#pragma once
// A database file of the program's schema in a temporary folder, created and opened, removed
// with the folder at the end of the test.
#include "store/Database.h"

#include <QTemporaryDir>
#include <memory>

namespace testsupport {

class TempDatabase {
public:
    explicit TempDatabase(const QString &fileName = QStringLiteral("test.mdb"));

    QString dir() const { return m_dir.path(); }
    const QString &path() const { return m_path; }
    store::Database &db() { return *m_db; }

    void close() { m_db.reset(); }
    void reopen();
    // Hands the open database over, e.g. to the program's own OpenDb; db() is unusable after.
    std::unique_ptr<store::Database> take() { return std::move(m_db); }

private:
    QTemporaryDir m_dir;
    QString m_path;
    std::unique_ptr<store::Database> m_db;
};

} // namespace testsupport
