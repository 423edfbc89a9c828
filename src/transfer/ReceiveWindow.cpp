#include "transfer/ReceiveWindow.h"

#include "forms/Desktop.h"
#include "forms/FormLayout.h"
#include "forms/FormWindow.h"
#include "forms/MessageBox.h"
#include "forms/StatusLine.h"
#include "forms/WindowCount.h"
#include "link/ByteLink.h"
#include "link/Frames.h"
#include "platform/Clock.h"
#include "platform/RuntimeError.h"
#include "store/DataFile.h"
#include "store/TextHelpers.h"
#include "transfer/Receive.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;
using forms::place;

namespace transfer {

namespace {

const QString kBadData = u"데이터 이상"_s;
const QString kTimeOut = u"데이터 있는지 없는지 모름, 에러"_s;

void finish()
{
    forms::countWindowClosed();
    forms::showStatus(u"준비 "_s, false);
}

} // namespace

ReceiveWindow::ReceiveWindow(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"frmSusin"_s);
    // Room below the labels for the cancel button.
    forms::setFixedFrame(this, u"자료 수신"_s, 7485, 1500, Qt::Window, forms::Placement::Screen);
    const QFont f = forms::formFont(u"굴림"_s, 12, true);
    auto *caption = new QLabel(u"수신 자료 :"_s, this);
    caption->setObjectName(u"Label5"_s);
    place(caption, 360, 330, 1335, 255);
    caption->setFont(f);
    m_kind = new QLabel(this);
    m_kind->setObjectName(u"Label6"_s);
    place(m_kind, 1830, 330, 5145, 255);
    m_kind->setFont(f);
    m_cancel = new QPushButton(u"취소"_s, this);
    m_cancel->setObjectName(u"cmdCancel"_s);
    place(m_cancel, 5775, 840, 1200, 375);
    connect(m_cancel, &QPushButton::clicked, this, &ReceiveWindow::cancel);
}

QString ReceiveWindow::kindText() const
{
    return m_kind->text();
}

void ReceiveWindow::closeEvent(QCloseEvent *event)
{
    // While the receive runs the close box cancels it; the receive then closes the window.
    if (m_running) {
        m_cancelled = true;
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void ReceiveWindow::reject()
{
    if (!m_running)
        QDialog::reject();
}

void ReceiveWindow::run()
{
    ReceiveTables tables;
    try {
        if (!store::OpenDb)
            platform::raise(platform::err::InvalidCall);
        tables.open(*store::OpenDb);
    } catch (const platform::RuntimeError &e) {
        tables.close();
        forms::messageBox(platform::errorText(e), forms::scaleTitle(u"frmSusin"));
        finish();
        return;
    }

    m_running = true;
    m_cancelled = false;
    setWindowModality(Qt::ApplicationModal);
    // On the screen before the first wait: frames already waiting would never let through the
    // events that expose the window.
    forms::showPainted(this);

    // Asked several times a second, also while a frame's bytes arrive: the button, the close
    // box and the window's paints are served through it. Painting only there, on a clock and
    // not after each frame, keeps it out of the scale's wait for an answer.
    // The check comes at least every CancelStepMs, so painting once that much short of
    // PaintEveryMs has passed keeps within it.
    platform::Clock &clock = platform::clock();
    qint64 paintedAt = clock.nowMs();
    const scalelink::CancelCheck cancelCheck = [this, &clock, &paintedAt] {
        if (clock.nowMs() - paintedAt >= PaintEveryMs - scalelink::CancelStepMs) {
            repaint();
            paintedAt = clock.nowMs();
        }
        QCoreApplication::processEvents();
        return m_cancelled;
    };
    const FrameSeen onFrame = [this](bool kindChanged, const KindInfo *kind) {
        if (kindChanged)
            m_kind->setText(kind ? QString::fromUtf16(kind->receiveLabel) : u"통신 END 데이터 수신중"_s);
    };
    ReceiveOutcome out;
    if (scalelink::currentLink().isOpen())
        out = receiveLoop(tables, cancelCheck, onFrame);
    else
        out.end = ReceiveEnd::TimeOut;

    const QString lostLine = u"수신한 자료 중 "_s + QString::number(out.lost) + u"건을 저장하지 못했습니다."_s;
    if (out.end == ReceiveEnd::Complete) {
        tables.close();
        finish();
        if (out.lost == 0)
            forms::messageBox(u"자료를 모두 수신 저장하였습니다."_s);
        else
            forms::messageBox(lostLine + u"\r\n"_s + platform::errorText(*out.failure),
                                 forms::scaleTitle(out.failedKind->receiveTag));
    } else {
        // Every end says what was lost before it, under its own text.
        const QString lost = out.lost > 0 ? u"\r\n"_s + lostLine : QString();
        if (out.end == ReceiveEnd::FileRefused)
            forms::messageBox(platform::errorText(*out.failure) + lost,
                                 forms::scaleTitle(out.failedKind->receiveTag));
        else
            forms::messageBox((out.end == ReceiveEnd::TimeOut     ? kTimeOut
                                  : out.end == ReceiveEnd::Cancelled ? u"수신이 취소되었습니다."_s
                                                                     : kBadData)
                                 + lost);
        tables.close();
        finish();
    }
    m_running = false;
    close();
}

} // namespace transfer
