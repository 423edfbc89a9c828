// The preset-key sheet inside the real main window, and the overlay sheet: its keys as a model,
// its captions from table Preset, its picture and its printing.
#include "ScriptedBoxes.h"
#include "TempDatabase.h"

#include "forms/Activation.h"
#include "forms/App.h"
#include "forms/DataControl.h"
#include "forms/Inputs.h"
#include "forms/Print.h"
#include "forms/WindowCount.h"
#include "link/SerialPort.h"
#include "platform/Paths.h"
#include "platform/Settings.h"
#include "presets/KeySheet.h"
#include "presets/KeysWindow.h"
#include "presets/SheetWindow.h"
#include "shell/DataFileDialog.h"
#include "shell/Editors.h"
#include "shell/MainWindow.h"
#include "store/DataFile.h"
#include "store/Database.h"
#include "store/Recordset.h"

#include <sqlite3.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QInputMethodEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace Qt::StringLiterals;
using presets::KeysWindow;
using presets::SheetWindow;

namespace {

// The expected box texts are compared whole, so a changed blank or full stop in the program fails
// the tests; the question keeps its CR LF between the two sentences.
const QString kSaved = u"프리세트 키를 저장하였습니다."_s;
const QString kAsk = u"자료가 변경되었습니다.\r\n저장할까요?"_s;
const QString kNotPrinted = u"저장이 취소되었기에 인쇄도 하지 않습니다."_s;
const QString kPrintCancelled = u"인쇄가 취소 되었습니다."_s;
// Questions and notices are expected under this title, while the box of a failed save is expected
// under the next one.
const QString kNoTitle = u"movan"_s;
const QString kScaleTitle = u"베르딘 전자저울"_s;

// One row of table Preset as raw text, padding included, so that " 7" and "07" stay different. The
// field order matters because the tests fill it by position.
struct PresetRow {
    QString cPreno, cPretp, cPredt, cPreit;
};

// Hands a widget finished text the way an input method does, without any key event. sendEvent
// delivers before it returns, so the caller can check the widget at once, and the event may live
// on the stack.
void commit(QWidget *w, const QString &text)
{
    QInputMethodEvent e;
    e.setCommitString(text);
    QApplication::sendEvent(w, &e);
}

} // namespace

// Each test runs between init and cleanup on its own temporary folder and new database. The main
// window is made by start(), directly or through openSheet(), so a test can first store rows or
// files. Boxes and the print dialog are replaced by m_boxes and m_printer, which lets a test run
// without a person answering.
class PresetsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    // The entry sheet
    void menuOpensTheSheetLaidOut();
    void assigningFromTheGridAndSavingIntoAnEmptyTable();
    void typedClearedAndClearedAll();
    void blankCellStoredAsBlank();
    void copyModeFollowsTheGrid();
    void inputMethodCommitIsAChange();
    void leadingZeroKeyRewritten();
    void failingSaveKeepsTheFlag();
    void cellLimitInBytes_data();
    void cellLimitInBytes();
    void longStoredTextShownWhole();
    void activationReloads();
    void emptyItemListCopiesNothing();
    void printAnsweredNoKeepsChanges();
    void cancelAsksAndCloseBoxDoesNot();
    void printAnsweredYesSavesThenPrints();

    // The overlay sheet
    void fixedKeysAsTheTableSays_data();
    void fixedKeysAsTheTableSays();
    void presetKeysInTheirBlock();
    void drawnWhereTheModelSays();
    void captionsByKeyNumber_data();
    void captionsByKeyNumber();
    void pictureSizesTheSheet();
    void cancelledDialogClosesUncounted();
    void failingPrinterReadsAsCancelled();
    void sheetPrintedToPdf();
    void programClosedWhileOverlayWaits();
    void closedRecordSetReadsOneText();

private:
    shell::MainWindow &start();
    SheetWindow *openSheet();
    void addItem(const QString &pluno, const QString &name);
    void addPreset(const PresetRow &row);
    QList<PresetRow> presetRows();
    QMdiSubWindow *subOf(QWidget *w) const;
    KeysWindow *findKeys() const;
    void clickCell(SheetWindow *sheet, int i);
    void clickGridRow(SheetWindow *sheet, int row);

    // Holds the database, program, settings and device folders, so it has to outlive the window
    // and the open database.
    std::unique_ptr<QTemporaryDir> m_tmp;
    std::unique_ptr<testsupport::ScriptedBoxes> m_boxes;
    // Null until start() runs; openSheet() and findKeys() test for that.
    std::unique_ptr<shell::MainWindow> m_window;
    QString m_dbPath;
    // Counts requests for the print dialog; requests for another print target are not counted.
    int m_dialogs = 0;
    std::function<std::unique_ptr<QPrinter>()> m_printer; // what the print dialog gives
};

void PresetsTest::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

// Runs before each test. The folders have to be set before start() builds the main window, so that
// the window starts with them and not with those of the machine.
void PresetsTest::init()
{
    m_tmp = std::make_unique<QTemporaryDir>();
    QVERIFY(m_tmp->isValid());
    QDir(m_tmp->path()).mkpath(u"program"_s);
    QDir(m_tmp->path()).mkpath(u"settings"_s);
    QDir(m_tmp->path()).mkpath(u"dev"_s);
    platform::setProgramFolder(m_tmp->filePath(u"program"_s));
    platform::setSettingsFolder(m_tmp->filePath(u"settings"_s));
    // The folder is empty, so the start does not depend on which serial ports the machine has.
    scalelink::setDeviceFolder(m_tmp->filePath(u"dev"_s));
    m_boxes = std::make_unique<testsupport::ScriptedBoxes>();
    // The window count and the activation record are global to the process, so what one test left
    // there would otherwise show up in the next.
    forms::OpenWindowCount = 0;
    forms::Activation::instance().reset();
    m_dialogs = 0;
    // By default the dialog gives no printer, which the program reads as a cancelled print. A test
    // that wants a printer replaces this function.
    m_printer = [] { return std::unique_ptr<QPrinter>(); };
    // The handler looks up m_printer at each call, so a test can set it after init. It captures
    // this, which is why cleanup takes it out again.
    forms::setPrinterHandler([this](forms::PrintTarget t) -> std::unique_ptr<QPrinter> {
        if (t != forms::PrintTarget::PrintDialog)
            return nullptr;
        ++m_dialogs;
        return m_printer();
    });
    m_dbPath = m_tmp->filePath(u"keys.mdb"_s);
    store::Database::create(m_dbPath);
}

// Tears down in the order of use: first the window with its sheets, then the port and the database
// they work on, and the folder that holds the files last.
void PresetsTest::cleanup()
{
    m_window.reset();
    scalelink::shutDownPort();
    store::closeDb();
    forms::setPrinterHandler({});
    m_boxes.reset();
    platform::setProgramFolder({});
    scalelink::setDeviceFolder({});
    // The program can make a folder below m_tmp the current one, and Windows refuses to remove a
    // current folder. Stepping out first lets the temporary folder be deleted.
    QDir::setCurrent(QDir::tempPath());
    m_tmp.reset();
}

