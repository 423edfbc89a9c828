/*
 * Paints its pictures in code, so no image files are loaded. Toolbar pictures are put together on
 * a transparent 16 x 16 pixmap by small draw helpers, which use fixed pixel coordinates and set
 * the pen and brush they need. The About picture instead scales its drawing from the height it is
 * asked for.
 */
#include "shell/Icons.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

using namespace Qt::StringLiterals;

namespace shell {

namespace {

void drawFolder(QPainter &p)
{
    p.setPen(QColor(0x80, 0x60, 0x00));
    p.setBrush(QColor(0xF0, 0xC8, 0x40));
    p.drawRect(1, 4, 13, 9);
    p.drawRect(1, 2, 5, 2);
    p.setBrush(QColor(0xFF, 0xE0, 0x80));
    // Drawn last, so that the lighter front flap lies over the back and the tab.
    p.drawPolygon(QPolygon({QPoint(3, 7), QPoint(15, 7), QPoint(13, 13), QPoint(1, 13)}));
}

void drawPort(QPainter &p)
{
    // A nine-pin connector shell with its cable.
    p.setPen(QColor(0x30, 0x30, 0x30));
    p.setBrush(QColor(0xA0, 0xA8, 0xB0));
    p.drawPolygon(QPolygon({QPoint(1, 4), QPoint(14, 4), QPoint(12, 10), QPoint(3, 10)}));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    // Upper pins at x = 3, 5, 7, 9 and 11, then lower ones at 4, 6, 8 and 10: the staggered five
    // and four of the connector.
    for (int i = 0; i < 5; ++i)
        p.drawRect(3 + 2 * i, 6, 1, 1);
    for (int i = 0; i < 4; ++i)
        p.drawRect(4 + 2 * i, 8, 1, 1);
    p.setPen(QPen(QColor(0x20, 0x20, 0x80), 2));
    p.drawLine(7, 11, 7, 15);
}

void drawExit(QPainter &p)
{
    p.setPen(QColor(0x40, 0x20, 0x00));
    p.setBrush(QColor(0xB0, 0x70, 0x30));
    p.drawRect(3, 1, 8, 14);
    p.setBrush(Qt::yellow);
    p.drawRect(9, 8, 1, 1);
    p.setPen(QPen(Qt::red, 2));
    p.drawLine(12, 8, 15, 8);
    p.drawLine(13, 6, 15, 8);
    p.drawLine(13, 10, 15, 8);
}

void drawScale(QPainter &p)
{
    p.setPen(QColor(0x20, 0x20, 0x20));
    p.setBrush(QColor(0xD8, 0xD8, 0xD8));
    p.drawRect(1, 10, 14, 4);
    p.drawRect(3, 8, 10, 2);
    p.setBrush(QColor(0x20, 0x80, 0x20));
    p.drawRect(5, 11, 6, 2);
}

// The two shapes are mirror images in height: towards the scale the tip is at y = 8, just on top
// of the platter drawn by drawScale; away from it the tip is at y = 0.
void drawArrow(QPainter &p, bool toScale, const QColor &colour)
{
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    if (toScale)
        p.drawPolygon(QPolygon({QPoint(5, 0), QPoint(10, 0), QPoint(10, 4), QPoint(13, 4), QPoint(8, 8),
                                QPoint(7, 8), QPoint(2, 4), QPoint(5, 4)}));
    else
        p.drawPolygon(QPolygon({QPoint(7, 0), QPoint(8, 0), QPoint(13, 4), QPoint(10, 4), QPoint(10, 8),
                                QPoint(5, 8), QPoint(5, 4), QPoint(2, 4)}));
}

void drawItem(QPainter &p)
{
    // A price label with its hole.
    p.setPen(QColor(0x60, 0x30, 0x00));
    p.setBrush(QColor(0xFF, 0xF4, 0xD0));
    p.drawPolygon(QPolygon({QPoint(1, 5), QPoint(5, 1), QPoint(14, 1), QPoint(14, 10), QPoint(10, 14),
                            QPoint(1, 14)}));
    p.setBrush(Qt::white);
    p.drawEllipse(QPoint(11, 4), 1, 1);
    p.setPen(QColor(0x00, 0x40, 0xC0));
    p.drawLine(4, 8, 9, 8);
    p.drawLine(4, 11, 8, 11);
}

// An unknown number gives a fully transparent picture, not a null one. Where a scale and an arrow
// are combined, the scale is drawn first and the arrow over it.
QPixmap picture(int n)
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    switch (n) {
    case 1: drawFolder(p); break;
    case 2: drawPort(p); break;
    case 3: drawExit(p); break;
    case 4:
        drawScale(p);
        drawArrow(p, true, QColor(0x00, 0x60, 0xD0));
        break;
    case 5:
        drawScale(p);
        drawArrow(p, true, QColor(0x00, 0x60, 0xD0));
        // Picture 5 is picture 4 plus this red tick in the upper right corner, which tells the
        // selected send from the full one.
        p.setPen(QPen(QColor(0xE0, 0x00, 0x00), 1));
        p.drawLine(11, 1, 12, 3);
        p.drawLine(12, 3, 15, 0);
        break;
    case 6:
        drawScale(p);
        drawArrow(p, false, QColor(0x00, 0x90, 0x30));
        break;
    case 7: drawItem(p); break;
    default: break;
    }
    return pm;
}

} // namespace

