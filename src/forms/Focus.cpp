/*
 * Watches focus and key events through event filters that are children of the control they watch,
 * so they go when it goes. onEntered and onLeft share one FocusNotices per control, while each
 * onKeyDown call adds a filter of its own; enterMovesOn and enterClicks are built on it.
 * queueCheck puts work off to the event loop, and g_checkDepth keeps a second check from starting
 * while one runs.
 */
#include "forms/Focus.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace forms {

bool isControlFocusReason(Qt::FocusReason reason)
{
    // Any other reason counts, so a plain setFocus() from code, with its OtherFocusReason, is a
    // move as well.
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

FocusNotices::FocusNotices(QWidget *control) : QObject(control)
{
    setObjectName(QStringLiteral("focusNotices"));
    control->installEventFilter(this);
}

FocusNotices *FocusNotices::of(QWidget *control)
{
    // Direct children only: a search of the whole tree could return the notices of a control
    // nested inside this one.
    if (auto *n = control->findChild<FocusNotices *>(QString(), Qt::FindDirectChildrenOnly))
        return n;
    return new FocusNotices(control);
}

bool FocusNotices::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        const auto *fe = static_cast<QFocusEvent *>(event);
        if (isControlFocusReason(fe->reason())) {
            if (event->type() == QEvent::FocusIn)
                Q_EMIT entered();
            else
                Q_EMIT left();
        }
    }
    return QObject::eventFilter(watched, event);
}

void onEntered(QWidget *control, std::function<void()> f)
{
    QObject::connect(FocusNotices::of(control), &FocusNotices::entered, control, std::move(f));
}

void onLeft(QWidget *control, std::function<void()> f)
{
    QObject::connect(FocusNotices::of(control), &FocusNotices::left, control, std::move(f));
}

QWidget *focusNextControl(QWidget *from)
{
    QWidget *window = from->window();
    for (QWidget *w = from->nextInFocusChain(); w && w != from; w = w->nextInFocusChain()) {
        if (w->window() != window || w->focusProxy())
            continue;
        // TabFocus is one bit of the policy: StrongFocus (11) contains it, ClickFocus (2) does
        // not.
        if (w->isEnabled() && w->isVisibleTo(window) && (w->focusPolicy() & Qt::TabFocus)) {
            w->setFocus(Qt::TabFocusReason);
            return w;
        }
    }
    return from;
}

namespace {
class KeyFilter final : public QObject {
public:
    KeyFilter(QWidget *control, std::function<bool(int, Qt::KeyboardModifiers)> handler)
        : QObject(control), m_handler(std::move(handler))
    {
        control->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const auto *ke = static_cast<QKeyEvent *>(event);
            // Returning true ends the event here, so the control never sees the key.
            if (m_handler(ke->key(), ke->modifiers()))
                return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<bool(int, Qt::KeyboardModifiers)> m_handler;
};

int g_checkDepth = 0;
} // namespace

void onKeyDown(QWidget *control, std::function<bool(int key, Qt::KeyboardModifiers)> handler)
{
    new KeyFilter(control, std::move(handler));
}

void enterMovesOn(QWidget *control)
{
    onKeyDown(control, [control](int key, Qt::KeyboardModifiers) {
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return false;
        focusNextControl(control);
        return true;
    });
}

void enterClicks(QAbstractButton *button)
{
    onKeyDown(button, [button](int key, Qt::KeyboardModifiers) {
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return false;
        if (button->isEnabled())
            button->click();
        return true;
    });
}

bool checkOrBoxUp()
{
    const QWidget *modal = QApplication::activeModalWidget();
    // Other modal dialogs do not count, so checks still run inside a modal editor.
    return g_checkDepth > 0 || (modal && modal->inherits("QMessageBox"));
}

void queueCheck(QObject *context, std::function<void()> check)
{
    QTimer::singleShot(0, context, [check = std::move(check)] {
        // Tested when the timer fires. A check refused here is dropped and not queued again.
        if (checkOrBoxUp())
            return;
        ++g_checkDepth;
        // The destructor lowers the depth even when check throws; a count left above 0 would block
        // every later check.
        struct Down {
            ~Down() { --g_checkDepth; }
        } down;
        check();
    });
}

} // namespace forms