// Builds and shows the main window, then opens this test's database. Tests that add rows before
// opening a sheet call this first, because addPreset and presetRows use the open database.
shell::MainWindow &PresetsTest::start()
{
    m_window = std::make_unique<shell::MainWindow>();
    m_window->show();
    // A warning and not QVERIFY, because that macro returns without a value and this function has
    // to return a window.
    if (!QTest::qWaitForWindowActive(m_window.get()))
        qWarning("main window not active");
    // The path goes in before the call, which takes no argument and works from this variable.
    store::DbPath = m_dbPath;
    shell::openDbAtPath();
    m_boxes->clear(); // the port's box of the start
    return *m_window;
}

// Opens the sheet through the menu, as a user does, and starts the program if the test has not.
// Gives null when no sheet is found.
SheetWindow *PresetsTest::openSheet()
{
    if (!m_window)
        start();
    m_window->menuAction(u"mnu_Input_Preset"_s)->trigger();
    auto *sheet = m_window->findChild<SheetWindow *>();
    // Activation reloads the stored keys. Waiting until it has happened keeps a late reload from
    // wiping what a test types next.
    if (sheet && !QTest::qWaitFor([sheet] { return forms::Activation::instance().current() == sheet; }))
        qWarning("the sheet was not activated");
    return sheet;
}

// Stores the number exactly as given, so the caller pads it to six characters, for example three
// blanks before 123. The padding is what makes text order equal number order.
void PresetsTest::addItem(const QString &pluno, const QString &name)
{
    store::Database &db = store::OpenDb ? *store::OpenDb : *store::Database::open(m_dbPath);
    auto rs = store::Recordset::openTable(db, u"Item"_s);
    rs->addNew();
    rs->setValue(u"cPluno"_s, pluno);
    rs->setValue(u"cItmn1"_s, name);
    rs->update();
}

// Writes the four texts unchanged, with no padding or range check, so tests can store keys that
// the sheet itself would spell differently, such as "07", or keys outside 1 to 40. Needs the open
// database.
void PresetsTest::addPreset(const PresetRow &row)
{
    auto rs = store::Recordset::openTable(*store::OpenDb, u"Preset"_s);
    rs->addNew();
    rs->setValue(u"cPreno"_s, row.cPreno);
    rs->setValue(u"cPretp"_s, row.cPretp);
    rs->setValue(u"cPredt"_s, row.cPredt);
    rs->setValue(u"cPreit"_s, row.cPreit);
    rs->update();
}

// Reads the stored rows afresh, so the result shows what was saved and not what the sheet
// displays. Tests take row n - 1 as key n, which works after a full save because a blank sorts
// before the digits: " 9" comes before "10".
QList<PresetRow> PresetsTest::presetRows()
{
    QList<PresetRow> rows;
    auto rs = store::Recordset::openTable(*store::OpenDb, u"Preset"_s);
    // The count is tested first, so an empty table gives an empty list without any move.
    for (; rs->recordCount() > 0 && !rs->eof(); rs->moveNext())
        rows.append({rs->textOrEmpty(u"cPreno"_s), rs->textOrEmpty(u"cPretp"_s), rs->textOrEmpty(u"cPredt"_s),
                     rs->textOrEmpty(u"cPreit"_s)});
    return rows;
}

// An MDI sub window is the direct parent of the widget it shows. Null when the widget is null or
// stands in no sub window.
QMdiSubWindow *PresetsTest::subOf(QWidget *w) const
{
    return w ? qobject_cast<QMdiSubWindow *>(w->parentWidget()) : nullptr;
}

// Finds the overlay for as long as the object exists, even when it is already closed. Tests
// therefore wait for null instead of checking once.
KeysWindow *PresetsTest::findKeys() const
{
    return m_window ? m_window->findChild<KeysWindow *>() : nullptr;
}

// A text edit takes its mouse events on the viewport, so the click has to go there and not to the
// edit itself. Index i is key i + 1.
void PresetsTest::clickCell(SheetWindow *sheet, int i)
{
    QWidget *vp = sheet->cell(i)->viewport();
    QTest::mouseClick(vp, Qt::LeftButton, {}, vp->rect().center());
}

// The row counts from 0 in the order the grid shows at the moment. visualRect answers in viewport
// coordinates, so the click goes to the viewport too.
void PresetsTest::clickGridRow(SheetWindow *sheet, int row)
{
    auto *grid = sheet->findChild<QTableView *>(u"dbgItem"_s);
    const QRect r = grid->visualRect(grid->model()->index(row, 0));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, r.center());
}

// --- the entry sheet ------------------------------------------------------------------

void PresetsTest::menuOpensTheSheetLaidOut()
{
    SheetWindow *sheet = openSheet();
    QVERIFY(sheet);
    QCOMPARE(forms::OpenWindowCount, 1);
    QCOMPARE(subOf(sheet)->windowTitle(), u"프리세트 키 입력"_s);
    // At 15 twips a pixel, 8790 / 15 = 586 and 6600 / 15 = 440.
    QCOMPARE(sheet->size(), QSize(586, 440)); // 8790 x 6600 twips
    QCOMPARE(sheet->mode(), SheetWindow::Mode::Seek);
    // Key k in row (k - 1) div 8 and column (k - 1) mod 8.
    QCOMPARE(sheet->cell(0)->geometry(), QRect(4, 160, 51, 55));
    QCOMPARE(sheet->cell(7)->pos(), QPoint(359, 160));
    // Index 32 is key 33, in row 32 div 8 = 4 and column 0. It stands 382 - 160 = 222 pixels below
    // the first row, or 55.5 a row, so adding up whole heights of 55 would miss it.
    QCOMPARE(sheet->cell(32)->pos(), QPoint(4, 382));
    QCOMPARE(sheet->cell(39)->pos(), QPoint(359, 382));
    auto *grid = sheet->findChild<QTableView *>(u"dbgItem"_s);
    QCOMPARE(grid->model()->columnCount(), 13);
    QCOMPARE(grid->model()->headerData(0, Qt::Horizontal).toString(), u"호출 번호"_s);
    QCOMPARE(grid->model()->headerData(12, Qt::Horizontal).toString(), u"광고문2"_s);
    // The tests reach the controls by object name, so renaming one in the sheet breaks the lookups
    // throughout this class.
    for (const char *name : {"Command1", "cmdPrint", "cmdSave", "cmdCancel"})
        QVERIFY2(sheet->findChild<QPushButton *>(QString::fromLatin1(name)), name);

    // A second choice of the menu only brings it forward.
    m_window->menuAction(u"mnu_Input_Preset"_s)->trigger();
    QCOMPARE(forms::OpenWindowCount, 1);
    QCOMPARE(m_window->findChildren<SheetWindow *>().size(), 1);
}

