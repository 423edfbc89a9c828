#pragma once
// The base of the modal editors. A QDialog clicks its default button on Enter and closes on
// Esc; the program's forms do neither. Here Enter clicks only a focused push button (a check
// box or an option button is not clicked by Enter), Esc does
// nothing, the window gets the program's "activated" notice once when it is first shown, and
// its unload runs exactly once, however it closes.
#include <QDialog>

namespace forms {

class ModalEditor : public QDialog {
    Q_OBJECT
public:
    explicit ModalEditor(QWidget *parent = nullptr);

    bool unloaded() const { return m_unloaded; }
    void done(int result) override;

protected:
    // The window became the program's active window (see Activation.h).
    virtual void activated() {}
    // The window closes; runs once, inside the handler guard.
    virtual void unload() {}

    void keyPressEvent(QKeyEvent *event) override;

private:
    bool m_unloaded = false;
};

} // namespace forms
