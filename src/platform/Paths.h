#pragma once
// Where the program keeps its files.
#include <QString>

namespace platform {

// The folder of the executable.
QString programFolder();

// "<program folder>/DATA"; where that cannot be created or written, "DATA" under the
// per-user application data folder. Creates it when missing and makes it the current
// folder. Returns the folder, or an empty text when neither could be made.
QString enterDataFolder();

// Tests point the program folder elsewhere.
void setProgramFolder(const QString &folder);

} // namespace platform