void PresetsTest::assigningFromTheGridAndSavingIntoAnEmptyTable()
{
    start();
    // The larger number is stored first, so the row clicked below also shows that the grid sorts
    // by number and not by order of entry.
    addItem(u"   123"_s, u"사과"_s);
    addItem(u"    45"_s, u"배"_s);
    SheetWindow *sheet = openSheet();
    clickGridRow(sheet, 1); // PLU 123 stands second by number
    QCOMPARE(sheet->mode(), SheetWindow::Mode::Copy);
    QCOMPARE(sheet->findChild<QLabel *>(u"lblcPluno"_s)->text(), u"   123"_s);
    QCOMPARE(sheet->findChild<QLabel *>(u"lblcItmn1"_s)->text(), u"사과"_s);
    // Picking an item only fills the two displays; the sheet counts as changed once the item is
    // put on a key.
    QVERIFY(!sheet->changed());
    clickCell(sheet, 0);
    QCOMPARE(sheet->cellText(0), u"사과"_s);
    QCOMPARE(sheet->pluText(0), u"   123"_s);
    QVERIFY(sheet->changed());

    // A mnemonic clicks the button as an animated click, a moment later.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier);
    QTRY_COMPARE(m_boxes->texts(), QStringList{kSaved});
    QCOMPARE(m_boxes->shown().at(0).title, kNoTitle);
    QVERIFY(!sheet->changed());

    const QList<PresetRow> rows = presetRows();
    // A save writes a row for each of the 40 keys, including the 39 that were left empty.
    QCOMPARE(rows.size(), 40);
    for (int n = 1; n <= 40; ++n) {
        const PresetRow &r = rows.at(n - 1);
        // Key numbers are stored two characters wide: 9 becomes " 9" and 10 stays "10".
        QCOMPARE(r.cPreno, n < 10 ? u" "_s + QString::number(n) : QString::number(n));
        QCOMPARE(r.cPretp, u" 1"_s);
        // An empty number or label is stored as a single blank, not as an empty text.
        QCOMPARE(r.cPredt, n == 1 ? u"   123"_s : u" "_s);
        QCOMPARE(r.cPreit, n == 1 ? u"사과"_s : u" "_s);
    }
}

void PresetsTest::typedClearedAndClearedAll()
{
    start();
    // Gives keys 1 to 3 the numbers 11 to 13, padded to six characters, and the labels 키1 to 키3.
    for (int n = 1; n <= 3; ++n)
        addPreset({u" "_s + QString::number(n), u" 1"_s, u"    1"_s + QString::number(n), u"키"_s + QString::number(n)});
    SheetWindow *sheet = openSheet();
    QCOMPARE(sheet->cellText(1), u"키2"_s);
    QCOMPARE(sheet->pluText(1), u"    12"_s);

    // Typing changes only the label; Enter is a line break, stored CR LF.
    QPlainTextEdit *c = sheet->cell(0);
    c->setFocus();
    // The caret goes to the end so that the typed letters follow the stored label.
    c->moveCursor(QTextCursor::End);
    QTest::keyClicks(c, u"AB"_s);
    QTest::keyClick(c, Qt::Key_Return);
    QTest::keyClicks(c, u"C"_s);
    QVERIFY(sheet->changed());
    QCOMPARE(sheet->cellText(0), u"키1AB\r\nC"_s);

    // Delete mode clears one key and shows the cleared key.
    sheet->findChild<QRadioButton *>(u"optDel"_s)->click();
    clickCell(sheet, 1);
    QCOMPARE(sheet->cellText(1), QString());
    QCOMPARE(sheet->pluText(1), QString());
    QCOMPARE(sheet->findChild<QLabel *>(u"lblcPluno"_s)->text(), QString());
    sheet->findChild<QPushButton *>(u"cmdSave"_s)->click();
    QList<PresetRow> rows = presetRows();
    // Three rows existed before; the save rewrote them and added the other 37.
    QCOMPARE(rows.size(), 40);
    QCOMPARE(rows.at(0).cPreit, u"키1AB\r\nC"_s);
    // The number survives although the label was edited, because the two are kept apart.
    QCOMPARE(rows.at(0).cPredt, u"    11"_s);
    QCOMPARE(rows.at(1).cPreit, u" "_s);
    QCOMPARE(rows.at(1).cPredt, u" "_s);
    QCOMPARE(rows.at(2).cPreit, u"키3"_s);

    // Show mode puts a key into the displays and changes nothing.
    sheet->findChild<QRadioButton *>(u"optSeek"_s)->click();
    // The save above cleared the flag, so the check that it is still clear afterwards tests this
    // click alone.
    clickCell(sheet, 2);
    QCOMPARE(sheet->findChild<QLabel *>(u"lblcItmn1"_s)->text(), u"키3"_s);
    QCOMPARE(sheet->findChild<QLabel *>(u"lblcPluno"_s)->text(), u"    13"_s);
    QVERIFY(!sheet->changed());

    // "전체삭제" asks nothing and stores nothing until a save.
    m_boxes->clear();
    sheet->findChild<QPushButton *>(u"Command1"_s)->click();
    QVERIFY(m_boxes->shown().empty());
    QVERIFY(sheet->changed());
    // The table is read between the clearing and the save to show that the stored label is still
    // there.
    QCOMPARE(presetRows().at(2).cPreit, u"키3"_s);
    sheet->findChild<QPushButton *>(u"cmdSave"_s)->click();
    rows = presetRows();
    QCOMPARE(rows.size(), 40);
    for (const PresetRow &r : rows) {
        QCOMPARE(r.cPredt, u" "_s);
        QCOMPARE(r.cPreit, u" "_s);
    }
}

void PresetsTest::blankCellStoredAsBlank()
{
    SheetWindow *sheet = openSheet();
    QPlainTextEdit *c = sheet->cell(5);
    c->setFocus();
    QTest::keyClick(c, Qt::Key_Space);
    sheet->findChild<QPushButton *>(u"cmdSave"_s)->click();
    const QList<PresetRow> rows = presetRows();
    QCOMPARE(rows.size(), 40);
    QCOMPARE(rows.at(5).cPreit, u" "_s);
    // Texts are written as they are, blanks included.
    QTest::keyClicks(c, u"  "_s);
    sheet->findChild<QPushButton *>(u"cmdSave"_s)->click();
    // Three blanks: the one typed before the first save and the two added after it. They are not
    // trimmed or folded into one.
    QCOMPARE(presetRows().at(5).cPreit, u"   "_s);
}

void PresetsTest::copyModeFollowsTheGrid()
{
    start();
    // Order by number and order by name differ on purpose. By number the rows are 1, 2, 3; by name
    // they are 2 (가), 3 (나), 1 (다).
    addItem(u"     1"_s, u"다"_s);
    addItem(u"     2"_s, u"가"_s);
    addItem(u"     3"_s, u"나"_s);
    SheetWindow *sheet = openSheet();
    auto *pluno = sheet->findChild<QLabel *>(u"lblcPluno"_s);
    auto *grid = sheet->findChild<QTableView *>(u"dbgItem"_s);
    // In show mode a move of the grid changes no display.
    grid->setFocus();
    // The current row moves from PLU 1 to PLU 2 while the displays stay empty. Copy mode then has
    // to pick up 2, not the first row.
    QTest::keyClick(grid, Qt::Key_Down);
    QCOMPARE(pluno->text(), QString());
    // "프리세트 복사": the current item, and every move after.
    sheet->findChild<QRadioButton *>(u"optCopy"_s)->click();
    QCOMPARE(pluno->text(), u"     2"_s);
    QTest::keyClick(grid, Qt::Key_Down);
    QCOMPARE(pluno->text(), u"     3"_s);
    // "품명 순": the list by name, its first row current.
    sheet->findChild<QCheckBox *>(u"chkItem"_s)->click();
    // The display held 3 before the click, so 2 shows that sorting moved to the first row of the
    // new order instead of staying on the old item.
    QCOMPARE(pluno->text(), u"     2"_s);
    QCOMPARE(sheet->findChild<QLabel *>(u"lblcItmn1"_s)->text(), u"가"_s);
    // The third row by name is PLU 1, whose name stands in column 1.
    QCOMPARE(grid->model()->index(2, 1).data().toString(), u"다"_s);
    sheet->findChild<QCheckBox *>(u"chkItem"_s)->click();
    QCOMPARE(pluno->text(), u"     1"_s);
    // Delete mode empties the displays; the grid's moves then change nothing.
    sheet->findChild<QRadioButton *>(u"optDel"_s)->click();
    QCOMPARE(pluno->text(), QString());
    QTest::keyClick(grid, Qt::Key_Down);
    QCOMPARE(pluno->text(), QString());
    QVERIFY(!sheet->changed());
}

