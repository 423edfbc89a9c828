#include "labelformat/LabelWindow.h"

#include "forms/Desktop.h"
#include "forms/FormWindow.h"
#include "labelformat/LabelForm.h"
#include "store/FormatRecord.h"

#include <QCloseEvent>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace labelformat {

bool LayoutReady = false;
bool ChangeFlag = false;
LabelModel PreviewLayout;

namespace {

LabelWindow *g_preview = nullptr; // the open preview, if any

constexpr double kTwipsPerPixel = forms::TwipsPerPixel;

int toPixels(double twips)
{
    // Far-off boxes (a hidden one stands at 59994 twips) only need to stay off the label.
    return int(std::lround(std::clamp(twips / kTwipsPerPixel, -1e6, 1e6)));
}

int toPixelsUp(double twips)
{
    return int(std::ceil(std::clamp(twips / kTwipsPerPixel, 0.0, 1e6)));
}

QSize labelPixels()
{
    return {toPixelsUp(PreviewLayout.width), toPixelsUp(PreviewLayout.height)};
}

// The pixels a box covers; empty for a box of size 0 or less.
QRect pixelRect(const LabelBox &box)
{
    const int x0 = toPixels(box.left), y0 = toPixels(box.top);
    const int x1 = toPixels(box.left + box.width), y1 = toPixels(box.top + box.height);
    if (x1 <= x0 || y1 <= y0)
        return {};
    return {QPoint(x0, y0), QPoint(x1 - 1, y1 - 1)};
}

QFont captionFont(Element e, const QFont &windowFont)
{
    switch (e) {
    case Element::Price:
        return forms::formFont(u"MS Sans Serif"_s, 12, true);
    case Element::Address:
    case Element::ShopName:
        return forms::formFont(u"굴림"_s, 8.25);
    default:
        return windowFont;
    }
}

} // namespace

void showLabelLayout()
{
    layOut(store::WorkingFormat, PreviewLayout);
    if (g_preview) {
        g_preview->fitToLabel();
        g_preview->update();
    }
    // Stands for the repaint that ends the layout.
    LayoutReady = true;
}

void readLabelLayout()
{
    readBack(PreviewLayout, store::WorkingFormat);
    ChangeFlag = true;
}

LabelWindow::LabelWindow(LabelForm *form, QWidget *parent) : QWidget(parent), m_form(form)
{
    setObjectName(u"frmLabel"_s);
    setWindowTitle(u"라벨지"_s);
    setMaximumSize(toPixelsUp(MaxLabelWidth), toPixelsUp(MaxLabelHeight));
    g_preview = this;
    LayoutReady = false;
    showLabelLayout();
}

LabelWindow::~LabelWindow()
{
    if (g_preview == this)
        g_preview = nullptr;
}

void LabelWindow::closeWithForm()
{
    m_closingWithForm = true;
    m_form = nullptr;
    // Inside the main window the frame closes, and it asks the preview.
    forms::closeWithFrame(this);
}

void LabelWindow::fitToLabel()
{
    const QSize want = labelPixels();
    m_sizing = true;
    if (QMdiSubWindow *sub = forms::mdiFrameOf(this)) {
        // The sub-window's frame stays as it is, and the frame cannot be made larger than the
        // largest label either.
        const QSize frame = sub->size() - size();
        sub->setMaximumSize(frame + maximumSize());
        sub->resize(frame + want);
    } else {
        resize(want);
    }
    m_sizing = false;
}

void LabelWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The window opens at the label's size, whatever was done to it before.
    if (!m_shown)
        fitToLabel();
    m_shown = true;
}

void LabelWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The program's own sizing, and whatever happens before the window is first shown, is not
    // the operator's.
    if (m_sizing || !m_shown || !LayoutReady)
        return;
    const QSize now = event->size(), old = event->oldSize();
    // A dimension the operator left alone keeps the label's size, margin and all.
    double width = PreviewLayout.width, height = PreviewLayout.height;
    if (now.width() != old.width())
        width = std::min(now.width() * kTwipsPerPixel, MaxLabelWidth);
    if (now.height() != old.height())
        height = std::min(now.height() * kTwipsPerPixel, MaxLabelHeight);
    if (width == PreviewLayout.width && height == PreviewLayout.height)
        return;
    store::WorkingFormat[store::format::Fhdyp] = storedNumber(height / TwipsPerUnit);
    store::WorkingFormat[store::format::Fhdxp] = storedNumber(width / TwipsPerUnit);
    showLabelLayout();
    readLabelLayout();
    if (m_form)
        m_form->showSelectedElement();
}