QIcon toolbarIcon(int n)
{
    return QIcon(picture(n));
}

// Shapes and lettering are sized from h, the height of the coloured band, so they keep their
// proportions; the width only limits the band and the text.
QPixmap aboutPicture(int width, int height, const QColor &background)
{
    // The title line stands over the picture's lowest sixth: that band stays plain.
    QPixmap pm(width, height);
    pm.fill(background);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // Integer arithmetic: a height of 81 gives 405 / 6 = 67, leaving 14 plain rows at the bottom.
    const int h = height * 5 / 6;
    QLinearGradient sky(0, 0, 0, h);
    sky.setColorAt(0, QColor(0x10, 0x30, 0x80));
    sky.setColorAt(1, QColor(0x50, 0x90, 0xE0));
    p.fillRect(0, 0, width, h, sky);
    // A label scale: platter, body and a printed label coming out of it.
    p.setPen(QPen(Qt::white, 1));
    p.setBrush(QColor(0xE8, 0xE8, 0xE8));
    p.drawRoundedRect(QRectF(12, h * 0.58, h * 1.3, h * 0.3), 3, 3);
    p.drawRect(QRectF(12 + h * 0.15, h * 0.4, h, h * 0.18));
    p.setBrush(QColor(0x20, 0xA0, 0x40));
    p.drawRect(QRectF(12 + h * 0.25, h * 0.66, h * 0.5, h * 0.12));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(12 + h * 1.35, h * 0.15, h * 0.45, h * 0.55));
    p.setPen(QColor(0x30, 0x30, 0x30));
    // Three text lines at 0.27, 0.40 and 0.53 of h, inside the printed label, which spans 0.15 to
    // 0.70.
    for (int i = 0; i < 3; ++i)
        p.drawLine(QPointF(12 + h * 1.42, h * (0.27 + 0.13 * i)), QPointF(12 + h * 1.72, h * (0.27 + 0.13 * i)));
    QFont f(u"NanumGothic"_s);
    f.setBold(true);
    // For h = 67 this is 134 / 5 = 26 pixels; the lower bound of 10 keeps the size valid and
    // readable in a very low picture.
    f.setPixelSize(qMax(10, h * 2 / 5));
    p.setFont(f);
    p.setPen(Qt::white);
    // The text starts at 12 + 2h, to the right of the label's edge at 12 + 1.8h, and its box ends
    // 4 pixels before the right border.
    p.drawText(QRectF(12 + h * 2.0, 0, width - h * 2.0 - 16, h), Qt::AlignVCenter | Qt::AlignLeft, u"MOVAN"_s);
    return pm;
}

} // namespace shell
