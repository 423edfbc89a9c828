#pragma once
// The "activated" notice of the program's windows, with the meaning the forms rely on: it
// fires for a window when it becomes the program's active window and the one active before
// was another window of the program (another MDI child, the frame with no child active, or
// another of our top-level windows). Coming back from a message box, a file or print dialog,
// a popup or another application is no change, so it fires nothing. Qt's WindowActivate and
// QMdiArea::subWindowActivated fire in all those cases; nothing else should listen to them.
#include <QObject>
#include <QPointer>

#include <functional>

class QMdiArea;
class QWidget;

namespace forms {

class Activation final : public QObject {
    Q_OBJECT
public:
    static Activation &instance();

    // The frame and its MDI area: a child's content widget becomes active with its sub-window,
    // the frame itself when no child is active. Fed by the shell.
    void watchFrame(QWidget *frame, QMdiArea *area);
    // One of our top-level windows (a modal editor, the receive window).
    void watchWindow(QWidget *window);

    // The window that had the notice last (or the frame); null when none yet.
    QWidget *current() const { return m_current; }
    // Looks at the active window now instead of after the event loop has settled.
    void settle();
    // Forgets the current window (tests).
    void reset() { m_current = nullptr; }

Q_SIGNALS:
    void activated(QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Activation() = default;
    void schedule();
    QWidget *programActiveWindow() const;

    QPointer<QWidget> m_frame;
    QPointer<QMdiArea> m_area;
    QPointer<QWidget> m_current;
    bool m_scheduled = false;
};

// Runs f each time window gets the notice, for as long as window lives.
void onActivated(QWidget *window, std::function<void()> f);

} // namespace forms
