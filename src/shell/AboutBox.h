#pragma once
// frmAbout: " 프로그램 정보", shown modal over the main window.
#include <QDialog>

class QPushButton;

namespace shell {

class AboutBox final : public QDialog {
    Q_OBJECT
public:
    explicit AboutBox(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace shell
