/*
 * Shows 64 switch texts in an 8 by 8 block of boxes and writes them back to one database record.
 * Activation opens the record and fills the boxes; typing sets the changed flag; save and exit
 * write the texts or drop them. A box that needs checking notes its number when it loses the
 * focus, and the check runs a little later, or at once when save or exit is called first. Each
 * check thus runs once, and nothing is written before it has passed.
 */
#include "romswitch/SwitchWindow.h"

#include "forms/Activation.h"
#include "forms/Desktop.h"
#include "forms/Focus.h"
#include "forms/FormLayout.h"
#include "forms/FormWindow.h"
#include "forms/Guard.h"
#include "forms/Inputs.h"
#include "forms/MessageBox.h"
#include "forms/StatusLine.h"
#include "link/XferBuf.h"
#include "store/DataFile.h"
#include "store/NumberText.h"
#include "store/Recordset.h"
#include "store/fields/Config.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QPushButton>

#include <utility>

using namespace Qt::StringLiterals;
using forms::captionPanel;
using forms::place;
using forms::twips;

namespace romswitch {

namespace {

// Gives 7 as "07" for the object names and captions; Cut::Never leaves longer numbers whole.
QString twoDigits(int n)
{
    return store::zeroFilled(QString::number(n), 2, store::Cut::Never);
}

// SW00 to SW03 take a hexadecimal value up to their bound; the others are not checked.
constexpr int kCheckedBoxes = 4;
// The upper bound is inclusive, and line is the sentence shown when a value exceeds it.
struct Range {
    int upper;
    const char16_t *line;
};
// Meant for boxes 0 to 3 only: any n other than 0 gets the bound 1. The bound for SW00 is
// hexadecimal 64, which is 100 in decimal.
Range rangeOf(int n)
{
    return n == 0 ? Range{0x64, u"입력 범위는 <00 - 64>입니다."} : Range{0x01, u"입력 범위는 <00 - 01>입니다."};
}

const QString kNotHex = u"입력하신 값이 헥사값이 아닙니다.\r\n헥사값으로만 입력가능합니다."_s;
QString outOfRange(int n)
{
    return u"입력하신 값이 입력 범위를 벗어났습니다.\r\n"_s + QString::fromUtf16(rangeOf(n).line)
           + u"\r\n물론 헥사값입니다."_s;
}
const QString kSaveQuestion = u"롬 스위치 데이터가 변경되었습니다.\r\n롬 스위치 데이터를 저장할까요?"_s;

// Runs a piece of database work; a failure shows its box (the work's edit scope has dropped
// a pending add or edit by then).
template <class F>
bool databaseWork(F &&f)
{
    // Only a RuntimeError becomes a box and false; other exceptions pass through to the caller.
    try {
        f();
        return true;
    } catch (const platform::RuntimeError &e) {
        forms::messageBox(platform::errorText(e), forms::scaleTitle());
        return false;
    }
}

} // namespace

SwitchWindow::SwitchWindow(QWidget *parent) : MdiEditor(Counted::Yes, parent)
{
    setObjectName(u"frmConfg"_s);
    setWindowTitle(u"롬 스위치"_s);
    setFont(forms::formFont(u"굴림"_s, 12));
    setFixedSize(twips(10680), twips(4155));

    // Box 13, for example, is in row 1 and column 5: its top is 90 + 420 = 510, its caption starts
    // at 120 + 6600 = 6720 and its field at 7470. The last row ends at 3030 + 345 = 3375, just
    // above the note at 3480.
    for (int n = 0; n < kBoxCount; ++n) {
        const int row = n / 8;
        const int column = n % 8;
        const int top = 90 + 420 * row;
        captionPanel(this, u"pnlSW"_s + twoDigits(n), u"SW"_s + twoDigits(n), 120 + 1320 * column, top, 735, 345);
        // The mask lets any printable ASCII character in, not just hexadecimal digits, which is
        // why check has to test the text.
        auto *box =
            new forms::MaskedBox(store::config::SwitchSize, forms::MaskClass::PrintableAsciiAndBlank, this);
        box->setObjectName(u"mskSW"_s + twoDigits(n));
        place(box, 870 + 1320 * column, top, 465, 345);
        m_boxes[std::size_t(n)] = box;
    }
    captionPanel(this, u"pnlNote"_s, u"모든 데이터는 헥사코드로 넣어야 합니다."_s, 120, 3480, 5805, 585);

    auto button = [this](const QString &name, const QString &text, int left) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        place(b, left, 3450, 2235, 615);
        forms::enterClicks(b);
        return b;
    };
    m_cmdSave = button(u"cmdSave"_s, u"저장"_s, 6030);
    m_cmdExit = button(u"cmdExit"_s, u"종료"_s, 8340);