void PresetsTest::inputMethodCommitIsAChange()
{
    SheetWindow *sheet = openSheet();
    QVERIFY(!sheet->changed());
    // A composed syllable comes without a key press, so a change flag raised from key presses
    // alone would miss it.
    commit(sheet->cell(9), u"한"_s);
    QCOMPARE(sheet->cellText(9), u"한"_s);
    QVERIFY(sheet->changed());
}

void PresetsTest::leadingZeroKeyRewritten()
{
    start();
    addPreset({u"07"_s, u"01"_s, u"   777"_s, u"일곱"_s});
    SheetWindow *sheet = openSheet();
    // "07" is read as the number 7 and so lands on index 6.
    QCOMPARE(sheet->cellText(6), u"일곱"_s);
    QCOMPARE(sheet->pluText(6), u"   777"_s);
    sheet->findChild<QPushButton *>(u"cmdSave"_s)->click();
    const QList<PresetRow> rows = presetRows();
    // Exactly 40 rows means that the old "07" row was replaced; leaving it and adding " 7" would
    // give 41.
    QCOMPARE(rows.size(), 40);
    int sevens = 0;
    for (const PresetRow &r : rows) {
        // Accepts each spelling of seven, so a leftover row in the old form is counted as well.
        if (r.cPreno.trimmed() == u"7"_s || r.cPreno == u"07"_s) {
            ++sevens;
            QCOMPARE(r.cPreno, u" 7"_s);
            QCOMPARE(r.cPretp, u" 1"_s);
            QCOMPARE(r.cPredt, u"   777"_s);
            QCOMPARE(r.cPreit, u"일곱"_s);
        }
    }
    QCOMPARE(sevens, 1);
}

void PresetsTest::failingSaveKeepsTheFlag()
{
    // Key 7 stored as "07"; a " 7" arrives once the sheet has read its keys (another writer),
    // so rewriting "07" as " 7" meets the unique key.
    start();
    addPreset({u"07"_s, u" 1"_s, u" "_s, u"일곱"_s});
    SheetWindow *sheet = openSheet();
    // Added after openSheet() has waited for activation, so the sheet does not know this row when
    // it saves.
    addPreset({u" 7"_s, u" 1"_s, u" "_s, u"칠"_s});
    QTest::keyClicks(sheet->cell(0), u"A"_s);
    QVERIFY(sheet->changed());

    sheet->findChild<QPushButton *>(u"cmdSave"_s)->click();
    // QCOMPARE wants the same type on both sides, and size() of this container gives size_t.
    QCOMPARE(m_boxes->shown().size(), size_t(1));
    QVERIFY2(m_boxes->shown().at(0).text.endsWith(u"(3022) 에러입니다."_s), qPrintable(m_boxes->shown().at(0).text));
    QCOMPARE(m_boxes->shown().at(0).title, kScaleTitle);
    QVERIFY(sheet->changed());
    // The keys before the failing one stay written.
    const QList<PresetRow> rows = presetRows();
    // The two rows stored by the test, plus keys 1 to 6, which the save wrote before key 7 failed.
    // A save is therefore not undone as a whole.
    QCOMPARE(rows.size(), 2 + 6);

    // Cancel with Yes: the same failure, and the window stays open.
    m_boxes->clear();
    // The answer has to be given before the click, because the question is asked and answered
    // while the click is being handled.
    m_boxes->answer(forms::Answer::Yes);
    sheet->findChild<QPushButton *>(u"cmdCancel"_s)->click();
    QCOMPARE(m_boxes->shown().size(), size_t(2));
    QCOMPARE(m_boxes->shown().at(0).text, kAsk);
    QVERIFY(m_boxes->shown().at(1).text.endsWith(u"(3022) 에러입니다."_s));
    QVERIFY(m_window->findChild<SheetWindow *>());
    QCOMPARE(forms::OpenWindowCount, 1);

    // Print with Yes: the same failure, and no overlay.
    m_boxes->clear();
    m_boxes->answer(forms::Answer::Yes);
    sheet->findChild<QPushButton *>(u"cmdPrint"_s)->click();
    QCOMPARE(m_boxes->shown().size(), size_t(2));
    // The print goes no further when its save fails, so the paper cannot show keys that are not
    // stored.
    QVERIFY(!findKeys());
    QVERIFY(sheet->changed());
}

// The limit is 104 bytes, with a Hangul syllable counting 2 and an ASCII letter 1. The columns are
// the text already in the cell, the text put in, and what has to stand there afterwards.
void PresetsTest::cellLimitInBytes_data()
{
    QTest::addColumn<QString>("kept");
    QTest::addColumn<QString>("inserted");
    QTest::addColumn<QString>("result");
    const QString s52 = QString(52, u'가');
    // 52 * 2 = 104, exactly the limit.
    QTest::newRow("52 syllables") << QString() << s52 << s52;
    QTest::newRow("the 53rd refused") << s52 << u"가"_s << s52;
    // 51 * 2 + 2 = 104, so even a one-byte letter no longer fits.
    QTest::newRow("a 105th byte refused") << QString(51, u'가') + u"AB"_s << u"C"_s << QString(51, u'가') + u"AB"_s;
    // After the A, 51 syllables make 1 + 102 = 103 bytes. One more would make 105, so the last
    // byte stays unused and no syllable is split.
    QTest::newRow("a pasted 60 cut between characters") << u"A"_s << QString(60, u'가') << u"A"_s + QString(51, u'가');
    // 102 + 2 = 104 still fits. The break counts as the CR LF it is stored as, though the edit
    // holds it as one character.
    QTest::newRow("a line break counts 2") << QString(51, u'가') << u"\n"_s << QString(51, u'가') + u"\n"_s;
    // 102 + 1 + 2 = 105, so the break is refused although one byte is free.
    QTest::newRow("no line break at 103") << QString(51, u'가') + u"A"_s << u"\n"_s << QString(51, u'가') + u"A"_s;
}

void PresetsTest::cellLimitInBytes()
{
    QFETCH(QString, kept);
    QFETCH(QString, inserted);
    QFETCH(QString, result);
    SheetWindow *sheet = openSheet();
    QPlainTextEdit *c = sheet->cell(3);
    c->setPlainText(kept);
    c->moveCursor(QTextCursor::End);
    c->setFocus();
    // Each way in: an input-method commit, a key (Enter for a line break) and a paste.
    if (inserted == u"\n"_s)
        QTest::keyClick(c, Qt::Key_Return);
    else
        commit(c, inserted);
    // The lengths are compared first because a wrong count is easier to read in a failure than two
    // long rows of the same syllable.
    QCOMPARE(c->toPlainText().size(), result.size());
    QCOMPARE(c->toPlainText(), result);

    // Back to the starting text, so that the paste meets the same free space as the commit or key
    // did.
    c->setPlainText(kept);
    c->moveCursor(QTextCursor::End);
    QApplication::clipboard()->setText(inserted);
    QTest::keySequence(c, QKeySequence::Paste);
    QCOMPARE(c->toPlainText().size(), result.size());
    QCOMPARE(c->toPlainText(), result);
    // Deleting always works.
    QTest::keyClick(c, Qt::Key_Backspace);
    // A line break is a single character in the edit, so one Backspace takes one character off in
    // each data row.
    QCOMPARE(c->toPlainText(), result.chopped(1));
}

