/*
 * Holds the shared behaviour of the record forms: window and button set-up, status hints, message
 * boxes and button states. Forms hand a routine to runSteps() as a list of steps with an error
 * table; showErrorBox() picks the box for each failure, and its return value decides whether the
 * remaining steps run. numberInUse() and isBlankLine() are checks made before a record is stored.
 */
#include "editors/FormParts.h"

#include "forms/DataControl.h"
#include "forms/Desktop.h"
#include "forms/FormWindow.h"
#include "forms/MessageBox.h"
#include "forms/StatusLine.h"
#include "platform/RuntimeError.h"
#include "store/DataFile.h"
#include "store/Database.h"
#include "store/Recordset.h"
#include "store/TextHelpers.h"

#include <QEvent>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace editors {

void setUpFixedDialog(QWidget *window, const QString &name, const QString &caption, int width, int height,
                      forms::Placement placement)
{
    window->setObjectName(name);
    forms::setFixedFrame(window, caption, width, height, Qt::Dialog, placement);
    window->setFont(forms::formFont(u"굴림"_s, 12));
}

QPushButton *formButton(QWidget *parent, const QString &name, const QString &text, const QFont &font)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setFont(font);
    b->setAutoDefault(false);
    return b;
}

namespace {
// Parented to the control it watches, so it is deleted together with it. It only observes: events
// go on to the control as usual.
class StatusHint final : public QObject {
public:
    StatusHint(QWidget *control, QString text) : QObject(control), m_text(std::move(text))
    {
        // Without tracking, Qt sends move events only while a mouse button is held down.
        control->setMouseTracking(true);
        control->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseMove)
            forms::showStatus(m_text, false);
        return QObject::eventFilter(watched, event);
    }

private:
    QString m_text;
};
} // namespace

void statusHint(QWidget *control, const QString &text)
{
    new StatusHint(control, text);
}

bool confirmDelete()
{
    // Every answer other than Ok counts as a refusal.
    return forms::messageBox(u"정말 삭제하시겠습니까?"_s, forms::scaleTitle(), forms::Buttons::OkCancel)
        == forms::Answer::Ok;
}

// With a table holding rows 3200 and 0, error 3200 shows its row's text and returns 3200; error
// 3022 shows its own text under the tag of row 0 and returns 0.
int showErrorBox(const platform::RuntimeError &error, std::span<const ErrorBox> table)
{
    const ErrorBox *other = nullptr;
    for (const ErrorBox &row : table) {
        if (row.number == error.number()) {
            forms::messageBox(QString::fromUtf16(row.text), forms::scaleTitle(QStringView(row.tag)));
            return row.number;
        }
        // Only remembered, since a later row may still match the number.
        if (row.number == 0)
            other = &row;
    }
    const QString tag = other ? QString::fromUtf16(other->tag) : QString();
    forms::messageBox(platform::errorText(error), tag.isEmpty() ? forms::scaleTitle() : forms::scaleTitle(tag));
    return 0;
}

int runSteps(std::initializer_list<std::function<void()>> steps, std::span<const ErrorBox> table)
{
    for (const auto &step : steps) {
        try {
            step();
        } catch (const platform::RuntimeError &e) {
            // A result of 0 lets the loop go on, so a step must cope with an earlier one having
            // failed.
            if (const int ended = showErrorBox(e, table))
                return ended;
        }
    }
    return 0;
}

void RecordButtons::enableRecordButtons(bool enabled) const
{
    cmdEdit->setEnabled(enabled);
    cmdDelete->setEnabled(enabled);
    cmdPrint->setEnabled(enabled);
}

void RecordButtons::show(RecordState state, bool anyRecord) const
{
    const bool browse = state == RecordState::Browse;
    cmdNew->setText(state == RecordState::Adding ? u"저장(&S)"_s : u"신규(&N)"_s);
    cmdEdit->setText(state == RecordState::Editing ? u"저장(&S)"_s : u"수정(&U)"_s);
    // While editing, the edit button is the one that saves, so new is disabled; while adding it is
    // the reverse.
    cmdNew->setEnabled(state != RecordState::Editing);
    cmdEdit->setEnabled(state == RecordState::Editing || (browse && anyRecord));
    cmdCancel->setEnabled(!browse);
    cmdDelete->setEnabled(browse && anyRecord);
    cmdPrint->setEnabled(browse && anyRecord);
    data->setEnabled(browse);
    grid->setEnabled(browse);
}

bool numberInUse(const QString &table, const QString &field, double value)
{
    // Raised instead of returning false, so that a closed database is not mistaken for a free
    // number.
    if (!store::OpenDb)
        platform::raise(store::dberr::ObjectClosed);
    const auto rs = store::Recordset::open(*store::OpenDb, store::selections::table(table));
    return rs->findFirstByNumber(field, value);
}

// Empty text is blank because the loop never runs; a tab counts as text.
bool isBlankLine(const QString &text)
{
    for (QChar c : text)
        if (c != u' ' && c != QChar(0x3000))
            return false;
    return true;
}

} // namespace editors