void LabelWindow::closeEvent(QCloseEvent *event)
{
    if (m_form && !m_closingWithForm) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void LabelWindow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QRect label(QPoint(0, 0), labelPixels());
    // Where the window is larger than the label (its minimum size), the rest is margin.
    p.fillRect(rect(), palette().color(QPalette::Window));
    p.fillRect(label, Qt::white);
    p.setClipRect(label);
    const bool marked = m_form != nullptr;
    const Element selected = marked ? m_form->selectedElement() : Element::Barcode;
    for (const ElementDef &e : elements()) {
        const LabelBox &box = PreviewLayout.box(e.element);
        const QRect r = pixelRect(box);
        if (!box.visible || r.isEmpty())
            continue;
        p.fillRect(r, palette().color(marked && e.element == selected ? QPalette::Button : QPalette::Base));
        p.setPen(Qt::black);
        p.drawRect(r.adjusted(0, 0, -1, -1));
        p.setFont(captionFont(e.element, font()));
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(r.adjusted(1, 1, -1, -1), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                   QString::fromUtf16(e.caption));
    }
    if (m_drag) {
        // The dragged box's outline follows the pointer.
        LabelBox moved = PreviewLayout.box(*m_drag);
        moved.left += m_pointer.x() - m_dragStartX;
        moved.top += m_pointer.y() - m_dragStartY;
        const QRect r = pixelRect(moved);
        if (!r.isEmpty()) {
            p.setPen(QPen(Qt::black, 1, Qt::DotLine));
            p.setBrush(Qt::NoBrush);
            p.drawRect(r.adjusted(0, 0, -1, -1));
        }
    }
}

void LabelWindow::mousePressEvent(QMouseEvent *event)
{
    if (m_drag)
        return; // another button during a drag
    const QPointF at = event->position() * kTwipsPerPixel;
    const std::optional<Element> hit = boxAt(PreviewLayout, at);
    if (!hit)
        return;
    m_drag = hit;
    m_dragButton = event->button();
    m_dragStartX = float(at.x());
    m_dragStartY = float(at.y());
    m_pointer = at;
    if (m_form)
        m_form->selectElement(*hit);
    update();
}

void LabelWindow::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_drag)
        return;
    m_pointer = event->position() * kTwipsPerPixel;
    update();
}

void LabelWindow::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_drag || event->button() != m_dragButton)
        return;
    const Element dragged = *m_drag;
    m_drag.reset();
    m_dragButton = Qt::NoButton;
    update();
    drop(dragged, event->position() * kTwipsPerPixel);
}

void LabelWindow::drop(Element dragged, QPointF point)
{
    // A release off the label is a drop nowhere: nothing moves, nothing is read back.
    if (!onLabel(PreviewLayout, point))
        return;
    LabelBox &box = PreviewLayout.box(dragged);
    const QPointF place(box.left + point.x() - m_dragStartX, box.top + point.y() - m_dragStartY);
    // The box dropped onto is found where the boxes stand before the move.
    const std::optional<Element> target = boxAt(PreviewLayout, point);
    if (target) {
        moveBox(box, place, *target == Element::Barcode ? barcodeLimits(store::WorkingFormat) : TextBoxLimits);
        readLabelLayout();
    } else {
        const bool barcodeSelected = m_form && m_form->selectedElement() == Element::Barcode;
        moveBox(box, place, barcodeSelected ? barcodeLimits(store::WorkingFormat) : DropLimits{});
        readLabelLayout();
        showLabelLayout();
    }
    update();
    if (m_form)
        m_form->showSelectedElement();
}

} // namespace labelformat
