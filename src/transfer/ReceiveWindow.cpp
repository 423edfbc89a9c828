#include "transfer/ReceiveWindow.h"

#include "link/ByteLink.h"
#include "link/Frames.h"
#include "platform/Desktop.h"
#include "platform/MessageBox.h"
#include "platform/RuntimeError.h"
#include "platform/WindowCount.h"
#include "store/DataFile.h"
#include "store/TextHelpers.h"
#include "transfer/Receive.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>

#include <memory>

using namespace Qt::StringLiterals;
using platform::twips;

namespace transfer {

namespace {

const QString kBadData = u"데이터 이상"_s;
const QString kTimeOut = u"데이터 있는지 없는지 모름, 에러"_s;

struct OpenTables {
    std::unique_ptr<store::Recordset> rs[6];
    ReceiveTables tables;

    // In the order Item, Kanggo, Jumju, Preset, Format, Config; throws when one is missing.
    void open(store::Database &db)
    {
        static const char16_t *const names[6] = {u"Item", u"Kanggo", u"Jumju", u"Preset", u"Format", u"Config"};
        for (int i = 0; i < 6; ++i)
            rs[i] = store::Recordset::openTable(db, QString::fromUtf16(names[i]));
        tables = {rs[0].get(), rs[1].get(), rs[2].get(), rs[3].get(), rs[4].get(), rs[5].get()};
    }
    void close()
    {
        for (auto &r : rs)
            if (r)
                r->close();
    }
};

void finish()
{
    platform::countWindowClosed();
    store::ShowStatus(u"준비 "_s, false);
}

} // namespace

frmSusin::frmSusin(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"frmSusin"_s);
    setWindowTitle(u"자료 수신"_s);
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Room below the labels for the cancel button.
    setFixedSize(twips(7485), twips(1500));
    const QFont f = platform::formFont(u"굴림"_s, 12, true);
    auto *caption = new QLabel(u"수신 자료 :"_s, this);
    caption->setObjectName(u"Label5"_s);
    caption->setGeometry(twips(360), twips(330), twips(1335), twips(255));
    caption->setFont(f);
    m_kind = new QLabel(this);
    m_kind->setObjectName(u"Label6"_s);
    m_kind->setGeometry(twips(1830), twips(330), twips(5145), twips(255));
    m_kind->setFont(f);
    m_cancel = new QPushButton(u"취소"_s, this);
    m_cancel->setObjectName(u"cmdCancel"_s);
    m_cancel->setGeometry(twips(5775), twips(840), twips(1200), twips(375));
    connect(m_cancel, &QPushButton::clicked, this, &frmSusin::cancel);
}

QString frmSusin::kindText() const
{
    return m_kind->text();
}

void frmSusin::closeEvent(QCloseEvent *event)
{
    // While the receive runs the close box cancels it; the receive then closes the window.
    if (m_running) {
        m_cancelled = true;
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void frmSusin::run()
{
    OpenTables open;
    try {
        if (!store::OpenDb)
            platform::raise(platform::err::InvalidCall);
        open.open(*store::OpenDb);
    } catch (const platform::RuntimeError &e) {
        open.close();
        platform::messageBox(platform::errorText(e), u"베르딘 전자저울(frmSusin)"_s);
        finish();
        return;
    }

    m_running = true;
    m_cancelled = false;
    setWindowModality(Qt::ApplicationModal);
    show();

    // Only the wait for a frame's first byte lets events through, so the cancel button works.
    const scalelink::CancelCheck cancelCheck = [this] {
        QCoreApplication::processEvents();
        return m_cancelled;
    };
    const bool noPort = !scalelink::currentLink().isOpen();

    QString failure;
    bool normalEnd = false;
    scalelink::CommandLetter letter = scalelink::CommandLetter::End;
    qint16 length = 0;
    if (noPort)
        failure = kTimeOut;
    while (!noPort) {
        repaint();
        const scalelink::FrameResult r = scalelink::ReceiveFrame(letter, length, cancelCheck);
        if (r == scalelink::FrameResult::Record) {
            if (const KindInfo *kind = kindForLetter(letter)) {
                decodeReceived(*kind, open.tables, length);
                continue;
            }
            failure = kBadData; // a record that no command frame announced
            break;
        }
        if (r == scalelink::FrameResult::Command) {
            if (const KindInfo *kind = kindForLetter(letter)) {
                m_kind->setText(QString::fromUtf16(kind->receiveLabel));
                continue;
            }
            m_kind->setText(u"통신 END 데이터 수신중"_s);
            normalEnd = true;
            break;
        }
        failure = r == scalelink::FrameResult::TimeOut    ? kTimeOut
                  : r == scalelink::FrameResult::Cancelled ? u"수신이 취소되었습니다."_s
                                                           : kBadData;
        break;
    }

    if (normalEnd) {
        open.close();
        finish();
        platform::messageBox(u"자료를 모두 수신 저장하였습니다."_s);
    } else {
        platform::messageBox(failure);
        open.close();
        finish();
    }
    m_running = false;
    close();
}

} // namespace transfer
