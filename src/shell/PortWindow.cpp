/*
 * Lets the operator pick COM1 or COM2 and moves the scale link to that port. A button only stores
 * the name in scalelink::PortName and closes the window; the switch itself happens in unload(),
 * which reads that shared name. Closing without a choice therefore reopens the port under the
 * current name.
 */
#include "shell/PortWindow.h"

#include "forms/Desktop.h"
#include "forms/FormLayout.h"
#include "forms/FormWindow.h"
#include "forms/MainWindowSink.h"
#include "forms/MessageBox.h"
#include "link/SerialPort.h"
#include "platform/Settings.h"

#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;
using forms::place;
using forms::twips;

namespace shell {

PortWindow::PortWindow(QWidget *parent)
    : MdiEditor(Counted::No, parent)
{
    setObjectName(u"frmChangePort"_s);
    setWindowTitle(u"통신 포트 설정"_s);
    setFixedSize(twips(5865), twips(1785));
    setFont(forms::formFont(u"굴림체"_s, 14.25, true));
    const QFont controls = forms::formFont(u"굴림"_s, 14.25, true);

    m_label = new QLabel(u"사용하실 통신 PORT를 선택하십시오."_s, this);
    m_label->setObjectName(u"Label1"_s);
    m_label->setFont(controls);
    place(m_label, 330, 270, 5310, 435);

    // Any name but exactly "COM1" puts cmdCom2 first in the tab order, so it takes the focus.
    // The buttons are made in tab order: that is the focus chain.
    const bool com1First = scalelink::PortName == u"COM1"_s;
    auto button = [&](const QString &name, const QString &text, int x) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(name);
        b->setFont(controls);
        place(b, x, 930, 1695, 600);
        return b;
    };
    if (com1First) {
        m_com1 = button(u"cmdCom1"_s, u"Com1(&1)"_s, 1110);
        m_com2 = button(u"cmdCom2"_s, u"Com2(&2)"_s, 3060);
    } else {
        m_com2 = button(u"cmdCom2"_s, u"Com2(&2)"_s, 3060);
        m_com1 = button(u"cmdCom1"_s, u"Com1(&1)"_s, 1110);
    }
    (com1First ? m_com1 : m_com2)->setFocus();

    connect(m_com1, &QPushButton::clicked, this, [this] { choose(u"COM1"_s); });
    connect(m_com2, &QPushButton::clicked, this, [this] { choose(u"COM2"_s); });
}

void PortWindow::choose(const QString &name)
{
    // Set before closing, because unload() reads it on the way out.
    scalelink::PortName = name;
    forms::closeWithFrame(this);
}

void PortWindow::unload()
{
    // The open port may still be the one of the previous name, so it is released before
    // openPortOrSay() runs.
    if (scalelink::PortIsOpen)
        scalelink::closePort();
    // Shown and saved before the attempt to open, so a name whose port fails to open is kept too.
    forms::mainWindow().setPanelText(2, scalelink::PortName);
    platform::setSettingsValue(u"Port"_s, scalelink::PortName);
    openPortOrSay();
}

void openPortOrSay()
{
    // A failure ends in the message; the caller gets no result and goes on.
    if (!scalelink::openPort())
        forms::messageBox(u"통신포트 열기 실패"_s, forms::scaleTitle());
}

} // namespace shell
