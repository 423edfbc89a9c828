/*
 * Creates the file once, then opens it; reopen() closes the old handle before opening another.
 */
#include "TempDatabase.h"

namespace testsupport {

TempDatabase::TempDatabase(const QString &fileName) : m_path(m_dir.filePath(fileName))
{
    store::Database::create(m_path);
    m_db = store::Database::open(m_path);
}

void TempDatabase::reopen()
{
    m_db.reset();
    m_db = store::Database::open(m_path);
}

} // namespace testsupport
