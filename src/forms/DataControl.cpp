/*
 * Runs a row of arrow buttons over a recordset and copies the current row into the bound boxes.
 * Each arrow goes through arrowMove, which announces the move, runs it and ends in reposition;
 * that fills the boxes before it signals, so listeners find them up to date. The recordset is
 * owned here and handed out as a raw pointer, so recordsetReplaced(nullptr) goes out before
 * refresh or the destructor lets it go. Text travels back to the recordset only in storeBound.
 */
#include "forms/DataControl.h"

#include "forms/Inputs.h"
#include "platform/RuntimeError.h"
#include "store/DataFile.h"
#include "store/RecordsetModel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace forms {

namespace {
enum class Arrow { First, Previous, Next, Last };

// The data control's own arrows: a triangle, with a bar before it for the first and last.
QIcon arrowIcon(Arrow a, const QColor &colour)
{
    QPixmap pm(12, 12);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    const bool left = a == Arrow::First || a == Arrow::Previous;
    const bool bar = a == Arrow::First || a == Arrow::Last;
    // x0 is the triangle's left edge in the 12-pixel square. First has its bar at 1 to 3 and its
    // triangle at 4 to 10; Last has its triangle at 2 to 8 and its bar at 9 to 11; without a bar
    // the triangle sits in the middle, 3 to 9.
    const qreal x0 = bar ? (left ? 4 : 2) : 3;
    const QPolygonF triangle = left ? QPolygonF({QPointF(x0 + 6, 1), QPointF(x0 + 6, 11), QPointF(x0, 6)})
                                    : QPolygonF({QPointF(x0, 1), QPointF(x0, 11), QPointF(x0 + 6, 6)});
    p.drawPolygon(triangle);
    if (bar)
        p.drawRect(left ? QRectF(1, 1, 2, 10) : QRectF(9, 1, 2, 10));
    return QIcon(pm);
}

QToolButton *arrow(QWidget *parent, const QString &name, Arrow a)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setIcon(arrowIcon(a, parent->palette().color(QPalette::ButtonText)));
    b->setFocusPolicy(Qt::NoFocus); // the arrows of a data control take no focus
    b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    return b;
}
} // namespace

DataControl::DataControl(QWidget *parent) : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_first = arrow(this, u"first"_s, Arrow::First);
    m_previous = arrow(this, u"previous"_s, Arrow::Previous);
    m_next = arrow(this, u"next"_s, Arrow::Next);
    m_last = arrow(this, u"last"_s, Arrow::Last);
    m_caption = new QLabel(this);
    m_caption->setObjectName(u"caption"_s);
    m_caption->setFrameShape(QFrame::Panel);
    m_caption->setFrameShadow(QFrame::Sunken);
    m_caption->setContentsMargins(4, 0, 4, 0);
    row->addWidget(m_first);
    row->addWidget(m_previous);
    row->addWidget(m_caption, 1);
    row->addWidget(m_next);
    row->addWidget(m_last);
    connect(m_first, &QToolButton::clicked, this, &DataControl::moveFirst);
    connect(m_previous, &QToolButton::clicked, this, &DataControl::movePrevious);
    connect(m_next, &QToolButton::clicked, this, &DataControl::moveNext);
    connect(m_last, &QToolButton::clicked, this, &DataControl::moveLast);
}

DataControl::~DataControl()
{
    // Views let go of the recordset before it goes.
    Q_EMIT recordsetReplaced(nullptr);
}

void DataControl::setCaption(const QString &caption)
{
    m_caption->setText(caption);
}

QString DataControl::caption() const
{
    return m_caption->text();
}

void DataControl::refresh()
{
    try {
        // Opened anew, so a changed record source takes effect.
        Q_EMIT recordsetReplaced(nullptr);
        // Listeners have just been told to drop the old pointer; destroying the recordset before
        // that would leave them holding a dead one. With no open database the control stays
        // without a recordset.
        m_rs.reset();
        if (store::OpenDb)
            m_rs = store::Recordset::open(*store::OpenDb, m_source);
    } catch (const platform::RuntimeError &) {
        m_rs.reset(); // silenced, as the data control's error event answers "continue"
    }
    Q_EMIT recordsetReplaced(m_rs.get());
    reposition();
}

void DataControl::close()
{
    // The closed recordset object stays, so recordset() can return one that is not open; the code
    // that moves or reads rows tests isOpen() as well as null.
    if (m_rs)
        m_rs->close();
}

void DataControl::bind(forms::LineBox *box, const QString &field)
{
    m_bound.append({box, field});
}

void DataControl::bind(forms::MaskedBox *box, const QString &field)
{
    m_boundMasked.append({box, field});
}

void DataControl::storeBound()
{
    // The caller must have a recordset in place here. A box deleted since bind reads as null
    // through its QPointer and is passed over.
    for (const auto &[box, field] : m_bound)
        if (box)
            m_rs->setValue(field, box->text());
    for (const auto &[box, field] : m_boundMasked)
        if (box)
            m_rs->setValue(field, box->boxText());
}

void DataControl::fillBound()
{
    const bool onRow = m_rs && m_rs->isOpen() && !m_rs->eof() && !m_rs->bof() && m_rs->absolutePosition() >= 0;
    auto fill = [&](auto &bound) {
        for (const auto &[box, field] : bound) {
            if (!box)
                continue;
            QString text;
            if (onRow) {
                // A field that cannot be read shows as empty, and the try stands inside the loop
                // so that the other boxes are still filled.
                try {
                    text = m_rs->textOrEmpty(field);
                } catch (const platform::RuntimeError &) {
                }
            }
            box->setBoxText(text);
        }
    };
    fill(m_bound);
    fill(m_boundMasked);
}

void DataControl::reposition()
{
    fillBound();
    Q_EMIT repositioned();
}

template <class F>
void DataControl::arrowMove(F &&move)
{
    if (!m_rs || !m_rs->isOpen() || m_rs->recordCount() == 0)
        return;
    Q_EMIT aboutToMove();
    try {
        move(*m_rs);
    } catch (const platform::RuntimeError &) {
    }
    // Runs after a failed move too, so the boxes show whatever row the recordset is on.
    reposition();
}

void DataControl::moveFirst()
{
    arrowMove([](store::Recordset &rs) { rs.moveFirst(); });
}

void DataControl::movePrevious()
{
    arrowMove([](store::Recordset &rs) {
        rs.movePrevious();
        if (rs.bof())
            rs.moveFirst();
    });
}

void DataControl::moveNext()
{
    arrowMove([](store::Recordset &rs) {
        rs.moveNext();
        // On the last of three rows, moveNext steps past position 2 to the end and moveLast brings
        // it back to 2.
        if (rs.eof())
            rs.moveLast();
    });
}

void DataControl::moveLast()
{
    arrowMove([](store::Recordset &rs) { rs.moveLast(); });
}

} // namespace forms

namespace forms {

void DataControl::moveToPosition(int position)
{
    if (!m_rs || !m_rs->isOpen())
        return;
    try {
        store::moveToPosition(*m_rs, position);
    } catch (const platform::RuntimeError &) {
        // A failed move leaves boxes and listeners as they were. Unlike the arrows, this path does
        // not emit aboutToMove.
        return;
    }
    reposition();
}

} // namespace forms
