#pragma once
// The open database file and the shared state through which every window reaches it.
#include "store/Database.h"

#include <QString>
#include <memory>

namespace store {

// The open database file; empty when none is open.
extern std::unique_ptr<Database> OpenDb;
// Path of the chosen file; empty when none.
extern QString DbPath;
// A database is open in OpenDb.
extern bool DbIsOpen;

// Closes OpenDb (if open) and sets DbIsOpen false. The caption is the caller's business.
void closeDb();

} // namespace store
