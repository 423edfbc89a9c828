#pragma once
// The file dialogue: choosing the database file, creating it when new, opening it (with the
// repair offer for a damaged file), and the boxes that tell how it went.

namespace platform {
class RuntimeError;
}

namespace shell {

// Lets the operator choose or name a file in the data folder, creates it when it does not
// exist and opens it. The caller has closed any open database first; it reads the outcome
// from DbIsOpen.
void openDataFile();
// Opens the file named by DbPath; sets OpenDb, DbIsOpen, the caption and the status text.
void openDbAtPath();
// The box reporting a failure of openDataFile.
void showDbError(const platform::RuntimeError &error);

} // namespace shell
