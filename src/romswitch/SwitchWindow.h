#pragma once
// frmConfg "롬 스위치": the editor of the scale's ROM switches 0 to 63, kept in the one row
// of table Config. A modeless MDI child: each activation reads the row anew (adding it with
// the defaults when the table is empty); SW00 to SW03 are checked as hexadecimal values
// within their range when the focus leaves them, the other 60 are stored as typed.
#include "forms/MdiEditor.h"
#include "romswitch/SwitchRecord.h"

#include <array>
#include <memory>

class QPushButton;

namespace forms {
class MaskedBox;
}
namespace store {
class Recordset;
}

namespace romswitch {

class SwitchWindow final : public forms::MdiEditor {
    Q_OBJECT
public:
    explicit SwitchWindow(QWidget *parent = nullptr);
    ~SwitchWindow() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void activated();
    void boxLeft(int n);
    bool keyDown(int n, int key);
    // Runs the check of a box the focus has left and whose check has not run yet; false when
    // it refused the text.
    bool runPendingCheck();
    bool check(int n);
    void refuse(int n, const QString &message);
    void focusBox(int n);
    SwitchTexts boxTexts() const;
    store::Recordset &recordset();
    bool save();
    void exit();
    void unload() override;

    std::array<forms::MaskedBox *, kBoxCount> m_boxes{};
    QPushButton *m_cmdSave = nullptr;
    QPushButton *m_cmdExit = nullptr;

    std::unique_ptr<store::Recordset> m_configRecordset;
    int m_pendingCheck = -1;  // the box whose leaving check is still to run
    bool m_movingFocus = false; // the window moves the focus itself: no leaving check
    bool m_placed = false;
};

} // namespace romswitch
