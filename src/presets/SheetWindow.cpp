/*
 * Keeps the 40 preset keys in two parallel arrays, the visible cell texts and the unseen PLU
 * texts, and moves both between screen and database. Each activation fills them through
 * displayText; a click on a cell then copies, clears or shows a key, depending on the option
 * chosen. Edits only touch the arrays and raise the changed flag until savePresetSheet writes all
 * the keys in one pass. Closing and printing both look at that flag first and offer to save. Cell
 * texts use LF on screen and CR LF in storage, so they go in and out through setCell and cellText.
 */
#include "presets/SheetWindow.h"

#include "forms/Activation.h"
#include "forms/DataControl.h"
#include "forms/DataGrid.h"
#include "forms/Desktop.h"
#include "forms/FormLayout.h"
#include "forms/FormWindow.h"
#include "forms/Guard.h"
#include "forms/Inputs.h"
#include "forms/MainWindowSink.h"
#include "forms/MessageBox.h"
#include "forms/StatusLine.h"
#include "platform/Cp949.h"
#include "presets/KeySheet.h"
#include "presets/KeysWindow.h"
#include "store/Database.h"
#include "store/NumberText.h"
#include "store/Recordset.h"
#include "store/fields/Item.h"
#include "store/fields/Preset.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace Qt::StringLiterals;
using forms::place;
using forms::twips;

