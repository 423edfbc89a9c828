#pragma once
// The status line of the main window, as the windows report what they are doing.
#include <QString>

namespace forms {

// Panel 1 of the main window's status bar. Empty text: "준비" and the default mouse pointer;
// busy: the text followed by ", 기다려 주십시오...". Redraws at once.
void showStatus(const QString &text, bool busy);

} // namespace forms
