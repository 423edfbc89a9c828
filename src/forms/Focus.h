#pragma once
// Focus and keys as the forms expect them:
// - "entered" and "left" notices only for focus moves between the controls of a form, never
//   for a message box or a popup taking the focus (ActiveWindow and Popup reasons);
// - Enter moving on to the next control by a direct move of the focus, never by a synthetic
//   key event, which would run the control's own Tab handling again;
// - checks that may open a box run queued, never inside a focus-out, where the mouse press
//   in progress would be lost.
#include <QObject>

#include <functional>

class QAbstractButton;
class QWidget;

namespace forms {

// The focus reasons that are a real move between controls.
bool isControlFocusReason(Qt::FocusReason reason);

// Notices of one control; made on first use and owned by the control.
class FocusNotices final : public QObject {
    Q_OBJECT
public:
    static FocusNotices *of(QWidget *control);

Q_SIGNALS:
    void entered();
    void left();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit FocusNotices(QWidget *control);
};

void onEntered(QWidget *control, std::function<void()> f);
void onLeft(QWidget *control, std::function<void()> f);

// Moves the focus to the next enabled, visible control after `from` in its window's tab
// order (wrapping round), as a Tab key stroke would. Returns the control now focused.
QWidget *focusNextControl(QWidget *from);

// Keys a control handles itself: run before Qt's own handling, Tab included (Qt hands Tab to
// focus navigation before keyPressEvent). The handler returns true when it used the key.
void onKeyDown(QWidget *control, std::function<bool(int key, Qt::KeyboardModifiers)> handler);

// Enter (Return or the keypad's Enter) in the control moves on to the next control. Also
// catches the Enter that a closed combo box ignores.
void enterMovesOn(QWidget *control);

// Enter on the focused button clicks it, as in the modal editors; in a window that is no
// dialog Qt's buttons ignore Enter.
void enterClicks(QAbstractButton *button);

// Runs check after the current event has been handled, unless a check or a box is up then.
void queueCheck(QObject *context, std::function<void()> check);
// True while a queued check runs or a modal box of ours is open.
bool checkOrBoxUp();

} // namespace forms