void PresetsTest::longStoredTextShownWhole()
{
    // Another tool wrote 120 bytes where the sheet writes at most 104.
    start();
    const QString longText = QString(60, u'나');
    sqlite3_stmt *st = nullptr;
    // Inserted through SQLite directly, because the program's own save refuses a text of this
    // length, as the end of this test shows.
    QCOMPARE(sqlite3_prepare_v2(store::OpenDb->handle(),
                                "INSERT INTO Preset (cPreno, cPretp, cPredt, cPreit) VALUES (' 2', ' 1', ' ', ?)", -1,
                                &st, nullptr),
             SQLITE_OK);
    const QByteArray utf8 = longText.toUtf8();
    // Parameters count from 1. SQLITE_TRANSIENT makes SQLite take its own copy of the bytes.
    sqlite3_bind_text(st, 1, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    // For an INSERT, SQLITE_DONE means that the row has been written.
    QCOMPARE(sqlite3_step(st), SQLITE_DONE);
    // A statement left open would keep the database connection from closing in cleanup.
    sqlite3_finalize(st);
    SheetWindow *sheet = openSheet();
    QCOMPARE(sheet->cellText(1).size(), longText.size());
    QCOMPARE(sheet->cellText(1), longText); // shown whole, never cut
    QPlainTextEdit *c = sheet->cell(1);
    c->setFocus();
    c->moveCursor(QTextCursor::End);
    commit(c, u"더"_s);
    QCOMPARE(sheet->cellText(1), longText); // nothing more goes in
    // Saving it is the database's refusal, in its box; nothing is cut and the program goes on.
    sheet->findChild<QPushButton *>(u"cmdSave"_s)->click();
    QCOMPARE(m_boxes->shown().size(), size_t(1));
    QVERIFY2(m_boxes->shown().at(0).text.endsWith(u"(3163) 에러입니다."_s), qPrintable(m_boxes->shown().at(0).text));
    QVERIFY(sheet->changed());
    QTest::keyClick(c, Qt::Key_Backspace);
    // Deleting works even while the text is still over the limit: 59 syllables are 118 bytes.
    QCOMPARE(sheet->cellText(1), longText.chopped(1));
}

void PresetsTest::activationReloads()
{
    start();
    addPreset({u" 1"_s, u" 1"_s, u"     9"_s, u"저장"_s});
    SheetWindow *sheet = openSheet();
    QCOMPARE(sheet->cellText(0), u"저장"_s);
    QPlainTextEdit *c = sheet->cell(0);
    c->setFocus();
    c->moveCursor(QTextCursor::End);
    QTest::keyClicks(c, u"X"_s);
    QCOMPARE(sheet->cellText(0), u"저장X"_s);

    // A window the program does not watch (a box) comes and goes: the text stays.
    {
        // A top-level window of its own, so the main window really loses and regains activation
        // without another MDI child being chosen.
        QDialog box(m_window.get());
        box.show();
        box.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&box));
    }
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    // Gives an unwanted reload time to happen; checked at once, the text could still be right by
    // luck.
    QTest::qWait(50);
    QCOMPARE(sheet->cellText(0), u"저장X"_s);

    // Another child and back: the stored text again; the flag keeps its state.
    auto *other = new QWidget;
    other->resize(100, 50);
    m_window->addMdiChild(other, forms::FrameKind::Fixed);
    m_window->mdiArea()->setActiveSubWindow(subOf(other));
    // The switch back has to wait until the other child is recorded as current, otherwise the
    // sheet would not count as newly activated.
    QTRY_VERIFY(forms::Activation::instance().current() == other);
    m_window->mdiArea()->setActiveSubWindow(subOf(sheet));
    QTRY_COMPARE(sheet->cellText(0), u"저장"_s);
    QVERIFY(sheet->changed());
    subOf(other)->close();
}

void PresetsTest::emptyItemListCopiesNothing()
{
    start();
    addPreset({u" 1"_s, u" 1"_s, u"     9"_s, u"저장"_s});
    SheetWindow *sheet = openSheet();
    sheet->findChild<QRadioButton *>(u"optCopy"_s)->click();
    // Copy mode with no current item leaves both displays empty instead of failing.
    QCOMPARE(sheet->findChild<QLabel *>(u"lblcPluno"_s)->text(), QString());
    QCOMPARE(sheet->findChild<QLabel *>(u"lblcItmn1"_s)->text(), QString());
    // The click copies the empty displays onto the key, which wipes its stored label and number
    // from the sheet and counts as a change like any other.
    clickCell(sheet, 0);
    QCOMPARE(sheet->cellText(0), QString());
    QCOMPARE(sheet->pluText(0), QString());
    QVERIFY(sheet->changed());
}

void PresetsTest::printAnsweredNoKeepsChanges()
{
    start();
    addPreset({u" 1"_s, u" 1"_s, u" "_s, u"저장"_s});
    SheetWindow *sheet = openSheet();
    QTest::keyClicks(sheet->cell(0), u"Z"_s);
    // Read back instead of written out, because the caret was not placed first and the Z may stand
    // on either side of the stored label.
    const QString typed = sheet->cellText(0);
    m_boxes->answer(forms::Answer::No);
    sheet->findChild<QPushButton *>(u"cmdPrint"_s)->click();
    QCOMPARE(m_boxes->texts(), (QStringList{kAsk, kNotPrinted}));
    QCOMPARE(m_boxes->shown().at(0).buttons, forms::Buttons::YesNo);
    QCOMPARE(m_boxes->shown().at(0).title, kNoTitle);
    QCOMPARE(m_boxes->shown().at(1).title, kNoTitle);
    // Leaves time for an overlay opened by mistake to appear and ask for a printer before the next
    // two checks.
    QTest::qWait(50);
    QVERIFY(!findKeys());
    QCOMPARE(m_dialogs, 0);
    QVERIFY(sheet->changed());
    QCOMPARE(sheet->cellText(0), typed);
    // Still the one row stored above; a save would have made 40.
    QCOMPARE(presetRows().size(), 1);
}

void PresetsTest::cancelAsksAndCloseBoxDoesNot()
{
    start();
    SheetWindow *sheet = openSheet();
    QTest::keyClicks(sheet->cell(0), u"Q"_s);
    // The close box: nothing asked, nothing stored, counted out, "준비".
    m_window->setPanelText(1, u"바쁨"_s);
    subOf(sheet)->close();
    QVERIFY(m_boxes->shown().empty());
    QCOMPARE(presetRows().size(), 0);
    QCOMPARE(forms::OpenWindowCount, 0);
    QCOMPARE(m_window->panelText(1), u"준비"_s);
    // The count drops at once, but the sheet object goes later, from the event loop. Waiting keeps
    // openSheet() from finding the old sheet.
    QTRY_VERIFY(!m_window->findChild<SheetWindow *>());

    // Cancel with changes: the question; Yes saves with its message and closes.
    sheet = openSheet();
    QTest::keyClicks(sheet->cell(0), u"Q"_s);
    m_boxes->answer(forms::Answer::Yes);
    sheet->findChild<QPushButton *>(u"cmdCancel"_s)->click();
    QCOMPARE(m_boxes->texts(), (QStringList{kAsk, kSaved}));
    QCOMPARE(presetRows().size(), 40);
    // A single Q: the one typed before the close box was used has not been stored.
    QCOMPARE(presetRows().at(0).cPreit, u"Q"_s);
    QCOMPARE(forms::OpenWindowCount, 0);

    // Without changes Cancel asks nothing.
    m_boxes->clear();
    sheet = openSheet();
    sheet->findChild<QPushButton *>(u"cmdCancel"_s)->click();
    QVERIFY(m_boxes->shown().empty());
    QCOMPARE(forms::OpenWindowCount, 0);
}

