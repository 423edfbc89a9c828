#pragma once
// frmChangePort: chooses COM1 or COM2. Whatever closes it, it closes the port, shows and saves
// the name, and opens the port again.
#include "forms/MdiEditor.h"

class QLabel;
class QPushButton;

namespace shell {

// Opens the scale's port; when it cannot, says "통신포트 열기 실패" under the program's title.
void openPortOrSay();

class PortWindow final : public forms::MdiEditor {
    Q_OBJECT
public:
    explicit PortWindow(QWidget *parent = nullptr);

    QPushButton *cmdCom1() const { return m_com1; }
    QPushButton *cmdCom2() const { return m_com2; }

private:
    void choose(const QString &name);
    void unload() override;

    QLabel *m_label;
    QPushButton *m_com1;
    QPushButton *m_com2;
};

} // namespace shell
