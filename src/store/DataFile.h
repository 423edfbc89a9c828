#pragma once
// The database file the operator works on: choosing it, creating it when new, opening it
// (with the repair offer for a damaged file), and the shared state through which every
// window reaches it.
#include "store/Database.h"

#include <QString>
#include <memory>

namespace platform {
class RuntimeError;
}

namespace store {

// The open database file; empty when none is open.
extern std::unique_ptr<Database> OpenDb;
// Path of the chosen file; empty when none.
extern QString DbPath;
// A database is open in OpenDb.
extern bool DbIsOpen;

// Lets the operator choose or name a file in the data folder, creates it when it does not
// exist and opens it. The caller has closed any open database first; it reads the outcome
// from DbIsOpen.
void OpenDataFile();
// Opens the file named by DbPath; sets OpenDb, DbIsOpen, the caption and the status text.
void OpenDbAtPath();
// The box reporting a failure of OpenDataFile.
void ShowDbError(const platform::RuntimeError &error);

// Closes OpenDb (if open) and sets DbIsOpen false. The caption is the caller's business.
void CloseDb();

} // namespace store
