#pragma once
// "도움말 ": the help file <program folder>/Pelk_mov.hlp, shown by the desktop's viewer.
#include <QUrl>

#include <functional>

namespace shell {

QString helpFilePath();

// Opens the help file; a missing file, or one no viewer opened, gives a box naming the path.
void showHelp();

// Test hook: replaces QDesktopServices::openUrl; empty restores it.
using UrlOpener = std::function<bool(const QUrl &)>;
void setHelpOpener(UrlOpener opener);

} // namespace shell
