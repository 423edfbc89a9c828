/*
 * Builds a fixed-size information box once, in the constructor, and leaves only the etched
 * dividing line to the paint handler. Positions and sizes are written in twips and converted by
 * place and twips, so the labels and the painted line share one layout.
 */
#include "shell/AboutBox.h"

#include "forms/Activation.h"
#include "forms/Desktop.h"
#include "forms/FormLayout.h"
#include "forms/FormWindow.h"
#include "shell/Icons.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>

using namespace Qt::StringLiterals;
using forms::place;
using forms::twips;

namespace shell {

namespace {
QLabel *label(QWidget *parent, const QString &name, const QString &text, int x, int y, int w, int h)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    place(l, x, y, w, h);
    return l;
}
} // namespace

AboutBox::AboutBox(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(u"frmAbout"_s);
    // One of the program's own windows: coming back from it is a change of the active window.
    forms::Activation::instance().watchWindow(this);
    forms::setFixedFrame(this, u" 프로그램 정보"_s, 5235, 3555);

    auto *picture = label(this, u"picIcon"_s, {}, 270, 90, 4755, 1215);
    // The title label starts at 1095 twips, inside the picture's span of 90 to 1305. It is created
    // after the picture and therefore stacks above it; created earlier, it would be covered.
    picture->setPixmap(aboutPicture(twips(4755), twips(1215), palette().color(QPalette::Window)));
    picture->setScaledContents(true);

    QLabel *title = label(this, u"lblTitle"_s, u"MOVAN 전자저울 자료 관리"_s, 1350, 1095, 3555, 285);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    label(this, u"lblVersion"_s, u"버전 1.0"_s, 1350, 1380, 3555, 255);
    label(this, u"lblRights"_s, u"저작권 소유. 무단 복제를 금합니다."_s, 1350, 2190, 3555, 255);
    QLabel *note = label(this, u"lblDisclaimer"_s,
                         u"이 프로그램은 저울을 구입하신 매장에서만 사용하실 수 있습니다."_s, 210, 2625, 3480, 855);
    note->setWordWrap(true);
    note->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    auto *ok = new QPushButton(u"확인(&C)"_s, this);
    ok->setObjectName(u"cmdOK"_s);
    place(ok, 4050, 2850, 990, 375);
    ok->setDefault(true);
    // Enter reaches this too, because the button is the default one; accept ends the modal loop.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    ok->setFocus();
}

void AboutBox::paintEvent(QPaintEvent *event)
{
    QDialog::paintEvent(event);
    // The etched line across the box: a white line 2 wide with a grey one drawn over its lower half.
    QPainter p(this);
    const int left = twips(105);
    const int width = twips(5123) - left;
    // The grey line starts 15 twips below the white one, so it covers the lower half as long as 15
    // twips come to one pixel.
    p.fillRect(left, twips(2520), width, 2, Qt::white);
    p.fillRect(left, twips(2535), width, 1, QColor(0x80, 0x80, 0x80));
}

} // namespace shell
