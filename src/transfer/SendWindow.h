#pragma once
// The send's two windows: its confirmation and the transfer-status window in which it runs.
#include "transfer/SendFrame.h"

#include <QDialog>
#include <QElapsedTimer>

class QLabel;
class QProgressBar;

namespace transfer {

// frmJunsong "전송 현황": the transfer-status window in which the send runs.
class SendWindow final : public QDialog, public SendProgress {
    Q_OBJECT
public:
    explicit SendWindow(QWidget *parent = nullptr);

    // Shows the window modal, painted, and runs the send of kind in it; then closes it.
    void run(Kind kind);

    void showTotal(int rows) override;
    void showSent(int count, float percent) override;
    void whileWaiting() override;

    float progress() const { return m_progress; } // the bar's value as the send set it
    QString totalText() const;
    QString sentText() const;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void paint();

    QProgressBar *m_bar;
    QLabel *m_total;
    QLabel *m_sent;
    float m_progress = 0;
    QElapsedTimer m_painted; // since the window last reached the screen
    bool m_running = false;
};

// frmSong1 "전송 ?": the send's confirmation, which asks before the send starts.
class SendQuestion final : public QDialog {
    Q_OBJECT
public:
    explicit SendQuestion(QWidget *parent = nullptr);

    // The status window of the send now running, or null.
    SendWindow *statusWindow() const { return m_status; }

    void done(int result) override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void send();

    SendWindow *m_status = nullptr;
    bool m_closed = false;
};

} // namespace transfer