namespace presets {

namespace item = store::item;
namespace preset = store::preset;

namespace {

const QList<store::Column> kGridColumns{
    {item::Pluno, u"호출 번호"_s},  {item::Itmn1, u"상품명 1단"_s},     {item::Itmn2, u"상품명 2단"_s},
    {item::Itmn3, u"상품명 3단"_s}, {item::Itmn4, u"상품명 4단"_s},     {item::Jupri, u"정금액"_s},
    {item::Jugkg, u"정중량"_s},     {item::Junsu, u"정액갯수"_s},       {item::Junfg, u"정액플래그"_s},
    {item::Itmco, u"상품코드"_s},   {item::Yuhfl, u"유효기간플래그"_s}, {item::Yuhsu, u"유효기간일수"_s},
    {item::Kang2, u"광고문2"_s},
};

// Positions in twips. The steps alternate between 765 and 750 across and between 825 and 840 down,
// so they are listed rather than computed. The last column ends at 5385 + 765 = 6150, left of the
// options at 6330, and the last row at 5730 + 825 = 6555, inside the window's 6600.
constexpr std::array<int, 8> kCellLefts{60, 825, 1575, 2340, 3105, 3855, 4620, 5385};
constexpr std::array<int, 5> kCellTops{2400, 3225, 4065, 4890, 5730};
constexpr int kCellWidth = 765, kCellHeight = 825;

// Key numbers as the sheet stores them: right-aligned with blanks in the key field's width.
QString keyNumberText(int n)
{
    return store::rightInField(QString::number(n), preset::Preno.size, store::Cut::Never);
}

// A stored text, or one blank for an empty one.
QString storedOrBlank(const QString &text)
{
    return platform::ansiLen(text) == 0 ? u" "_s : text;
}

} // namespace

// The controls must exist before the cells and before the load steps, which use the data controls
// and labels. The cells are not filled here: that waits for the first activation. If a refresh
// raises, displayText still copes, since it returns when there is no open recordset.
SheetWindow::SheetWindow(QWidget *parent) : MdiEditor(Counted::Yes, parent)
{
    setObjectName(u"frmSheet"_s);
    setWindowTitle(u"프리세트 키 입력"_s);
    setFixedSize(twips(8790), twips(6600));

    buildControls();
    buildCells();

    // Load: the flag, both queries, empty displays, show mode.
    setChanged(false);
    m_dtaItem->setRecordSource(store::selections::item());
    m_dtaSheet->setRecordSource(store::selections::preset());
    m_lblcPluno->clear();
    m_lblcItmn1->clear();
    m_optSeek->setChecked(true);
    forms::guarded([this] {
        m_dtaItem->refresh();
        m_dtaSheet->refresh();
    });

    forms::onActivated(this, [this] { forms::guarded([this] { displayText(); }); });
}

SheetWindow::~SheetWindow() = default;

void SheetWindow::buildControls()
{
    // One bold font serves the options, labels and buttons; the key cells get their own smaller
    // one.
    const QFont bold = forms::formFont(u"굴림"_s, 12, true);

    m_dtaItem = new forms::DataControl(this);
    m_dtaItem->setObjectName(u"dtaItem"_s);
    m_dtaItem->setCaption(u"아이템"_s);
    m_dtaItem->hide(); // outside the visible client area
    m_dtaSheet = new forms::DataControl(this);
    m_dtaSheet->setObjectName(u"dtaSheet"_s);
    m_dtaSheet->setCaption(u"프리세트"_s);
    m_dtaSheet->hide();

    m_dbgItem = new forms::DataGrid(kGridColumns, this);
    m_dbgItem->setObjectName(u"dbgItem"_s);
    place(m_dbgItem, 60, 30, 8655, 2325);
    m_dbgItem->setDataControl(m_dtaItem);

    m_chkItem = new QCheckBox(u"품명 순"_s, this);
    m_chkItem->setObjectName(u"chkItem"_s);
    m_chkItem->setFont(bold);
    place(m_chkItem, 6330, 2430, 2385, 285);

    auto option = [&](const QString &name, const QString &text, int top) {
        auto *o = new QRadioButton(text, this);
        o->setObjectName(name);
        o->setFont(bold);
        place(o, 6330, top, 2385, 345);
        return o;
    };
    m_optSeek = option(u"optSeek"_s, u"프리세트 조회"_s, 2730);
    m_optCopy = option(u"optCopy"_s, u"프리세트 복사"_s, 3060);
    m_optDel = option(u"optDel"_s, u"프리세트 삭제"_s, 3390);
    // A button group is exclusive by default, so exactly one mode stays checked, which mode()
    // relies on.
    m_modes = new QButtonGroup(this);
    m_modes->addButton(m_optSeek);
    m_modes->addButton(m_optCopy);
    m_modes->addButton(m_optDel);

    auto label = [&](const QString &name, const QString &text, int left, int top, int width, int height) {
        auto *l = new QLabel(text, this);
        l->setObjectName(name);
        l->setFont(bold);
        place(l, left, top, width, height);
        return l;
    };
    m_label1 = label(u"Label1"_s, u"호출 번호 : "_s, 6330, 3810, 1305, 255);
    m_lblcPluno = label(u"lblcPluno"_s, QString(), 7710, 3780, 1005, 315);
    m_lblcPluno->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_lblcPluno->setAlignment(Qt::AlignCenter);
    m_label2 = label(u"Label2"_s, u"상품명 1단 : "_s, 6360, 4110, 1575, 285);
    m_lblcItmn1 = label(u"lblcItmn1"_s, QString(), 6330, 4410, 2385, 855);
    m_lblcItmn1->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_lblcItmn1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_lblcItmn1->setWordWrap(true);

    auto button = [&](const QString &name, const QString &text, int left, int top, int width) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(name);
        b->setFont(bold);
        b->setAutoDefault(false);
        place(b, left, top, width, 405);
        return b;
    };
    m_command1 = button(u"Command1"_s, u"전체삭제"_s, 6330, 5730, 1245);
    m_cmdPrint = button(u"cmdPrint"_s, u"인쇄(&P)"_s, 7650, 5730, 1065);
    m_cmdSave = button(u"cmdSave"_s, u"저장(&S)"_s, 6330, 6150, 1245);
    m_cmdCancel = button(u"cmdCancel"_s, u"취소(&C)"_s, 7650, 6150, 1065);

