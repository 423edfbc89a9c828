#pragma once
// What the layers below the shell may do to the main window: write its status-bar panels,
// set its caption, bring it forward and place a window inside it as an MDI child.
// The shell installs the real main window; until then (and in tests) a plain in-memory
// stand-in keeps the texts so they can be read back.
#include <QString>

class QWidget;

namespace forms {

// The frames a window inside the main window can have.
enum class FrameKind {
    Fixed,       // fixed border, title and close box, no minimise or maximise
    SizableTool, // a sizable window with a title and close box, no minimise or maximise
};

class MainWindowSink {
public:
    virtual ~MainWindowSink() = default;
    virtual void setPanelText(int panel, const QString &text) = 0; // panels count from 1
    virtual QString panelText(int panel) const = 0;
    virtual void repaintStatus() = 0;
    virtual void setCaption(const QString &caption) = 0;
    virtual QString caption() const = 0;
    virtual void bringToFront() = 0;
    // Shows the window inside the frame, in the frame of the kind given.
    virtual void addMdiChild(QWidget *window, FrameKind frame) = 0;
    virtual QWidget *widget() = 0;                 // parent for owned windows; may be null
};

MainWindowSink &mainWindow();
void setMainWindow(MainWindowSink *sink); // nullptr restores the in-memory stand-in

} // namespace forms