void PresetsTest::printAnsweredYesSavesThenPrints()
{
    start();
    SheetWindow *sheet = openSheet();
    QTest::keyClicks(sheet->cell(4), u"K5"_s);
    m_boxes->answer(forms::Answer::Yes);
    sheet->findChild<QPushButton *>(u"cmdPrint"_s)->click();
    // Saved without the save message, the flag clear, the overlay open with the saved keys.
    QCOMPARE(m_boxes->texts(), QStringList{kAsk});
    QVERIFY(!sheet->changed());
    QCOMPARE(presetRows().size(), 40);
    KeysWindow *keys = findKeys();
    QVERIFY(keys);
    QCOMPARE(keys->sheet().pset[4].label.text, u"K5"_s);
    QCOMPARE(subOf(keys)->pos(), QPoint(0, 0));
    // The overlay is open as well, but only the sheet is counted.
    QCOMPARE(forms::OpenWindowCount, 1);
    // It closes itself, asks for a printer (cancelled here) and the sheet is active again.
    QTRY_COMPARE(m_dialogs, 1);
    QTRY_VERIFY(!findKeys());
    QCOMPARE(m_boxes->texts(), (QStringList{kAsk, kPrintCancelled}));
    QCOMPARE(forms::OpenWindowCount, 1);
    QTRY_VERIFY(forms::Activation::instance().current() == sheet);
    // Becoming active again reloads the sheet, and the label is still there because it was saved
    // before the print.
    QCOMPARE(sheet->cellText(4), u"K5"_s);

    // Without changes the overlay comes at once.
    m_boxes->clear();
    sheet->findChild<QPushButton *>(u"cmdPrint"_s)->click();
    QVERIFY(m_boxes->shown().empty());
    QVERIFY(findKeys());
    // Waits for the second dialog so that the overlay's timer runs out inside this test and not
    // during cleanup.
    QTRY_COMPARE(m_dialogs, 2);
}

// --- the overlay sheet ----------------------------------------------------------------

void PresetsTest::fixedKeysAsTheTableSays_data()
{
    QTest::addColumn<QString>("group");
    QTest::addColumn<int>("index");
    QTest::addColumn<QRectF>("shape");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("fontSize");
    QTest::addColumn<QRectF>("label"); // left + dx, top + dy, width - dx, height

    const QColor green(128, 255, 128), white(255, 255, 255), red(255, 128, 128), cyan(128, 255, 255),
        yellow(255, 255, 0);
    // Builds the label from the shape: Hkey1 at 9100, 1093 with dx 40 and dy 260 gives a label at
    // 9140, 1353 that is 1020 - 40 = 980 wide. The right edges stay together, while the height is
    // kept, so the label reaches below its shape by dy.
    auto row = [&](const char *name, const char *group, int index, qreal l, qreal t, qreal w, qreal h, QColor c,
                   const QString &caption, int size, qreal dx, qreal dy) {
        QTest::newRow(name) << QString::fromLatin1(group) << index << QRectF(l, t, w, h) << c << caption << size
                            << QRectF(l + dx, t + dy, w - dx, h);
    };
    row("Hkey0", "H", 0, 9100, 130, 1020, 907, green, u" 자동 ------- 수동 "_s, 14, 0, 20);
    row("Hkey1", "H", 1, 9100, 1093, 1020, 907, green, u"정액"_s, 18, 40, 260);
    row("Hkey2", "H", 2, 9100, 2056, 1020, 907, green, u"원산지"_s, 14, 40, 280);
    row("Hkey3", "H", 3, 9100, 3019, 1020, 907, green, u"유효일"_s, 14, 40, 280);
    row("Hkey4", "H", 4, 9100, 3982, 1020, 907, green, u"가공일"_s, 14, 40, 280);
    // The index runs down the columns: 0 to 4 in the first, 5 to 9 in the second, and so on.
    // Columns are 1020 twips apart and rows 963.
    row("ConKey0", "C", 0, 10186, 130, 964, 907, green, u"X"_s, 36, 0, 110);
    row("ConKey1", "C", 1, 10186, 1093, 964, 907, white, u"7"_s, 28, 0, 160);
    row("ConKey2", "C", 2, 10186, 2056, 964, 907, white, u"4"_s, 28, 0, 160);
    row("ConKey3", "C", 3, 10186, 3019, 964, 907, white, u"1"_s, 28, 0, 160);
    row("ConKey4", "C", 4, 10186, 3982, 964, 907, white, u"0"_s, 28, 0, 160);
    row("ConKey5", "C", 5, 11206, 130, 964, 907, green, u"※"_s, 36, 0, 110);
    row("ConKey6", "C", 6, 11206, 1093, 964, 907, white, u"8"_s, 28, 0, 160);
    row("ConKey7", "C", 7, 11206, 2056, 964, 907, white, u"5"_s, 28, 0, 160);
    row("ConKey8", "C", 8, 11206, 3019, 964, 907, white, u"2"_s, 28, 0, 160);
    row("ConKey9", "C", 9, 11206, 3982, 964, 907, red, u"소거"_s, 18, 40, 260);
    row("ConKey10", "C", 10, 12226, 130, 964, 907, cyan, u"용기"_s, 18, 40, 260);
    row("ConKey11", "C", 11, 12226, 1093, 964, 907, white, u"9"_s, 28, 0, 160);
    row("ConKey12", "C", 12, 12226, 2056, 964, 907, white, u"6"_s, 28, 0, 160);
    row("ConKey13", "C", 13, 12226, 3019, 964, 907, white, u"3"_s, 28, 0, 160);
    row("ConKey14", "C", 14, 12226, 3982, 964, 907, yellow, u"송지"_s, 18, 40, 260);
    row("ConKey15", "C", 15, 13246, 130, 964, 907, cyan, u"영점"_s, 18, 40, 260);
    // The last two keys of this group span two rows, which is why their height is 1871 and not
    // 907.
    row("ConKey16", "C", 16, 13246, 1093, 964, 1871, yellow, u"호출     ●"_s, 20, 0, 260);
    row("ConKey17", "C", 17, 13246, 3019, 964, 1871, yellow, u"인쇄     ●"_s, 20, 0, 260);
    row("Reset", "R", 0, 14427, 130, 964, 907, red, u"리세트"_s, 14, 10, 280);
}

