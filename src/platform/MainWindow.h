#pragma once
// What the layers below the shell may do to the main window: write its status-bar panels,
// set its caption, bring it forward and place a window inside it as an MDI child.
// The shell installs the real main window; until then (and in tests) a plain in-memory
// stand-in keeps the texts so they can be read back.
#include <QString>

class QWidget;

namespace platform {

class MainWindowSink {
public:
    virtual ~MainWindowSink() = default;
    virtual void setPanelText(int panel, const QString &text) = 0; // panels count from 1
    virtual QString panelText(int panel) const = 0;
    virtual void repaintStatus() = 0;
    virtual void setCaption(const QString &caption) = 0;
    virtual QString caption() const = 0;
    virtual void bringToFront() = 0;
    virtual void addMdiChild(QWidget *window) = 0; // shows it inside the frame
    virtual QWidget *widget() = 0;                 // parent for owned windows; may be null
};

MainWindowSink &mainWindow();
void setMainWindow(MainWindowSink *sink); // nullptr restores the in-memory stand-in

} // namespace platform