    // Tab order: the boxes row by row, then 저장, then 종료.
    QWidget *previous = m_boxes[0];
    for (int n = 1; n < kBoxCount; ++n) {
        setTabOrder(previous, m_boxes[std::size_t(n)]);
        previous = m_boxes[std::size_t(n)];
    }
    setTabOrder(previous, m_cmdSave);
    setTabOrder(m_cmdSave, m_cmdExit);

    for (int n = 0; n < kBoxCount; ++n) {
        forms::MaskedBox *box = m_boxes[std::size_t(n)];
        forms::onKeyDown(box, [this, n](int key, Qt::KeyboardModifiers) { return keyDown(n, key); });
        // The context menu's paste changes the text without a key.
        connect(box, &QLineEdit::textEdited, this, [this] { setChanged(true); });
        if (n < kCheckedBoxes)
            forms::onLeft(box, [this, n] { boxLeft(n); });
    }

    connect(m_cmdSave, &QPushButton::clicked, this, [this] { forms::guarded([this] { save(); }); });
    connect(m_cmdExit, &QPushButton::clicked, this, [this] { forms::guarded([this] { exit(); }); });
    forms::onActivated(this, [this] { forms::guarded([this] { activated(); }); });
}

SwitchWindow::~SwitchWindow() = default;

void SwitchWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Moves the frame once; later shows leave it where the operator put it. The flag is set only
    // when a frame is found, so a show without one does not use up the move.
    if (!m_placed) {
        if (QMdiSubWindow *sub = forms::mdiFrameOf(this)) {
            m_placed = true;
            sub->move(twips(45), twips(330));
        }
    }
}

// Turns a missing recordset into a database error, so a save after a failed opening ends in an
// error box instead of using a null pointer.
store::Recordset &SwitchWindow::recordset()
{
    if (!m_configRecordset)
        platform::raise(store::dberr::ObjectClosed);
    return *m_configRecordset;
}

void SwitchWindow::activated()
{
    // Texts not yet saved give way to the stored ones; the changed flag keeps its state.
    m_pendingCheck = -1;
    // Dropped before the new opening, so that after a failure the pointer is null, the loading
    // below is skipped and the boxes keep their texts.
    m_configRecordset.reset();
    databaseWork([this] {
        if (!store::OpenDb)
            platform::raise(store::dberr::ObjectClosed);
        m_configRecordset = store::Recordset::open(*store::OpenDb, store::selections::config());
    });
    if (m_configRecordset) {
        store::Recordset &rs = *m_configRecordset;
        databaseWork([&] {
            // An empty table gets its row here, which lets save rely on a first record to edit.
            if (rs.recordCount() == 0) {
                rs.addNew();
                store::EditScope edit(rs);
                writeDefaultSwitches(rs);
                edit.commit();
            }
            rs.moveFirst();
            // All texts are read before the first box is changed, so a failed read cannot leave a
            // mixture of old and new texts.
            const SwitchTexts texts = loadSwitchFields(rs);
            for (int n = 0; n < kBoxCount; ++n)
                m_boxes[std::size_t(n)]->setBoxText(texts[std::size_t(n)]);
        });
    }
    focusBox(0);
}

void SwitchWindow::focusBox(int n)
{
    forms::MaskedBox *box = m_boxes[std::size_t(n)];
    // setFocus can make another box lose the focus before it returns; the flag tells boxLeft that
    // this was not the operator leaving it.
    m_movingFocus = true;
    box->setFocus(Qt::OtherFocusReason);
    m_movingFocus = false;
    box->setSelection(0, box->places());
}

