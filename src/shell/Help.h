#pragma once
// "도움말 ": the help file <program folder>/Pelk_mov.hlp, shown by the desktop's viewer.
#include <QUrl>

#include <functional>

namespace shell {

QString helpFilePath();

// Opens the help file; a missing file, or one no viewer opened, gives a box naming the path.
void showHelp();

// Whether the desktop names an application for files of this one's type.
bool hasDesktopViewer(const QString &path);

// Test hook: replaces the desktop's opener; empty restores it.
using UrlOpener = std::function<bool(const QUrl &)>;
void setHelpOpener(UrlOpener opener);

} // namespace shell
