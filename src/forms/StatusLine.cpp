/*
 * Builds the panel text from its two arguments; empty text is tested first, so busy has no effect
 * on it, and each call ends in a repaint.
 */
#include "forms/StatusLine.h"

#include "forms/Desktop.h"
#include "forms/MainWindowSink.h"

using namespace Qt::StringLiterals;

namespace forms {

void showStatus(const QString &text, bool busy)
{
    auto &win = mainWindow();
    if (text.isEmpty()) {
        setDefaultCursor();
        win.setPanelText(1, u"준비"_s);
    } else if (busy) {
        win.setPanelText(1, text + u", 기다려 주십시오..."_s);
    } else {
        win.setPanelText(1, text);
    }
    win.repaintStatus();
}

} // namespace forms
