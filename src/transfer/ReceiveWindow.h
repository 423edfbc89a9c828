#pragma once
// frmSusin "자료 수신": the receive window. It takes whatever the scale sends and merges it
// into store::OpenDb, one commit per record.
#include <QDialog>

class QLabel;
class QPushButton;

namespace transfer {

class ReceiveWindow final : public QDialog {
    Q_OBJECT
public:
    explicit ReceiveWindow(QWidget *parent = nullptr);

    // While a receive runs the window is painted at least this often (on platform::clock()).
    static constexpr int PaintEveryMs = 100;

    // Opens the six tables, shows the window and receives until the scale ends, a fault, or
    // the operator cancels; then closes the window.
    void run();

    QString kindText() const; // Label6
    bool running() const { return m_running; }

    // Esc reaches a dialog as reject(), which would hide the window behind the running
    // receive's back and lift its modality; while it runs, only 취소 and the close box end it.
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void cancel() { m_cancelled = true; }

    QLabel *m_kind;
    QPushButton *m_cancel;
    bool m_running = false;
    bool m_cancelled = false;
};

} // namespace transfer
