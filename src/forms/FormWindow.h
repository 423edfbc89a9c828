#pragma once
// The frame of every window and box of the program, in one place: a fixed single border with
// a title and a close button and no minimise or maximise button; where a window opens; the
// least width that shows a whole title; and painting a window that long work keeps on screen
// without returning to the event loop.
#include <QPointer>
#include <QString>
#include <Qt>

#include <memory>

class QMdiSubWindow;
class QWidget;

namespace forms {

// The flags of a fixed-border window with a title and a close button only: Qt::Dialog for a
// dialog over its owner, Qt::Window for a window of its own, Qt::SubWindow for an MDI child.
// Qt passes the missing buttons on to an X11 window manager only with CustomizeWindowHint.
Qt::WindowFlags fixedFrameFlags(Qt::WindowType type = Qt::Dialog);

// Where a window opens: centred on its owner (the window it belongs to), on the main window,
// or on the screen; an MDI child stands where its frame puts it.
enum class Placement { Owner, MainWindow, Screen, Frame };

// Gives window those flags, its caption and its fixed size in twips, and centres it where
// placement says each time it is shown.
void setFixedFrame(QWidget *window, const QString &caption, int widthTw, int heightTw,
                   Qt::WindowType type = Qt::Dialog, Placement placement = Placement::Owner);

// The least width of a window whose title bar shows the whole of title: the title in the
// title bar's bold font, with room for the window manager's icon, three buttons and borders.
int titleBarWidth(const QString &title);

// Places window, before it is shown, with its centre on the centre of its owner, of the main
// window or of the screen. Without an owner or main window on screen it keeps Qt's placement.
void centre(QWidget *window, Placement placement);

// Shows window and paints it once the window system has exposed it (waiting at most limitMs),
// so that it is on screen before work that does not return to the event loop begins.
void showPainted(QWidget *window, int limitMs = 2000);

// The MDI frame that holds window inside the main window; nullptr for a window of its own.
QMdiSubWindow *mdiFrameOf(const QWidget *window);

// Closes window, through its frame when it stands inside the main window as an MDI child, so
// that no empty frame stays behind.
void closeWithFrame(QWidget *window);

// Paints window now and lets the window system's own events through (exposures, timers such
// as the status bar's clock), never the operator's input: work that keeps a window on screen
// without returning to the event loop calls it every so often.
void paintNow(QWidget *window);

// Keeps a window alive through long work that does not return to the event loop: while it
// lives the window refuses to close, and tick(), called often by the work, paints the window
// through paintNow whenever everyMs have passed on the program's clock since it last did. The
// operator's keys and clicks wait until the work has ended.
class KeptAlive {
public:
    explicit KeptAlive(QWidget *window, int everyMs = 50);
    ~KeptAlive();
    KeptAlive(const KeptAlive &) = delete;
    KeptAlive &operator=(const KeptAlive &) = delete;

    // Paints the window now.
    void paint();
    // Paints the window when everyMs have passed since it was last painted.
    void tick();

private:
    QPointer<QWidget> m_window;
    std::unique_ptr<QObject> m_refuseClose;
    int m_everyMs;
    qint64 m_lastPaint;
};

} // namespace forms