void PresetsTest::fixedKeysAsTheTableSays()
{
    QFETCH(QString, group);
    QFETCH(int, index);
    QFETCH(QRectF, shape);
    QFETCH(QColor, colour);
    QFETCH(QString, caption);
    QFETCH(int, fontSize);
    QFETCH(QRectF, label);
    // Built without preset captions, since the fixed keys do not take theirs from the table.
    const presets::KeySheet sheet = presets::buildKeySheet(presets::loadBackground(QString()), {});
    // A group other than H or C means the reset key, whose index is not used.
    const presets::SheetKey &key = group == u"H"_s   ? sheet.hkey[size_t(index)]
                                   : group == u"C"_s ? sheet.conKey[size_t(index)]
                                                     : sheet.reset;
    QCOMPARE(key.shape.rect, shape);
    QCOMPARE(key.shape.colour, colour);
    QCOMPARE(key.label.text, caption);
    QCOMPARE(key.label.fontSize, fontSize);
    QCOMPARE(key.label.rect, label);
    // The fixed keys share this alignment value; the preset keys have 0 instead.
    QCOMPARE(key.label.alignment, 2);
    // Every key lies inside the picture.
    QVERIFY(QRectF(QPointF(0, 0), sheet.size).contains(key.shape.rect));
}

void PresetsTest::presetKeysInTheirBlock()
{
    std::array<QString, 40> captions;
    for (int k = 1; k <= 40; ++k)
        captions[size_t(k - 1)] = u"키 "_s + QString::number(k);
    const presets::KeySheet sheet = presets::buildKeySheet(presets::loadBackground(QString()), captions);
    struct Expect {
        int key;
        qreal left, top;
    };
    // Keys stand 1076 twips apart across and 963 down. Key 13 is in row 1, column 4: 492 + 4 *
    // 1076 = 4796 and 130 + 963 = 1093. Key 22 is expected at 5882 where the even step gives 5872,
    // so a plain formula does not meet this list.
    for (const Expect &e : {Expect{1, 492, 130}, Expect{8, 8024, 130}, Expect{13, 4796, 1093},
                            Expect{33, 492, 3982}, Expect{40, 8024, 3982}, Expect{22, 5882, 2056}}) {
        const presets::SheetKey &k = sheet.pset[size_t(e.key - 1)];
        QCOMPARE(k.shape.rect, QRectF(e.left, e.top, 1020, 907));
        // Unlike the fixed keys, a preset label covers its whole shape without an inset.
        QCOMPARE(k.label.rect, k.shape.rect);
        QCOMPARE(k.shape.colour, QColor(255, 255, 255));
        QCOMPARE(k.label.fontSize, 12);
        QCOMPARE(k.label.alignment, 0);
        QCOMPARE(k.label.text, u"키 "_s + QString::number(e.key));
    }
    int count = 0;
    sheet.forEachKey([&](const presets::SheetKey &) { ++count; });
    // 40 preset keys, 5 in the H group, 18 in the C group and the reset key.
    QCOMPARE(count, 64);
}

void PresetsTest::drawnWhereTheModelSays()
{
    // Drawn at 0.1 device pixel a twip (144 dots an inch): each key's colour at its centre,
    // the picture's own colour between the keys.
    QImage pic(1100, 640, QImage::Format_RGB32);
    pic.fill(QColor(10, 20, 30));
    const presets::KeySheet sheet = presets::buildKeySheet(pic, {});
    QImage out(1700, 1000, QImage::Format_RGB32);
    out.fill(Qt::black);
    {
        // The painter ends with this block, so the drawing is complete before pixels are read.
        QPainter p(&out);
        presets::drawKeySheet(p, sheet, 0.1);
    }
    struct Probe {
        double x, y; // twips
        QColor colour;
    };
    // Preset keys have no caption here and are probed at the centre. Fixed keys are probed near
    // the top edge, above their caption, except the tall one, which is probed in its second row.
    // Key 1 ends at 492 + 1020 = 1512 and key 2 starts at 1568, so 1540 falls in the gap.
    for (const Probe &probe : {Probe{492 + 510, 130 + 453, QColor(255, 255, 255)},   // key 1
                               Probe{8024 + 510, 3982 + 453, QColor(255, 255, 255)}, // key 40
                               Probe{9100 + 510, 1093 + 100, QColor(128, 255, 128)}, // 정액
                               Probe{11206 + 482, 3982 + 100, QColor(255, 128, 128)}, // 소거
                               Probe{13246 + 482, 2500, QColor(255, 255, 0)},       // 호출 spans two rows
                               Probe{14427 + 482, 130 + 100, QColor(255, 128, 128)}, // 리세트
                               Probe{1540, 600, QColor(10, 20, 30)},                // between keys 1 and 2
                               Probe{12000, 8000, QColor(10, 20, 30)}}) {
        const QColor got = out.pixelColor(int(probe.x * 0.1), int(probe.y * 0.1));
        QVERIFY2(got == probe.colour, qPrintable(u"%1,%2: %3"_s.arg(probe.x).arg(probe.y).arg(got.name())));
    }
    // Nothing past the picture's edge (16500 x 9600 twips).
    QCOMPARE(out.pixelColor(1649, 959), QColor(10, 20, 30));
    QCOMPARE(out.pixelColor(1651, 100), QColor(Qt::black));
    QCOMPARE(out.pixelColor(100, 961), QColor(Qt::black));
}

void PresetsTest::captionsByKeyNumber_data()
{
    QTest::addColumn<QStringList>("rows");      // "cPreno=cPreit", in the order written
    QTest::addColumn<QStringList>("captions");  // "k=caption" of the keys that have one
    QStringList descending, all;
    // Pads the number to two characters, so 5 is written as " 5=T5".
    for (int k = 40; k >= 1; --k)
        descending << QString::number(k).rightJustified(2, u' ') + u"=T"_s + QString::number(k);
    for (int k = 1; k <= 40; ++k)
        all << QString::number(k) + u"=T"_s + QString::number(k);
    // Stored backwards, so a sheet that filled its keys in order of entry would show them
    // reversed.
    QTest::newRow("descending order") << descending << all;
    QTest::newRow("only key 5") << QStringList{u" 5=다섯"_s} << QStringList{u"5=다섯"_s};
    QTest::newRow("empty table") << QStringList() << QStringList();
    QTest::newRow("outside 1 to 40 ignored") << QStringList{u" 0=영"_s, u"41=넘침"_s, u"99=구구"_s, u" 3=셋"_s}
                                             << QStringList{u"3=셋"_s};
    // A blank sorts before "0", so " 7" comes before "07" and wins, although it was stored second.
    QTest::newRow("of two rows the first in key order") << QStringList{u"07=나중"_s, u" 7=먼저"_s}
                                                        << QStringList{u"7=먼저"_s};
    QTest::newRow("line breaks kept") << QStringList{u" 1=두\r\n줄"_s} << QStringList{u"1=두\r\n줄"_s};
}

void PresetsTest::captionsByKeyNumber()
{
    QFETCH(QStringList, rows);
    QFETCH(QStringList, captions);
    start();
    for (const QString &r : rows) {
        // Splits at the first equals sign; the blanks and line breaks on either side are kept.
        const qsizetype eq = r.indexOf(u'=');
        addPreset({r.left(eq), u" 1"_s, u" "_s, r.mid(eq + 1)});
    }
    auto *keys = new KeysWindow;
    m_window->addMdiChild(keys, forms::FrameKind::Fixed);
    keys->timer()->stop(); // looked at before it closes
    // Starts with 40 empty texts, so keys that are not named in the data are checked to be empty
    // as well.
    std::array<QString, 40> expected;
    for (const QString &c : captions) {
        const qsizetype eq = c.indexOf(u'=');
        expected[size_t(c.left(eq).toInt() - 1)] = c.mid(eq + 1);
    }
    for (int k = 0; k < 40; ++k)
        QCOMPARE(keys->sheet().pset[size_t(k)].label.text, expected[size_t(k)]);
    QCOMPARE(keys->sheet().hkey[1].label.text, u"정액"_s);
    // With its timer stopped the overlay does not close itself, so the test does it.
    subOf(keys)->close();
}

