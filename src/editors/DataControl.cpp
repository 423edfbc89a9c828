/*
 * Walks an open recordset with four arrow buttons and keeps the bound boxes and listening views in
 * step with it. refresh() swaps the recordset, emitting recordsetReplaced with null before the old
 * one is destroyed and with the new pointer afterwards. Arrow clicks, refresh() and
 * moveToPosition() end in reposition(), which fills the boxes first and then emits repositioned,
 * so listeners find them up to date. storeBound() carries data the other way, from the boxes into
 * the recordset.
 */
#include "editors/DataControl.h"

#include "platform/Inputs.h"
#include "platform/RuntimeError.h"
#include "store/DataFile.h"
#include "store/RecordsetModel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace editors {

namespace {
QToolButton *arrow(QWidget *parent, const QString &name, QStyle::StandardPixmap icon)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setIcon(parent->style()->standardIcon(icon));
    b->setAutoRaise(false);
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
    m_first = arrow(this, u"first"_s, QStyle::SP_MediaSkipBackward);
    m_previous = arrow(this, u"previous"_s, QStyle::SP_MediaSeekBackward);
    m_next = arrow(this, u"next"_s, QStyle::SP_MediaSeekForward);
    m_last = arrow(this, u"last"_s, QStyle::SP_MediaSkipForward);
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

// With no open database, or when opening fails, m_rs stays null; both signals still go out, so the
// bound boxes are blanked instead of keeping old values.
void DataControl::refresh()
{
    try {
        // Opened anew, so a changed record source takes effect.
        Q_EMIT recordsetReplaced(nullptr);
        m_rs.reset();
        if (store::OpenDb)
            m_rs = store::Recordset::open(*store::OpenDb, m_source);
    } catch (const platform::RuntimeError &) {
        m_rs.reset(); // silenced, as the data control's error event answers "continue"
    }
    Q_EMIT recordsetReplaced(m_rs.get());
    reposition();
}

// The closed recordset object stays in m_rs and no signal is sent, so users of the pointer must
// test isOpen() as well as null.
void DataControl::close()
{
    if (m_rs)
        m_rs->close();
}

void DataControl::bind(platform::LineBox *box, const QString &field)
{
    m_bound.append({box, field});
}

void DataControl::bind(platform::MaskedBox *box, const QString &field)
{
    m_boundMasked.append({box, field});
}

// Needs a recordset that accepts values, after addNew() or edit(). It only sets the fields; the
// caller must still call update(), as ItemForm::storeRecord does right afterwards. Errors pass
// through to the caller.
void DataControl::storeBound()
{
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
                // A field that cannot be read leaves its own box empty, and the remaining boxes
                // are still filled.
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
    // Without a record there is nothing to move to, so neither aboutToMove nor repositioned is
    // sent.
    if (!m_rs || !m_rs->isOpen() || m_rs->recordCount() == 0)
        return;
    Q_EMIT aboutToMove();
    try {
        move(*m_rs);
    } catch (const platform::RuntimeError &) {
    }
    // Also runs after a failed move, so the boxes show whatever record is current then.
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
        // Stepping back from the first record lands before it; returning to the first keeps a
        // current record.
        if (rs.bof())
            rs.moveFirst();
    });
}

void DataControl::moveNext()
{
    arrowMove([](store::Recordset &rs) {
        rs.moveNext();
        if (rs.eof())
            rs.moveLast();
    });
}

void DataControl::moveLast()
{
    arrowMove([](store::Recordset &rs) { rs.moveLast(); });
}

} // namespace editors

namespace editors {

void DataControl::moveToPosition(int position)
{
    // Unlike an arrow move, this sends no aboutToMove, and a failed move returns without
    // repositioning.
    if (!m_rs || !m_rs->isOpen())
        return;
    try {
        // The qualified name picks the free function in store; unqualified, the name would find
        // this member.
        store::moveToPosition(*m_rs, position);
    } catch (const platform::RuntimeError &) {
        return;
    }
    reposition();
}

} // namespace editors
