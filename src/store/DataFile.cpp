/*
 * Holds the shared database state; closeDb() leaves DbPath as it was.
 */
#include "store/DataFile.h"

namespace store {

std::unique_ptr<Database> OpenDb;
QString DbPath;
bool DbIsOpen = false;

void closeDb()
{
    OpenDb.reset();
    DbIsOpen = false;
}

} // namespace store