void PresetsTest::pictureSizesTheSheet()
{
    // Missing: a white picture large enough for all keys.
    QImage none = presets::loadBackground(m_tmp->filePath(u"program/back.bmp"_s));
    QCOMPARE(none.size(), QSize(1027, 619));
    QCOMPARE(none.pixelColor(500, 300), QColor(Qt::white));
    // 15391 is the right edge of the reset key, 14427 + 964. The default picture reaches 1027 * 15
    // = 15405 across and 619 * 15 = 9285 down.
    QVERIFY(none.width() * 15 >= 15391 && none.height() * 15 >= 9285);
    // Not a bitmap: the same.
    {
        QFile f(m_tmp->filePath(u"program/back.bmp"_s));
        // The file closes at the end of the block, so its bytes are on disk before the picture is
        // loaded.
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("not a picture");
    }
    QCOMPARE(presets::loadBackground(m_tmp->filePath(u"program/back.bmp"_s)).size(), QSize(1027, 619));
    // A real picture sizes the window at 15 twips a pixel.
    QImage pic(1100, 640, QImage::Format_RGB32);
    pic.fill(QColor(200, 200, 200));
    QVERIFY(pic.save(m_tmp->filePath(u"program/back.bmp"_s), "BMP"));
    start();
    auto *keys = new KeysWindow;
    m_window->addMdiChild(keys, forms::FrameKind::Fixed);
    keys->timer()->stop();
    // 1100 * 15 = 16500 and 640 * 15 = 9600.
    QCOMPARE(keys->sheet().size, QSizeF(16500, 9600));
    QCOMPARE(keys->size(), QSize(1100, 640));
    QCOMPARE(keys->findChild<QWidget *>(u"Picture1"_s)->geometry(), QRect(0, 0, 1100, 640));
    QCOMPARE(subOf(keys)->windowTitle(), u"유포지 인쇄"_s);
    subOf(keys)->close();
}

void PresetsTest::cancelledDialogClosesUncounted()
{
    start();
    // With a count of 0 an overlay that wrongly counted itself out would go unnoticed, because the
    // count does not fall below 0. Starting from 1 makes it show.
    forms::countWindowOpened(); // some counted window is open
    auto *keys = new KeysWindow;
    m_window->addMdiChild(keys, forms::FrameKind::Fixed);
    QVERIFY(keys->timer()->isActive());
    QCOMPARE(keys->timer()->interval(), 100);
    // The overlay closes and asks for the printer from its timer, so the checks have to wait for
    // the event loop.
    QTRY_VERIFY(!findKeys());
    QCOMPARE(m_dialogs, 1);
    QCOMPARE(m_boxes->texts(), QStringList{kPrintCancelled});
    QCOMPARE(m_boxes->shown().at(0).title, kNoTitle);
    QCOMPARE(forms::OpenWindowCount, 1);
}

void PresetsTest::failingPrinterReadsAsCancelled()
{
    start();
    const QString nowhere = m_tmp->filePath(u"no/such/folder/sheet.pdf"_s);
    // The path is captured by value because the function stays in m_printer after this test's
    // local variables are gone.
    m_printer = [nowhere] { return forms::pdfPrinter(nowhere); };
    auto *keys = new KeysWindow;
    m_window->addMdiChild(keys, forms::FrameKind::Fixed);
    QTRY_VERIFY(!findKeys());
    QCOMPARE(m_boxes->texts(), QStringList{kPrintCancelled});
    QVERIFY(!QFile::exists(nowhere));
}

void PresetsTest::sheetPrintedToPdf()
{
    start();
    addPreset({u" 1"_s, u" 1"_s, u"   123"_s, u"사과"_s});
    // A long label without a line break makes the printing wrap text by itself; the next row
    // carries a stored CR LF.
    addPreset({u" 2"_s, u" 1"_s, u" "_s, u"아주 긴 이름의 상품이 줄을 넘깁니다"_s});
    addPreset({u"40"_s, u" 1"_s, u" "_s, u"두 줄\r\n키"_s});
    // Written to a folder given by the build and not to m_tmp, so the PDF can still be looked at
    // after the run.
    const QString pdf = QStringLiteral(PRESETS_OUTPUT_DIR) + u"/preset-sheet.pdf"_s;
    // Removes the result of an earlier run, which could otherwise pass for this one.
    QFile::remove(pdf);
    m_printer = [&] {
        auto p = forms::pdfPrinter(pdf);
        // A4 is 595 x 842 points upright. The page is not turned here, so the landscape size
        // checked below has to come from the overlay's printing.
        p->setPageSize(QPageSize(QPageSize::A4));
        return p;
    };
    auto *keys = new KeysWindow;
    // A QPointer becomes null when its object is deleted, so the wait ends with the overlay really
    // gone and its print done.
    QPointer<KeysWindow> watch(keys);
    m_window->addMdiChild(keys, forms::FrameKind::Fixed);
    QTRY_VERIFY(!watch);
    // A failed or cancelled print would have left its message here.
    QVERIFY(m_boxes->shown().empty());
    QFile f(pdf);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    QVERIFY(bytes.startsWith("%PDF"));
    // Landscape A4: 842 x 595 points.
    QVERIFY2(bytes.contains("/MediaBox [0 0 842.000000 595.000000]"), bytes.left(2000).constData());
}

void PresetsTest::programClosedWhileOverlayWaits()
{
    start();
    SheetWindow *sheet = openSheet();
    QVERIFY(sheet);
    sheet->findChild<QPushButton *>(u"cmdPrint"_s)->click();
    QVERIFY(findKeys());
    // The overlay's timer is still running at this point, so the program closes with a print
    // pending.
    m_window->close();
    QTRY_VERIFY(!findKeys());
    QCOMPARE(forms::OpenWindowCount, 0);
    // Twice the 100 ms of the overlay's timer, so one that had survived would fire within the
    // wait.
    QTest::qWait(200); // the overlay's timer is gone with it
    // Destroys the window inside the test, so a failure there is reported against this test;
    // cleanup then finds nothing left to delete.
    m_window.reset();
}

void PresetsTest::closedRecordSetReadsOneText()
{
    // 3420 reads the one text of its number, as in every other window.
    start();
    SheetWindow *sheet = openSheet();
    // Closes the sheet's record set behind its back, so that the save below meets a closed one.
    sheet->findChild<forms::DataControl *>(u"dtaSheet"_s)->close();
    QTest::keyClicks(sheet->cell(0), u"A"_s);
    sheet->findChild<QPushButton *>(u"cmdSave"_s)->click();
    // The whole text is compared, where the other error tests look only at its end.
    QCOMPARE(m_boxes->texts(), QStringList{u"개체가 닫혔습니다(3420) 에러입니다."_s});
}

// Makes the QApplication that the windows need and runs the test slots in the order they are
// declared. The moc file has to follow because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(PresetsTest)
#include "PresetsTest.moc"
