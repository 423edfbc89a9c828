/*
 * Runs a send inside a modal dialog: the question's send button creates the status window on its
 * own stack, and that window passes itself to runSend as the SendProgress. runSend works within
 * that one call, so showTotal, showSent and whileWaiting arrive while run() is still active, and
 * the window paints itself from them. m_running and m_status mark a send in progress, and both
 * close handlers ignore a close while theirs is set.
 */
#include "transfer/SendWindow.h"

#include "forms/Desktop.h"
#include "forms/FormLayout.h"
#include "forms/FormWindow.h"
#include "forms/StatusLine.h"
#include "forms/WindowCount.h"
#include "store/TextHelpers.h"

#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

using namespace Qt::StringLiterals;
using forms::place;

namespace transfer {

namespace {

QLabel *label(QWidget *parent, const char *name, const QString &text, QRect tw, const QFont &font)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QLatin1StringView(name));
    place(l, tw.x(), tw.y(), tw.width(), tw.height());
    l->setFont(font);
    return l;
}

void fixedDialog(QDialog *d, const QString &caption, int widthTw, int heightTw)
{
    forms::setFixedFrame(d, caption, widthTw, heightTw);
    d->setFont(forms::formFont(u"굴림체"_s, 9.75));
}

QString countText(int n)
{
    // The number carries one blank in front, so 12 becomes " 12" and is read back that way by
    // totalText() and sentText().
    return u' ' + QString::number(n);
}

} // namespace

SendWindow::SendWindow(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"frmJunsong"_s);
    fixedDialog(this, u"전송 현황"_s, 4605, 1725);
    const QFont f = forms::formFont(u"굴림체"_s, 9);
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(u"ProgressBar1"_s);
    m_bar->setRange(0, 100);
    m_bar->setValue(0);
    m_bar->setTextVisible(false);
    place(m_bar, 120, 240, 4335, 255);
    label(this, "Label1", u"0 %"_s, {120, 600, 495, 255}, f);
    label(this, "Label2", u"100 %"_s, {3960, 600, 615, 255}, f);
    label(this, "Label3", u"총 갯수 :"_s, {960, 960, 975, 255}, f);
    m_total = label(this, "Label4", {}, {2160, 960, 1575, 255}, f);
    label(this, "Label5", u"전송 수 :"_s, {960, 1320, 975, 255}, f);
    m_sent = label(this, "Label6", {}, {2160, 1320, 1575, 255}, f);
}

void SendWindow::run(Kind kind)
{
    forms::showStatus(u"저울에 데이타 전송 중입니다."_s, true);
    setWindowModality(Qt::ApplicationModal);
    m_running = true;
    forms::showPainted(this);
    m_painted.start();
    runSend(kind, *this);
    // closeEvent() ignores a close while this flag is set, so it has to be cleared before close()
    // or the window would stay open.
    m_running = false;
    close();
}

void SendWindow::showTotal(int rows)
{
    m_total->setText(countText(rows));
    paint();
}

void SendWindow::showSent(int count, float percent)
{
    // Both only ask for a paint, which comes on the clock (or under the result box): a bar
    // left to itself would paint at once.
    m_sent->setText(countText(count));
    // The exact value is kept beside the bar, which takes whole numbers only: 1 of 3 records gives
    // 33.33 here and 33 on the bar.
    m_progress = percent;
    m_bar->setUpdatesEnabled(false);
    m_bar->setValue(int(percent));
    m_bar->setUpdatesEnabled(true);
}

void SendWindow::whileWaiting()
{
    // The screen shows the counts on a clock, not per record, which would cost line time
    // and show the operator nothing more.
    if (!m_painted.isValid() || m_painted.elapsed() >= PaintEveryMs)
        paint();
}

void SendWindow::paint()
{
    forms::paintNow(this);
    m_painted.start();
}

void SendWindow::closeEvent(QCloseEvent *event)
{
    // A send has no cancel: the window stays until the send has ended.
    if (m_running) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

QString SendWindow::totalText() const
{
    return m_total->text();
}

QString SendWindow::sentText() const
{
    return m_sent->text();
}

SendQuestion::SendQuestion(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"frmSong1"_s);
    fixedDialog(this, u"전송 ?"_s, 3165, 1395);
    const QFont f = forms::formFont(u"굴림"_s, 9);
    label(this, "Label7", u"자료를 전송하시겠습니까?"_s, {420, 270, 2295, 240}, f);
    auto *send = new QPushButton(u"전송(&T)"_s, this);
    send->setObjectName(u"cmdSend"_s);
    place(send, 285, 765, 1200, 375);
    send->setFont(f);
    auto *cancel = new QPushButton(u"취소(&C)"_s, this);
    cancel->setObjectName(u"cmdCancel"_s);
    place(cancel, 1620, 765, 1200, 375);
    cancel->setFont(f);
    connect(send, &QPushButton::clicked, this, &SendQuestion::send);
    connect(cancel, &QPushButton::clicked, this, &SendQuestion::reject);
}

void SendQuestion::send()
{
    if (m_status)
        return;
    // The send runs to its end right here, with the status window on screen and modal.
    SendWindow status(this);
    // Set before run(), because run() returns only when the send has ended: until then this
    // pointer turns away a second send and a close of the question.
    m_status = &status;
    status.run(SendKind);
    // Cleared while status still exists, so statusWindow() does not point to a destroyed window.
    m_status = nullptr;
    accept();
}

void SendQuestion::closeEvent(QCloseEvent *event)
{
    if (m_status) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void SendQuestion::done(int result)
{
    // A dialog can be ended more than once, for instance by a close followed by done(); the flag
    // lets only the first one lower the window count.
    if (!m_closed) {
        m_closed = true;
        forms::countWindowClosed();
        forms::showStatus(u"준비 "_s, false);
    }
    QDialog::done(result);
}

} // namespace transfer
