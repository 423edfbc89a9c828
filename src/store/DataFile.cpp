#include "store/DataFile.h"

#include "platform/RuntimeError.h"

namespace store {

std::unique_ptr<Database> OpenDb;
QString DbPath;
bool DbIsOpen = false;

// Placeholder until the database file lands: nothing can be opened yet.
void OpenDataFile() {}
void OpenDbAtPath() {}
void ShowDbError(const platform::RuntimeError &) {}

void CloseDb()
{
    OpenDb.reset();
    DbIsOpen = false;
}

} // namespace store
