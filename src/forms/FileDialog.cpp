/*
 * Asks for a file path, through an installed handler if there is one and otherwise through a modal
 * Qt dialog.
 */
#include "forms/FileDialog.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>

namespace forms {

namespace {
FileDialogHandler &slot()
{
    static FileDialogHandler h;
    return h;
}
} // namespace

void setFileDialogHandler(FileDialogHandler handler)
{
    slot() = std::move(handler);
}

std::optional<QString> openFileDialog(const FileDialogRequest &request)
{
    // An empty std::function tests false, so setting an empty handler brings the real dialog back.
    if (slot())
        return slot()(request);
    QFileDialog dlg(QApplication::activeWindow(), request.title,
                    request.startDir.isEmpty() ? QDir::currentPath() : request.startDir, request.filter);
    dlg.setOption(QFileDialog::DontUseNativeDialog, true);
    dlg.setOption(QFileDialog::DontConfirmOverwrite, true);
    dlg.setFileMode(QFileDialog::AnyFile);
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    dlg.setDefaultSuffix(QString());
    if (dlg.exec() != QDialog::Accepted)
        return std::nullopt;
    const QStringList files = dlg.selectedFiles();
    // Accepting without a selected file gives an empty path, which differs from the nullopt of a
    // cancel.
    return files.isEmpty() ? QString() : files.first();
}

} // namespace forms