    // Turns a member function into a slot that runs under guarded. The outer lambda copies the
    // member pointer because the slot outlives this function, while the inner one may refer to it.
    auto handle = [this](auto member) { return [this, member] { forms::guarded([&] { (this->*member)(); }); }; };
    // These use clicked, which Qt emits for the operator's clicks but not for setChecked. Code
    // that switches the mode itself must therefore call the mode's handler too, as gridClicked
    // does.
    connect(m_chkItem, &QCheckBox::clicked, this, handle(&SheetWindow::sortClicked));
    connect(m_optCopy, &QRadioButton::clicked, this, handle(&SheetWindow::copyModeClicked));
    connect(m_optDel, &QRadioButton::clicked, this, handle(&SheetWindow::deleteModeClicked));
    connect(m_dbgItem, &QAbstractItemView::pressed, this, handle(&SheetWindow::gridClicked));
    // The labels follow the grid's current item only in copy mode. In the other modes they show a
    // key's content, which a move in the grid must not overwrite.
    connect(m_dtaItem, &forms::DataControl::repositioned, this, [this] {
        if (mode() == Mode::Copy)
            forms::guarded([this] { showCurrentItem(); });
    });
    connect(m_command1, &QPushButton::clicked, this, handle(&SheetWindow::clearAllClicked));
    connect(m_cmdSave, &QPushButton::clicked, this, handle(&SheetWindow::saveClicked));
    connect(m_cmdCancel, &QPushButton::clicked, this, handle(&SheetWindow::cancelClicked));
    connect(m_cmdPrint, &QPushButton::clicked, this, handle(&SheetWindow::printClicked));
}

void SheetWindow::buildCells()
{
    const QFont cellFont = forms::formFont(u"돋움"_s, 9);
    for (int i = 0; i < PresetKeyCount; ++i) {
        auto *cell = new QPlainTextEdit(this);
        cell->setObjectName(u"txtSheet%1"_s.arg(i));
        cell->setFont(cellFont);
        // Tab moves on to the next control instead of entering a tab character, so eventFilter
        // does not count it as a change.
        cell->setTabChangesFocus(true);
        cell->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        cell->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        cell->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        cell->document()->setDocumentMargin(1);
        // Cell i belongs to key i + 1. The arrays are indexed without a check, so the column must
        // stay within 0 to 7 and the row within 0 to 4.
        place(cell, kCellLefts[size_t(keyColumn(i + 1))], kCellTops[size_t(keyRow(i + 1))], kCellWidth, kCellHeight);
        auto *guard = new forms::LengthGuard(cell);
        // The limit counts bytes, not characters: a Hangul syllable takes 2 in code page 949. A
        // line break also counts 2, because cellText turns the one LF into CR LF before storing.
        guard->setLimit(LabelTextBytes, forms::LimitUnit::Cp949Bytes);
        guard->setLineBreakLength(2);
        // Installed after the guard, so it sees every key before the guard takes it.
        cell->installEventFilter(this);
        // A text edit receives its keys itself but its mouse events through the viewport, so both
        // need the filter.
        cell->viewport()->installEventFilter(this);
        // Text changed by the operator in any other way (the context menu's paste) is a change too.
        connect(cell, &QPlainTextEdit::textChanged, this, [this] {
            if (!m_settingCells)
                setChanged(true);
        });
        m_txtSheet[size_t(i)] = cell;
    }
}