// Enter acts like Tab: it moves on, and the leaving check follows from the lost focus.
bool SwitchWindow::keyDown(int n, int key)
{
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        forms::focusNextControl(m_boxes[std::size_t(n)]);
        return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return false; // focus navigation, no key of the box
    default:
        setChanged(true); // arrows and Shift alone too
        return false;
    }
}

void SwitchWindow::boxLeft(int n)
{
    if (m_movingFocus)
        return;
    // Only noted here. While the focus is still moving its new place is not settled, and the
    // queued step needs that to tell whether the operator stayed in this window.
    m_pendingCheck = n;
    forms::queueCheck(this, [this] {
        // Gone to another window of the program: no check now; coming back reloads the boxes,
        // and a click on a button here runs the check first.
        if (QWidget *now = QApplication::focusWidget(); !now || !isAncestorOf(now))
            return;
        forms::guarded([this] { runPendingCheck(); });
    });
}

bool SwitchWindow::runPendingCheck()
{
    // The number is taken out before the check runs, so whichever comes second, the queued step or
    // a button, finds -1 and passes.
    const int n = std::exchange(m_pendingCheck, -1);
    return n < 0 || check(n);
}

// The zero-filled text is put back first, so the box shows what will be stored. The hexadecimal
// test comes before the conversion. In SW00 "064" is 100 and passes, while "065" is 101 and is
// refused.
bool SwitchWindow::check(int n)
{
    forms::MaskedBox *box = m_boxes[std::size_t(n)];
    const QString text = store::zeroFilledToWidth(box->boxText());
    box->setBoxText(text);
    // The tests work on a copy, so whatever they do to it leaves the box's text alone.
    QString probe = text;
    if (!scalelink::isHexText(probe)) {
        refuse(n, kNotHex);
        return false;
    }
    if (forms::valueOrConversionError(scalelink::hexToInt(probe)) > rangeOf(n).upper) {
        refuse(n, outOfRange(n));
        return false;
    }
    return true;
}

// The default replaces the refused text only after the message is closed, so the operator can
// still see the entry while reading it. The focus then returns to the box with its text selected.
void SwitchWindow::refuse(int n, const QString &message)
{
    forms::messageBox(message, forms::scaleTitle(), forms::Buttons::Ok, forms::Icon::Critical);
    // The reset value is the one a new record gets.
    m_boxes[std::size_t(n)]->setBoxText(switchDefault(n));
    focusBox(n);
}

SwitchTexts SwitchWindow::boxTexts() const
{
    SwitchTexts texts;
    for (int n = 0; n < kBoxCount; ++n)
        texts[std::size_t(n)] = m_boxes[std::size_t(n)]->boxText();
    return texts;
}

// A refused check ends the save before the database is touched. Only the 64 fields with a box are
// written; the record's other 52 keep their values.
bool SwitchWindow::save()
{
    if (!runPendingCheck())
        return false;
    // A failed save keeps the boxes and the flag as they are.
    const bool saved = databaseWork([this] {
        store::Recordset &rs = recordset();
        rs.moveFirst();
        rs.edit();
        store::EditScope edit(rs);
        storeSwitchFields(rs, boxTexts());
        edit.commit();
    });
    if (saved)
        setChanged(false);
    return saved;
}

// No closes without storing, and Yes closes only after a successful save. The check comes first,
// so a refused text keeps the window open before any question is asked.
void SwitchWindow::exit()
{
    if (!runPendingCheck())
        return;
    if (changed()
        && forms::messageBox(kSaveQuestion, {}, forms::Buttons::YesNo, forms::Icon::Question)
               == forms::Answer::Yes
        && !save())
        return; // the window stays open with what could not be stored
    forms::closeWithFrame(this);
}

void SwitchWindow::unload()
{
    forms::guarded([this] {
        if (m_configRecordset)
            m_configRecordset->close();
    });
    // Outside the guarded block, so the recordset is released even when closing it fails.
    m_configRecordset.reset();
    forms::showStatus(QString(), false);
}

} // namespace romswitch
