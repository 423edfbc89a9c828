#pragma once
// The database file dialog: Qt's own dialog in "any file" mode, so a new name can be typed.
#include <QString>
#include <functional>
#include <optional>

namespace forms {

struct FileDialogRequest {
    QString title;
    QString filter;    // Qt filter text, e.g. "Microsoft Access MDBs (*.mdb *.MDB)"
    QString startDir;  // empty: the current folder
};

// The chosen path (absolute), or nullopt when cancelled.
std::optional<QString> openFileDialog(const FileDialogRequest &request);

// Test hook: while set, the dialog is not shown; the handler answers.
using FileDialogHandler = std::function<std::optional<QString>(const FileDialogRequest &)>;
void setFileDialogHandler(FileDialogHandler handler);

} // namespace forms