// Only watches: the base class's result is returned, so the cell still handles the key or click as
// usual. Keys and committed input mark the sheet as changed, and a left click is handed to
// cellClicked.
bool SheetWindow::eventFilter(QObject *watched, QEvent *event)
{
    for (int i = 0; i < PresetKeyCount; ++i) {
        QPlainTextEdit *cell = m_txtSheet[size_t(i)];
        if (watched == cell) {
            if (event->type() == QEvent::KeyPress) {
                // Any key but Tab and Backtab counts, even one that leaves the text as it was,
                // such as an arrow key.
                const int key = static_cast<QKeyEvent *>(event)->key();
                if (key != Qt::Key_Tab && key != Qt::Key_Backtab)
                    setChanged(true);
            } else if (event->type() == QEvent::InputMethod) {
                // Text still being composed arrives with an empty commit string and does not count
                // yet; this matters for Hangul, where a syllable is built over several events.
                if (!static_cast<QInputMethodEvent *>(event)->commitString().isEmpty())
                    setChanged(true);
            }
            break;
        }
        if (watched == cell->viewport()) {
            if (event->type() == QEvent::MouseButtonRelease) {
                auto *me = static_cast<QMouseEvent *>(event);
                // The viewport that got the press also gets the release, wherever the pointer is
                // by then. Testing the position lets the operator drag out of the cell to call the
                // click off.
                if (me->button() == Qt::LeftButton && cell->viewport()->rect().contains(me->position().toPoint()))
                    forms::guarded([this, i] { cellClicked(i); });
            }
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Seek is what remains when neither of the other two options is checked.
SheetWindow::Mode SheetWindow::mode() const
{
    if (m_optCopy->isChecked())
        return Mode::Copy;
    if (m_optDel->isChecked())
        return Mode::Delete;
    return Mode::Seek;
}

// The reverse of setCell: "A", LF, "B" on screen comes back as "A", CR, LF, "B", four bytes
// instead of three.
QString SheetWindow::cellText(int i) const
{
    QString text = m_txtSheet[size_t(i)]->toPlainText();
    text.replace(u"\n"_s, u"\r\n"_s);
    return text;
}

void SheetWindow::setCell(int i, const QString &stored)
{
    QString text = stored;
    text.replace(u"\r\n"_s, u"\n"_s);
    // setPlainText emits textChanged before it returns, and the flag keeps that handler from
    // marking a loaded text as a change. Callers that do change the sheet, such as cellClicked,
    // call setChanged themselves.
    m_settingCells = true;
    m_txtSheet[size_t(i)]->setPlainText(text); // shown whole, never cut
    m_settingCells = false;
}

// Looks each key up by its number, so the order of the records does not matter and a key without a
// record ends up empty. Cell text and PLU text are set together, so that no key keeps the PLU of
// an earlier load.
void SheetWindow::displayText()
{
    store::Recordset *rs = m_dtaSheet->recordset();
    if (!rs || !rs->isOpen() || rs->recordCount() == 0)
        return; // the cells keep what they hold
    for (int n = 1; n <= PresetKeyCount; ++n) {
        const size_t i = size_t(n - 1);
        rs->moveFirst();
        if (rs->findFirstByNumber(preset::Preno, n)) {
            setCell(int(i), rs->textOrEmpty(preset::Preit));
            m_txtPluno[i] = rs->textOrEmpty(preset::Predt);
        } else {
            setCell(int(i), QString());
            m_txtPluno[i].clear();
        }
    }
}

// Without a current item both labels are emptied; a cell click in copy mode then copies empty
// texts into the key.
void SheetWindow::showCurrentItem()
{
    store::Recordset *rs = m_dtaItem->recordset();
    if (!rs || !rs->isOpen() || rs->recordCount() == 0 || rs->eof() || rs->bof()) {
        m_lblcPluno->clear();
        m_lblcItmn1->clear();
        return;
    }
    m_lblcPluno->setText(rs->textOrEmpty(item::Pluno));
    m_lblcItmn1->setText(rs->textOrEmpty(item::Itmn1));
}

void SheetWindow::copyModeClicked()
{
    if (m_optCopy->isChecked())
        showCurrentItem();
}

// Empties the labels so that an item left over from copy mode is not taken for the key being
// cleared.
void SheetWindow::deleteModeClicked()
{
    if (m_optDel->isChecked()) {
        m_lblcPluno->clear();
        m_lblcItmn1->clear();
    }
}

// A press in the grid means the operator wants to copy. The handler is called directly because the
// pressed row may already be the current one, and then no move would fill the labels. In copy mode
// already, the repositioned signal does that work.
void SheetWindow::gridClicked()
{
    if (!m_optCopy->isChecked()) {
        m_optCopy->setChecked(true);
        copyModeClicked();
    }
}

// The new record source takes effect with the refresh, so it has to be set first.
void SheetWindow::sortClicked()
{
    m_dtaItem->setRecordSource(m_chkItem->isChecked() ? store::selections::itemByName() : store::selections::item());
    m_dtaItem->refresh();
}

void SheetWindow::cellClicked(int i)
{
    const size_t c = size_t(i);
    switch (mode()) {
    case Mode::Copy:
        // In copy mode the labels are the source, not the grid: the key gets exactly what they
        // show, the first name line as label text and the number as PLU.
        setCell(i, m_lblcItmn1->text());
        m_txtPluno[c] = m_lblcPluno->text();
        setChanged(true);
        break;
    case Mode::Delete:
        setCell(i, QString());
        m_txtPluno[c].clear();
        // Read back after the clearing, so both labels turn empty and confirm the deletion.
        m_lblcItmn1->setText(cellText(i));
        m_lblcPluno->setText(m_txtPluno[c]);
        setChanged(true);
        break;
    case Mode::Seek:
        m_lblcItmn1->setText(cellText(i));
        m_lblcPluno->setText(m_txtPluno[c]);
        break;
    }
}

// Changes only the screen; the stored keys stay until a save, and leaving without saving brings
// them back.
void SheetWindow::clearAllClicked()
{
    for (int i = 0; i < PresetKeyCount; ++i) {
        setCell(i, QString());
        m_txtPluno[size_t(i)].clear();
    }
    setChanged(true);
}

// Each key is committed on its own: if key 5 fails, keys 1 to 4 are already stored and keys 6 to
// 40 are not attempted. The error goes to the caller, which has to keep the changed flag set.
void SheetWindow::savePresetSheet()
{
    store::Recordset *rs = m_dtaSheet->recordset();
    if (!rs || !rs->isOpen())
        platform::raise(store::dberr::ObjectClosed);
    for (int n = 1; n <= PresetKeyCount; ++n) {
        const size_t i = size_t(n - 1);
        if (rs->recordCount() > 0) {
            // An existing record is edited and a missing one added, so repeated saves do not pile
            // up records for a key. An empty table skips the search and adds at once.
            rs->moveFirst();
            if (rs->findFirstByNumber(preset::Preno, n))
                rs->edit();
            else
                rs->addNew();
        } else {
            rs->addNew();
        }
        // The failed key is not left pending for the next save; the ones before it stay written.
        store::EditScope edit(*rs);
        rs->setValue(preset::Preno, keyNumberText(n));
        rs->setValue(preset::Pretp, u" 1"_s);
        // A cleared key keeps its record: its PLU and label text are written as one blank each
        // instead of the record being deleted.
        rs->setValue(preset::Predt, storedOrBlank(m_txtPluno[i]));
        rs->setValue(preset::Preit, storedOrBlank(cellText(int(i))));
        edit.commit();
    }
}

bool SheetWindow::saveWithMessage()
{
    try {
        savePresetSheet();
    } catch (const platform::RuntimeError &e) {
        forms::messageBox(platform::errorText(e), forms::scaleTitle());
        return false;
    }
    forms::messageBox(u"프리세트 키를 저장하였습니다."_s);
    // Reached only when all keys are written; after a failure the flag stays set, so closing asks
    // again.
    setChanged(false);
    return true;
}

bool SheetWindow::askSave()
{
    return forms::messageBox(u"자료가 변경되었습니다.\r\n저장할까요?"_s, QString(), forms::Buttons::YesNo)
           == forms::Answer::Yes;
}

void SheetWindow::saveClicked()
{
    saveWithMessage();
}

void SheetWindow::cancelClicked()
{
    // The order of the tests matters: no changes closes without a question, No closes and drops
    // the edits, Yes closes only if the save succeeds.
    if (changed() && askSave() && !saveWithMessage())
        return; // the failed save keeps the window open with its changes
    forms::closeWithFrame(this);
}

void SheetWindow::printClicked()
{
    if (changed()) {
        if (!askSave()) {
            forms::messageBox(u"저장이 취소되었기에 인쇄도 하지 않습니다."_s);
            return;
        }
        try {
            // Saves without the success message of saveWithMessage, since the print window follows
            // directly.
            savePresetSheet();
        } catch (const platform::RuntimeError &e) {
            forms::messageBox(platform::errorText(e), forms::scaleTitle());
            return;
        }
        setChanged(false);
        // Rereads the sheet's records after the save and before the print window is created.
        m_dtaSheet->refresh();
    }
    auto *keys = new KeysWindow;
    forms::mainWindow().addMdiChild(keys, forms::FrameKind::Fixed);
    // Wider than most frames: it stands at the top left, where the preset keys begin.
    if (QMdiSubWindow *sub = forms::mdiFrameOf(keys))
        sub->move(0, 0);
}

// Clears the status line and closes both data controls, so no recordset of this window stays open
// after it.
void SheetWindow::unload()
{
    forms::showStatus(QString(), false);
    m_dtaItem->close();
    m_dtaSheet->close();
}

} // namespace presets
