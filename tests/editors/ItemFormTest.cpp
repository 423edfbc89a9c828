// The item form: opening, activation, the record display, the sort order, closing and the
// inputs' rules, over a real database file.
#include "FormTestBase.h"
#include "editors/ItemForm.h"
#include "forms/DataControl.h"
#include "forms/DataGrid.h"
#include "forms/Focus.h"
#include "forms/Inputs.h"
#include "forms/MainWindowSink.h"
#include "forms/StatusLine.h"
#include "forms/WindowCount.h"
#include "shell/DataFileDialog.h"
#include "store/DataFile.h"
#include "store/TextHelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include <sqlite3.h>

using namespace Qt::StringLiterals;
using editors::ItemForm;
using forms::LineBox;
using forms::MaskedBox;
using testsupport::Fields;

namespace {

// A file that cannot be opened reads as an empty array and raises no failure here.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// FormTestBase supplies the database, db(), and the record of message boxes, boxes(). A slot
// usually adds its rows first, then calls openForm(), works the controls by their object names,
// and compares the texts shown, the boxes raised and the rows read back from the table. Rows are
// added before the form opens because the form reads them, and may already remove one, while it
// opens and becomes active.
class ItemFormTest : public QObject, private testsupport::FormTestBase<> {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void emptyTable();
    void recordDisplay_data();
    void recordDisplay();
    void unreadableNumberNeverShowsThePreviousRecord();
    void numberZeroCleanUp();
    void onlyRecordNumberZero();
    void nameOrder();
    void strayTypingIsNeverWritten_data();
    void strayTypingIsNeverWritten();
    void rightAlignWhenLeft_data();
    void rightAlignWhenLeft();
    void saleModeKeepsThePrice();
    void lineWidthKeepsALongLine();
    void enterChainClicksNoButton();
    void messageNumberCheck();
    void messageCheckWithoutTable();
    void hintsAndClosing();
    void stateLooks();
    void lineCount_data();
    void lineCount();
    void decisionOrder_data();
    void decisionOrder();
    void pluLookUp_data();
    void pluLookUp();
    void existingPluRefused_data();
    void existingPluRefused();
    void storeFailureKeepsTheState_data();
    void storeFailureKeepsTheState();
    void storedForms();
    void editKeepsASixDigitPrice();
    void copyAndUnselectedLists();
    void copyFromAnEmptyTable();
    void cancelInAnEmptyTable();
    void deleteMoves_data();
    void deleteMoves();
    void refusedDeleteKeepsTheRecord();
    void newSaveInNameOrder();
    void closingStoresNothing_data();
    void closingStoresNothing();
    void editOfANumberZeroItem();
    void editThatRenumbersIsChecked();
    void missingMessageByMouseAsksOnce();
    void modeSwitchKeepsThePrice_data();
    void modeSwitchKeepsThePrice();
    void pressThenDigits_data();
    void pressThenDigits();
    void typedAfterClicksIsStored();
    void arrivalInALineSelectsNothing_data();
    void arrivalInALineSelectsNothing();
    void closedRecordSetReadsOneText();

private:
    void switchMode(int index);
    void pressIn(QWidget *box, int x);
    QString look();
    QString focused() const;
    void typeInto(const QString &box, const QString &digits);
    void typeLine(int line, const QString &text);
    void addItem(const Fields &fields);
    void openForm();
    // Looks a control up by object name and type. A missing control ends the whole test program
    // through qFatal, so callers may use the result without a null check.
    template <class T>
    T *child(const QString &name) const
    {
        T *w = m_form->findChild<T *>(name);
        if (!w)
            qFatal("no control %s", qPrintable(name));
        return w;
    }
    // The number in the caption is the position of the current record, not the count of rows: with
    // three rows, the first record shows 1. An empty table shows 0.
    QString caption() const { return m_form->findChild<forms::DataControl *>(u"dtaItem"_s)->caption(); }
    int rowCount();

    // Null until openForm() runs. It is a pointer so that a slot can destroy the form before it
    // closes the database or opens another one.
    std::unique_ptr<ItemForm> m_form;
};

void ItemFormTest::init()
{
    startForm();
}

// The form goes before finishForm(), since its data control holds a recordset on the database that
// the fixture provides.
void ItemFormTest::cleanup()
{
    m_form.reset();
    finishForm();
}

// Writes straight into the table, past the form's checks, so a test can store what the form would
// refuse or reformat, such as "   abc" as a number, "000012" with zeros, or Null through
// std::nullopt. Fields that are not named get the table's defaults.
void ItemFormTest::addItem(const Fields &fields)
{
    db().addRow(u"Item"_s, fields);
}

int ItemFormTest::rowCount()
{
    return int(db().rows(u"Item"_s).size());
}

// The window count is raised first because closing the form lowers it again. Becoming active is
// what enables the PLU box and removes a row numbered 0, so the function returns only once that
// box is enabled; a test that reads the controls earlier would see the form half set up.
void ItemFormTest::openForm()
{
    forms::countWindowOpened(); // as the item menu does
    m_form = std::make_unique<ItemForm>();
    m_form->show();
    if (!QTest::qWaitForWindowActive(m_form.get()))
        qWarning("the item form did not become active");
    // The activation enables the PLU box.
    QTRY_VERIFY_WITH_TIMEOUT(m_form->findChild<MaskedBox *>(u"mskcPluno"_s)->isEnabled(), 2000);
}

// With no record to act on, the buttons for editing, deleting and printing are off, the lists have
// no selection and only a new item can be started.
void ItemFormTest::emptyTable()
{
    openForm();
    QCOMPARE(m_form->windowTitle(), u"단품 등록"_s);
    for (const QString &b : {u"cmdEdit"_s, u"cmdDelete"_s, u"cmdPrint"_s, u"cmdCancel"_s})
        QVERIFY2(!child<QPushButton>(b)->isEnabled(), qPrintable(b));
    QVERIFY(child<QPushButton>(u"cmdNew"_s)->isEnabled());
    QVERIFY(!child<forms::DataGrid>(u"dbgItem"_s)->isEnabled());
    for (const QString &l : {u"cbocJunb1"_s, u"cbocJunb2"_s, u"cbocJunb3"_s, u"cbocJunb4"_s, u"cbocJunfg"_s,
                             u"cbocYuhfl"_s})
        QCOMPARE(child<QComboBox>(l)->currentIndex(), -1);
    // An empty table leaves the price box in its six-place, fixed-price layout; starting a new
    // item changes it to five places, as storedForms() shows.
    QCOMPARE(child<MaskedBox>(u"mskcJupri"_s)->places(), 6);
    QCOMPARE(child<QLabel>(u"SSPanel9"_s)->text(), u"정  금  액"_s);
    QCOMPARE(caption(), u"아이템    Record: 0"_s);
    QCOMPARE(m_form->state(), ItemForm::State::Browse);
}

// Numbers are read from the front of the stored text and shown right-aligned to the box's width:
// "000012" and "12" both give "    12", "12abc" gives 12, and "abc" or Null gives 0. Codes that a
// list does not know give index -1, while a Null size falls back to that line's default.
void ItemFormTest::recordDisplay_data()
{
    QTest::addColumn<Fields>("stored");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("shown"); // a box's text, or a list's index
    QTest::newRow("PLU with zeros") << Fields{{u"cPluno"_s, u"000012"_s}} << u"mskcPluno"_s << u"    12"_s;
    QTest::newRow("PLU without blanks") << Fields{{u"cPluno"_s, u"12"_s}} << u"mskcPluno"_s << u"    12"_s;
    QTest::newRow("item code with letters after") << Fields{{u"cPluno"_s, u"1"_s}, {u"cItmco"_s, u"12abc"_s}}
                                                  << u"mskcItmco"_s << u"      12"_s;
    QTest::newRow("item code of letters reads 0") << Fields{{u"cPluno"_s, u"1"_s}, {u"cItmco"_s, u"abc"_s}}
                                                  << u"mskcItmco"_s << u"       0"_s;
    QTest::newRow("Null count reads 0") << Fields{{u"cPluno"_s, u"1"_s}, {u"cJunsu"_s, std::nullopt}}
                                        << u"mskcJunsu"_s << u" 0"_s;
    // The row names no sale mode, so the default 0 applies. Its price box has five places and
    // keeps the last five digits: 123456 shows as 23456. With mode 1 the six-place box below shows
    // the full price.
    QTest::newRow("six-digit price in weighing mode") << Fields{{u"cPluno"_s, u"1"_s}, {u"cJupri"_s, u"123456"_s}}
                                                      << u"mskcJupri"_s << u"23456"_s;
    QTest::newRow("fixed-price mode price") << Fields{{u"cPluno"_s, u"1"_s}, {u"cJunfg"_s, u"1"_s},
                                                      {u"cJupri"_s, u"123456"_s}}
                                            << u"mskcJupri"_s << u"123456"_s;
    QTest::newRow("Null size 1 is large") << Fields{{u"cPluno"_s, u"1"_s}, {u"cJunb1"_s, std::nullopt}}
                                          << u"cbocJunb1"_s << u"0"_s;
    QTest::newRow("Null size 2 is small full-width") << Fields{{u"cPluno"_s, u"1"_s}, {u"cJunb2"_s, std::nullopt}}
                                                     << u"cbocJunb2"_s << u"1"_s;
    QTest::newRow("half-width size 3") << Fields{{u"cPluno"_s, u"1"_s}, {u"cJunb3"_s, u"2"_s}} << u"cbocJunb3"_s
                                       << u"2"_s;
    QTest::newRow("unknown sale mode: no selection") << Fields{{u"cPluno"_s, u"1"_s}, {u"cJunfg"_s, u"7"_s}}
                                                     << u"cbocJunfg"_s << u"-1"_s;
    QTest::newRow("unknown shelf-life rule: no selection") << Fields{{u"cPluno"_s, u"1"_s}, {u"cYuhfl"_s, u"x"_s}}
                                                           << u"cbocYuhfl"_s << u"-1"_s;
}

void ItemFormTest::recordDisplay()
{
    QFETCH(Fields, stored);
    QFETCH(QString, control);
    QFETCH(QString, shown);
    addItem(stored);
    openForm();
    // One column of expected texts serves both kinds of control: a digit box is compared by its
    // text, and anything else is taken as a list and compared by its index written as text.
    if (auto *box = m_form->findChild<MaskedBox *>(control))
        QCOMPARE(box->boxText(), shown);
    else
        QCOMPARE(QString::number(child<QComboBox>(control)->currentIndex()), shown);
    QCOMPARE(caption(), u"아이템    Record: 1"_s);
}

// The second row holds unreadable or Null values in the same fields where the first row holds good
// ones. After the move each of them must show its own fallback; a display that skipped a bad field
// would leave 555, 셋째 or the first row's list choices on screen.
void ItemFormTest::unreadableNumberNeverShowsThePreviousRecord()
{
    addItem({{u"cPluno"_s, u"     1"_s}, {u"cItmco"_s, u"     555"_s}, {u"cJunfg"_s, u"1"_s},
             {u"cJunb2"_s, u"2"_s}, {u"cItmn3"_s, u"셋째"_s}});
    addItem({{u"cPluno"_s, u"     2"_s}, {u"cItmco"_s, u"x"_s}, {u"cJunfg"_s, u"9"_s}, {u"cJunb2"_s, std::nullopt},
             {u"cItmn3"_s, std::nullopt}});
    openForm();
    QCOMPARE(child<MaskedBox>(u"mskcItmco"_s)->boxText(), u"     555"_s);
    QCOMPARE(child<LineBox>(u"txtcItmn3"_s)->text(), u"셋째"_s);
    // The limit of a line follows its size list as soon as the record is shown: size 2 gives 124
    // here, and the next record's Null size, shown as index 1, gives 52.
    QCOMPARE(child<LineBox>(u"txtcItmn2"_s)->limit(), 124);
    QTest::mouseClick(child<QWidget>(u"next"_s), Qt::LeftButton);
    QCOMPARE(caption(), u"아이템    Record: 2"_s);
    QCOMPARE(child<MaskedBox>(u"mskcItmco"_s)->boxText(), u"       0"_s);
    QCOMPARE(child<QComboBox>(u"cbocJunfg"_s)->currentIndex(), -1);
    QCOMPARE(child<QComboBox>(u"cbocJunb2"_s)->currentIndex(), 1);
    QCOMPARE(child<LineBox>(u"txtcItmn2"_s)->limit(), 52);
    QCOMPARE(child<LineBox>(u"txtcItmn3"_s)->text(), QString());
}

// The counts trace it: three rows are stored, two remain after the activation, still two after
// another window has come and gone, and one after the close, which is the row numbered 5.
void ItemFormTest::numberZeroCleanUp()
{
    // Two rows whose number reads 0; only the first in the current order goes, once at the
    // activation and once at closing. A box coming and going is no activation.
    addItem({{u"cPluno"_s, u"  abc "_s}, {u"cItmn1"_s, u"둘째 영"_s}});
    addItem({{u"cPluno"_s, u"     5"_s}, {u"cItmn1"_s, u"사과"_s}});
    addItem({{u"cPluno"_s, u"     0"_s}, {u"cItmn1"_s, u"첫째 영"_s}});
    openForm();
    auto *dta = child<forms::DataControl>(u"dtaItem"_s);
    QCOMPARE(dta->recordset()->recordCount(), 2);
    QCOMPARE(rowCount(), 2);
    {
        QDialog box(m_form.get());
        box.show();
        QVERIFY(QTest::qWaitForWindowActive(&box));
    }
    m_form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    // Gives work queued by the second activation time to run, so that an unwanted clean-up would
    // show in the count below.
    QTest::qWait(30);
    QCOMPARE(rowCount(), 2);
    m_form->close();
    QCOMPARE(rowCount(), 1);
    QCOMPARE(db().rows(u"Item"_s).front().front(), u"     5"_s);
}

// The activation removes the only row, so the form has to end up looking as it does on an empty
// table, with the buttons that need a record switched off.
void ItemFormTest::onlyRecordNumberZero()
{
    addItem({{u"cPluno"_s, u"     0"_s}});
    openForm();
    QCOMPARE(rowCount(), 0);
    for (const QString &b : {u"cmdEdit"_s, u"cmdDelete"_s, u"cmdPrint"_s})
        QVERIFY(!child<QPushButton>(b)->isEnabled());
    QCOMPARE(caption(), u"아이템    Record: 0"_s);
}

// Ticking the sort box orders the records by name and goes to the first one; unticking it returns
// to number order and again to the first. The grid has to follow both changes, which the columns
// read from its model show.
void ItemFormTest::nameOrder()
{
    addItem({{u"cPluno"_s, u"     1"_s}, {u"cItmn1"_s, u"사과"_s}});
    addItem({{u"cPluno"_s, u"     2"_s}, {u"cItmn1"_s, u"배"_s}});
    addItem({{u"cPluno"_s, u"     3"_s}, {u"cItmn1"_s, u"귤"_s}});
    openForm();
    auto *grid = child<forms::DataGrid>(u"dbgItem"_s);
    // Reads one whole column from the grid's model, so the result does not depend on what is
    // scrolled into view. Column 0 holds the number and column 1 the first name line.
    auto column = [grid](int c) {
        QStringList out;
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            out << grid->model()->data(grid->model()->index(r, c)).toString();
        return out;
    };
    QCOMPARE(grid->model()->columnCount(), 13);
    QCOMPARE(grid->model()->headerData(10, Qt::Horizontal).toString(), u"유효기간플래그"_s);
    QTest::mouseClick(child<QWidget>(u"last"_s), Qt::LeftButton);
    child<QCheckBox>(u"chkItem"_s)->click();
    QCOMPARE(child<LineBox>(u"txtcItmn1"_s)->text(), u"귤"_s);
    // 귤 was already current, as the last record by number, so its name alone would not prove a
    // move; the position going from 3 to 1 does.
    QCOMPARE(caption(), u"아이템    Record: 1"_s);
    QCOMPARE(column(1), (QStringList{u"귤"_s, u"배"_s, u"사과"_s}));
    QCOMPARE(grid->currentIndex().row(), 0);
    child<QCheckBox>(u"chkItem"_s)->click();
    QCOMPARE(child<MaskedBox>(u"mskcPluno"_s)->boxText(), u"     1"_s);
    QCOMPARE(column(0), (QStringList{u"     1"_s, u"     2"_s, u"     3"_s}));
}

void ItemFormTest::strayTypingIsNeverWritten_data()
{
    QTest::addColumn<QString>("then");
    QTest::newRow("move") << u"move"_s;
    QTest::newRow("sort") << u"sort"_s;
    QTest::newRow("close") << u"close"_s;
}

// Right after opening, the inputs accept typing although the form is only browsing. Whatever is
// typed there must be dropped, whether the operator moves on, sorts or just closes; each case ends
// with a close. The comparison covers the bytes of the file, so it also catches a write that would
// leave the rows looking the same.
void ItemFormTest::strayTypingIsNeverWritten()
{
    QFETCH(QString, then);
    addItem({{u"cPluno"_s, u"     1"_s}, {u"cItmn1"_s, u"사과"_s}, {u"cItmco"_s, u"     101"_s}});
    addItem({{u"cPluno"_s, u"     2"_s}, {u"cItmn1"_s, u"배"_s}});
    // The database is closed around both readings, so each sees the file as it was left on disk.
    // It is then opened again for the form.
    store::closeDb();
    const QByteArray before = fileBytes(store::DbPath);
    shell::openDbAtPath();
    QVERIFY(store::DbIsOpen);
    openForm();
    auto *line = child<LineBox>(u"txtcItmn1"_s);
    line->setFocus(Qt::MouseFocusReason);
    line->setCursorPosition(line->text().size());
    QTest::keyClicks(line, u"xyz"_s);
    auto *code = child<MaskedBox>(u"mskcItmco"_s);
    code->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(code, u"9"_s);
    // Proves that the keys did reach the line; without this, a box that refused the typing would
    // let the test pass for nothing.
    QVERIFY(line->changed());
    if (then == u"move"_s)
        QTest::mouseClick(child<QWidget>(u"next"_s), Qt::LeftButton);
    else if (then == u"sort"_s)
        child<QCheckBox>(u"chkItem"_s)->click();
    m_form->close();
    // The form and its recordset go before the database is closed.
    m_form.reset();
    store::closeDb();
    QCOMPARE(fileBytes(store::DbPath), before);
}

// Number boxes are aligned when they lose the focus by moving the typed text to the right, not by
// rewriting the number: "007" becomes "   007" and keeps its zeros. A 0 or a blank stays as typed
// in the boxes tried here. Price, weight and tare stay at the left too; their alignment comes only
// with the save.
void ItemFormTest::rightAlignWhenLeft_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("left");
    QTest::newRow("PLU 12") << u"mskcPluno"_s << u"12"_s << u"    12"_s;
    QTest::newRow("PLU 007 keeps its zeros") << u"mskcPluno"_s << u"007"_s << u"   007"_s;
    QTest::newRow("PLU 0 unchanged") << u"mskcPluno"_s << u"0"_s << u"0     "_s;
    QTest::newRow("PLU blank unchanged") << u"mskcPluno"_s << u""_s << u"      "_s;
    QTest::newRow("item code") << u"mskcItmco"_s << u"5"_s << u"       5"_s;
    QTest::newRow("count") << u"mskcJunsu"_s << u"3"_s << u" 3"_s;
    QTest::newRow("days") << u"mskcYuhsu"_s << u"30"_s << u" 30"_s;
    QTest::newRow("message number 0") << u"mskcKang2"_s << u"0"_s << u"0 "_s;
    QTest::newRow("price untouched") << u"mskcJupri"_s << u"12"_s << u"12    "_s; // fixed price: 6
    QTest::newRow("weight untouched") << u"mskcJugkg"_s << u"12"_s << u"12   "_s;
    QTest::newRow("tare untouched") << u"mskcTarew"_s << u"12"_s << u"12  "_s;
}

// Each box is emptied, typed into from its first place and then left by a focus change, because
// losing the focus is what sets off the alignment.
void ItemFormTest::rightAlignWhenLeft()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, left);
    openForm();
    auto *m = child<MaskedBox>(box);
    m->setFocus(Qt::MouseFocusReason);
    m->setBoxText(QString());
    m->setCursorPosition(0);
    QTest::keyClicks(m, typed);
    forms::focusNextControl(m);
    QVERIFY(!m->hasFocus());
    QCOMPARE(m->boxText(), left);
}

// Switching the mode changes the label, the number of places and the alignment, but not the
// amount: "  1500" in six places becomes " 1500" in five and returns to "  1500" in six.
void ItemFormTest::saleModeKeepsThePrice()
{
    addItem({{u"cPluno"_s, u"     1"_s}, {u"cJunfg"_s, u"1"_s}, {u"cJupri"_s, u"  1500"_s}});
    openForm();
    auto *mode = child<QComboBox>(u"cbocJunfg"_s);
    auto *price = child<MaskedBox>(u"mskcJupri"_s);
    auto *panel = child<QLabel>(u"SSPanel9"_s);
    QCOMPARE(price->boxText(), u"  1500"_s);
    QCOMPARE(panel->text(), u"정  금  액"_s);
    mode->setFocus(Qt::MouseFocusReason);
    mode->setCurrentIndex(0);
    forms::focusNextControl(mode); // leaves the list, enters the price
    QCOMPARE(QApplication::focusWidget(), price);
    QCOMPARE(panel->text(), u"단      가"_s);
    QCOMPARE(price->places(), 5);
    QCOMPARE(price->maxLength(), 5);
    QCOMPARE(price->boxText(), u" 1500"_s);
    // The selection covers the leading blank too, so the next digit typed replaces the whole
    // price.
    QCOMPARE(price->selectedText(), u" 1500"_s); // selected after the layout
    mode->setFocus(Qt::MouseFocusReason);
    mode->setCurrentIndex(1);
    forms::focusNextControl(mode);
    QCOMPARE(panel->text(), u"정  금  액"_s);
    QCOMPARE(price->places(), 6);
    QCOMPARE(price->boxText(), u"  1500"_s);
}

// The limit and the input mode follow the chosen size, but text that is already there is never
// cut. Thirty half-width letters become thirty full-width ones although the new limit is 26; from
// then on the line accepts nothing more, yet can still be shortened.
void ItemFormTest::lineWidthKeepsALongLine()
{
    const QString thirty = u"ABCDEFGHIJKLMNOPQRSTUVWXYZ1234"_s;
    addItem({{u"cPluno"_s, u"     1"_s}, {u"cJunb1"_s, u"2"_s}, {u"cItmn1"_s, thirty}});
    openForm();
    auto *size = child<QComboBox>(u"cbocJunb1"_s);
    auto *line = child<LineBox>(u"txtcItmn1"_s);
    QCOMPARE(line->limit(), 124);
    line->setFocus(Qt::MouseFocusReason);
    QCOMPARE(line->limit(), 52);
    QCOMPARE(line->inputMode(), forms::InputMode::HalfWidth);
    QCOMPARE(line->text(), thirty);

    size->setFocus(Qt::MouseFocusReason);
    size->setCurrentIndex(0); // "대문자": takes effect when the list is left
    // Choosing the entry alone changes nothing; the line still has the limit of the old size until
    // the list loses the focus.
    QCOMPARE(line->limit(), 52);
    forms::focusNextControl(size);
    QCOMPARE(QApplication::focusWidget(), line);
    QCOMPARE(line->limit(), 26);
    QCOMPARE(line->inputMode(), forms::InputMode::FullWidth);
    QCOMPARE(line->property("inputMode").toInt(), int(forms::InputMode::FullWidth));
    QCOMPARE(line->text(), forms::toFullWidth(thirty));
    QCOMPARE(line->text().size(), 30);
    line->setCursorPosition(30);
    QTest::keyClicks(line, u"ab"_s);
    // An input method delivers its text in an event of its own and not as key presses, so it is
    // tried separately from the letters above. Neither may add to a line that is over its limit.
    QInputMethodEvent commit;
    commit.setCommitString(u"가"_s);
    QApplication::sendEvent(line, &commit);
    QCOMPARE(line->text(), forms::toFullWidth(thirty));
    QTest::keyClick(line, Qt::Key_Backspace);
    // Deleting works although 29 characters are still more than the 26 allowed.
    QCOMPARE(line->text().size(), 29);
}

// Enter walks through the inputs in a fixed order and stops at the sort box. The chain lists that
// order; the PLU box is not in it, since Enter there starts a look-up.
void ItemFormTest::enterChainClicksNoButton()
{
    addItem({{u"cPluno"_s, u"     1"_s}, {u"cItmn1"_s, u"사과"_s}});
    openForm();
    int clicks = 0;
    // In a Qt dialog Enter can press a default button, so the clicks of all push buttons are
    // counted; one anywhere along the chain would make the count differ from 0.
    for (QPushButton *b : m_form->findChildren<QPushButton *>())
        connect(b, &QPushButton::clicked, this, [&clicks] { ++clicks; });
    const QStringList chain{u"cbocJunb1"_s, u"txtcItmn1"_s, u"cbocJunb2"_s, u"txtcItmn2"_s, u"cbocJunb3"_s,
                            u"txtcItmn3"_s, u"cbocJunb4"_s, u"txtcItmn4"_s, u"mskcItmco"_s, u"cbocJunfg"_s,
                            u"mskcJupri"_s, u"mskcJugkg"_s, u"mskcJunsu"_s, u"cbocYuhfl"_s, u"mskcYuhsu"_s,
                            u"mskcKang2"_s, u"chkItem"_s};
    child<QWidget>(chain.first())->setFocus(Qt::MouseFocusReason);
    for (int i = 1; i < chain.size(); ++i) {
        // The key goes to whichever control has the focus, so each step starts from where the form
        // itself put it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCoreApplication::processEvents();
        QCOMPARE(QApplication::focusWidget()->objectName(), chain[i]);
    }
    // At the sort box Enter does nothing more: no click, no tick, no close.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // Escape closes an ordinary QDialog; the visibility check below shows that this form stays
    // open.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QCOMPARE(QApplication::focusWidget()->objectName(), u"chkItem"_s);
    QVERIFY(!child<QCheckBox>(u"chkItem"_s)->isChecked());
    QCOMPARE(clicks, 0);
    QVERIFY(m_form->isVisible());
    // The tare box comes last, after the copy box (the grid is disabled).
    QCOMPARE(forms::focusNextControl(child<QWidget>(u"chkCopy"_s))->objectName(), u"mskcTarew"_s);
}

// Only message 3 exists. Leaving the box with 5 raises one box and brings the focus back with the
// number still there, aligned to " 5". An existing number, 0 and a blank pass without a box,
// because 0 and blank mean that no message is wanted.
void ItemFormTest::messageNumberCheck()
{
    db().addRow(u"Kanggo"_s, {{u"cMesno"_s, u" 3"_s}});
    openForm();
    auto *box = child<MaskedBox>(u"mskcKang2"_s);
    auto leaveWith = [&](const QString &typed) {
        box->setFocus(Qt::MouseFocusReason);
        box->setBoxText(QString());
        box->setCursorPosition(0);
        QTest::keyClicks(box, typed);
        QTest::keyClick(box, Qt::Key_Return);
        // The check does not run while the box is being left but is queued: at this point the
        // focus has gone, and only processEvents() below raises the message and returns the focus.
        QVERIFY(!box->hasFocus());
        QCoreApplication::processEvents();
    };
    leaveWith(u"5"_s);
    QCOMPARE(boxes().texts(),
             QStringList{u"해당 광고문이 입력되어 있지 않습니다.\r\n먼저 광고문을 등록하시고 사용하시길.."_s});
    QCOMPARE(boxes().shown().front().title, u"베르딘 전자저울"_s);
    QCOMPARE(QApplication::focusWidget(), box);
    QCOMPARE(box->boxText(), u" 5"_s);
    boxes().clear();
    for (const QString &ok : {u"3"_s, u"0"_s, u""_s}) {
        leaveWith(ok);
        QVERIFY2(boxes().shown().empty(), qPrintable(ok));
        QVERIFY(!box->hasFocus());
    }
}

// The table is dropped behind the form's back after it has opened, so the look-up of message 7
// fails as a database error. The operator must see that error once, under the plain title, and not
// the text for a message that was not found.
void ItemFormTest::messageCheckWithoutTable()
{
    openForm();
    char *error = nullptr;
    QCOMPARE(sqlite3_exec(store::OpenDb->handle(), "DROP TABLE Kanggo", nullptr, nullptr, &error), SQLITE_OK);
    auto *box = child<MaskedBox>(u"mskcKang2"_s);
    box->setFocus(Qt::MouseFocusReason);
    box->setCursorPosition(0);
    QTest::keyClicks(box, u"7"_s);
    forms::focusNextControl(box);
    QCoreApplication::processEvents();
    QCOMPARE(boxes().shown().size(), size_t(1));
    QCOMPARE(boxes().shown().front().text, u"입력 테이블이나 쿼리를 찾을 수 없습니다(3078) 에러입니다."_s);
    QCOMPARE(boxes().shown().front().title, u"베르딘 전자저울"_s);
}

// Covers the hints in the status line and what a close does to the line and the window count.
void ItemFormTest::hintsAndClosing()
{
    addItem({{u"cPluno"_s, u"     1"_s}});
    openForm();
    // The move event is sent straight to the control, so neither the real pointer nor its position
    // on screen matters.
    auto moveOver = [](QWidget *w) {
        QMouseEvent e(QEvent::MouseMove, QPointF(3, 3), w->mapToGlobal(QPointF(3, 3)), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    };
    const QList<std::pair<QString, QString>> hints{{u"cmdEdit"_s, u"현재의 레코드를 수정한다."_s},
                                                   {u"cmdDelete"_s, u"현재의 레코드를 삭제한다."_s},
                                                   {u"cmdPrint"_s, u"목록을 프린터로 인쇄한다."_s}};
    for (const auto &[button, text] : hints) {
        moveOver(child<QWidget>(button));
        QCOMPARE(forms::mainWindow().panelText(1), text);
    }
    moveOver(child<QWidget>(u"cmdNew"_s)); // no hint of its own
    // The hint of the print button is still there, because a control without a hint leaves the
    // line alone.
    QCOMPARE(forms::mainWindow().panelText(1), hints.last().second);
    moveOver(child<QWidget>(u"mskcJunsu"_s)); // a control is not the window's surface
    QCOMPARE(forms::mainWindow().panelText(1), hints.last().second);
    moveOver(m_form.get());
    QCOMPARE(forms::mainWindow().panelText(1), u"준비"_s);
    // A marker text: 준비 in the last check can then only have been written by the close.
    forms::showStatus(u"x"_s, false);
    QCOMPARE(forms::OpenWindowCount, qint16(1));
    m_form->close();
    // A second end of the same dialog must not count again; the window count stays at 0 and does
    // not go to -1.
    m_form->done(0);
    QCOMPARE(forms::OpenWindowCount, qint16(0));
    QCOMPARE(forms::mainWindow().panelText(1), u"준비"_s);
}

// --- adding, editing, deleting and the save checks ------------------------------------

namespace {

// The plain title. The number checks of a save and its store errors add a suffix to it that tells
// the routine and the step, such as (New_Item1) or (Edit_Item3), and the tests compare that as
// well.
const QString kTitle = u"베르딘 전자저울"_s;
const QString kNoName = u"상품명 1단이 없습니다.\r\n상품명 1단은 꼭 입력해야 합니다.\r\n 확인하시길......"_s;
const QString kNoMessage = u"해당 광고문이 입력되어 있지 않습니다.\r\n먼저 광고문을 등록하시고 사용하시길.."_s;
const QString kBadPlu = u"호출 번호가 잘못되었습니다.\r\n호출 번호는 '1' 이상이어야 함\r\n 확인하시길......"_s;
const QString kInUse = u"이미 존재하는 호출 번호입니다. 호출 번호를 변경하십시오"_s;

// The fields of table Item in its own order, as ProgramDatabase::rows gives them.
const QStringList kItemFields{u"cPluno"_s, u"cItmn1"_s, u"cItmn2"_s, u"cItmn3"_s, u"cItmn4"_s, u"cJunfg"_s,
                              u"cJupri"_s, u"cJugkg"_s, u"cJunsu"_s, u"cTarew"_s, u"cYuhfl"_s, u"cYuhsu"_s,
                              u"cItmco"_s, u"cKang2"_s, u"cJunb1"_s, u"cJunb2"_s, u"cJunb3"_s, u"cJunb4"_s};

// The position of the name in kItemFields is the column in the row. A name that is not in the list
// yields an empty text and no error, so it has to be spelled exactly.
QString fieldOf(const QStringList &row, const QString &field)
{
    return row.value(int(kItemFields.indexOf(field)));
}

// The count is passed with its leading blank: " 3.5" gives "< 3.5 >".
QString lineCountBox(const QString &lines)
{
    return u"입력하신 상품명 단수가 <"_s + lines
        + u" >단입니다.\r\n저울에서는 상품명 단수가 2.5단을 넘게 인쇄할수 없습니다.\r\n확인하시길......"_s;
}

} // namespace

// Sums up which controls are enabled in one text, so that a whole state is compared at once.
// "11011 10 11 11" reads: all buttons on but cancel; data control on, grid off; PLU box and inputs
// on; copy and sort on.
QString ItemFormTest::look()
{
    // new edit cancel delete print | data control, grid | PLU box, the inputs | copy, sort
    QString out;
    for (const QString &b : {u"cmdNew"_s, u"cmdEdit"_s, u"cmdCancel"_s, u"cmdDelete"_s, u"cmdPrint"_s})
        out += child<QPushButton>(b)->isEnabled() ? u'1' : u'0';
    out += u' ';
    out += child<QWidget>(u"dtaItem"_s)->isEnabled() ? u'1' : u'0';
    out += child<QWidget>(u"dbgItem"_s)->isEnabled() ? u'1' : u'0';
    out += u' ';
    out += child<QWidget>(u"mskcPluno"_s)->isEnabled() ? u'1' : u'0';
    const QStringList inputs{u"txtcItmn1"_s, u"txtcItmn2"_s, u"txtcItmn3"_s, u"txtcItmn4"_s, u"cbocJunb1"_s,
                             u"cbocJunb2"_s, u"cbocJunb3"_s, u"cbocJunb4"_s, u"cbocJunfg"_s, u"cbocYuhfl"_s,
                             u"mskcItmco"_s, u"mskcJupri"_s, u"mskcJugkg"_s, u"mskcTarew"_s, u"mskcJunsu"_s,
                             u"mskcYuhsu"_s, u"mskcKang2"_s};
    int enabled = 0;
    for (const QString &i : inputs)
        enabled += child<QWidget>(i)->isEnabled() ? 1 : 0;
    // The seventeen inputs share one character. If only some of them are enabled it is '?', which
    // no expected text contains, so a state that is switched only in part fails the comparison.
    out += enabled == 0 ? u'0' : enabled == int(inputs.size()) ? u'1' : u'?';
    out += u' ';
    out += child<QWidget>(u"chkCopy"_s)->isEnabled() ? u'1' : u'0';
    out += child<QWidget>(u"chkItem"_s)->isEnabled() ? u'1' : u'0';
    return out;
}

// Empty when nothing has the focus, so a lost focus shows up as a failed comparison rather than a
// null access.
QString ItemFormTest::focused() const
{
    return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
}

// Entering with the Tab reason selects the old text, so the digits replace it. With empty digits
// the box is only entered, which editKeepsASixDigitPrice() uses.
void ItemFormTest::typeInto(const QString &box, const QString &digits)
{
    auto *m = child<MaskedBox>(box);
    m->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(m, digits); // the whole text is selected on entering
}

// The text goes through the line's guard, so it is converted to the width of the line: "ABC" in a
// full-width line becomes "ＡＢＣ". lineCount() uses setBoxText() instead, which puts the text in as
// it is given.
void ItemFormTest::typeLine(int line, const QString &text)
{
    auto *l = child<LineBox>(u"txtcItmn"_s + QString::number(line));
    l->setFocus(Qt::TabFocusReason);
    l->selectAll();
    l->guard().insert(text); // as typed or committed by the input method
}

// Walks from Browse to Adding, back, to Editing and back, and compares the controls, the button
// captions, the focus and the number shown at each stop. Nothing is saved on the way, so one row
// and no message box must remain.
void ItemFormTest::stateLooks()
{
    addItem({{u"cPluno"_s, u"000012"_s}, {u"cItmn1"_s, u"사과"_s}});
    openForm();
    QCOMPARE(look(), u"11011 10 11 11"_s); // as the window opens
    child<QPushButton>(u"cmdNew"_s)->click();
    QCOMPARE(m_form->state(), ItemForm::State::Adding);
    // While adding, the new button turns into the save button and only cancel joins it; the data
    // control, the grid and the sort box are off, so the current record cannot change under the
    // new one.
    QCOMPARE(look(), u"10100 00 11 10"_s);
    QCOMPARE(child<QPushButton>(u"cmdNew"_s)->text(), u"저장(&S)"_s);
    QCOMPARE(focused(), u"mskcPluno"_s);
    child<QPushButton>(u"cmdCancel"_s)->click();
    QCOMPARE(m_form->state(), ItemForm::State::Browse);
    // Browse looks different here than on opening: the grid is now on and the inputs are off,
    // where before it was the other way round.
    QCOMPARE(look(), u"11011 11 10 11"_s); // after a return to Browse
    QCOMPARE(child<QPushButton>(u"cmdNew"_s)->text(), u"신규(&N)"_s);
    QCOMPARE(focused(), u"mskcPluno"_s);
    QCOMPARE(child<MaskedBox>(u"mskcPluno"_s)->boxText(), u"    12"_s);
    child<QPushButton>(u"cmdEdit"_s)->click();
    QCOMPARE(m_form->state(), ItemForm::State::Editing);
    // An edit keeps the number of its record, so the PLU box is the one input that is off.
    QCOMPARE(look(), u"01100 00 01 10"_s);
    QCOMPARE(child<QPushButton>(u"cmdEdit"_s)->text(), u"저장(&S)"_s);
    QCOMPARE(child<MaskedBox>(u"mskcPluno"_s)->boxText(), u"000012"_s); // the stored text
    QCOMPARE(focused(), u"cbocJunb1"_s);
    child<QPushButton>(u"cmdCancel"_s)->click();
    QCOMPARE(look(), u"11011 11 10 11"_s);
    QCOMPARE(child<QPushButton>(u"cmdEdit"_s)->text(), u"수정(&U)"_s);
    QCOMPARE(db().rows(u"Item"_s).size(), 1);
    QCOMPARE(boxes().texts(), QStringList());
}

void ItemFormTest::lineCount_data()
{
    QTest::addColumn<QString>("sizes"); // the four lists' indexes
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("refused"); // the half-lines shown, or empty when stored
    QTest::newRow("lines 1-3 large, text on 3") << u"0001"_s << QStringList{u"A"_s, u"B"_s, u"C"_s, u""_s} << u" 3"_s;
    QTest::newRow("large large small small, text on 4") << u"0011"_s << QStringList{u"A"_s, u"B"_s, u"C"_s, u"D"_s}
                                                        << u" 3"_s;
    QTest::newRow("three large, one small") << u"0001"_s << QStringList{u"A"_s, u"B"_s, u"C"_s, u"D"_s} << u" 3.5"_s;
    QTest::newRow("four large") << u"0000"_s << QStringList{u"A"_s, u"B"_s, u"C"_s, u"D"_s} << u" 4"_s;
    QTest::newRow("one large among four") << u"0121"_s << QStringList{u"A"_s, u"B"_s, u"C"_s, u"D"_s} << u""_s;
    QTest::newRow("lines 3 and 4 empty") << u"0000"_s << QStringList{u"A"_s, u"B"_s, u""_s, u""_s} << u""_s;
    QTest::newRow("text on line 4 only: all sizes count") << u"0001"_s << QStringList{u"A"_s, u""_s, u""_s, u"D"_s}
                                                          << u" 3.5"_s;
    QTest::newRow("full-width blanks are no text") << u"0000"_s
                                                   << QStringList{u"A"_s, u"B"_s, u"\u3000 "_s, u"  "_s} << u""_s;
    QTest::newRow("before the name check") << u"0001"_s << QStringList{u""_s, u""_s, u""_s, u"D"_s} << u" 3.5"_s;
}

// Each case runs twice, once as a new item and once as an edit, since both saves must apply the
// same rule. A refusal keeps the state, puts the focus on the second size list and leaves the
// stored row with its name Z.
void ItemFormTest::lineCount()
{
    QFETCH(QString, sizes);
    QFETCH(QStringList, lines);
    QFETCH(QString, refused);
    for (const bool edit : {false, true}) {
        m_form.reset();
        openDatabase(); // the old one closed before the next one is installed
        // Each pass starts from 0, whatever the form dropped above left in the count; openForm()
        // then raises it to 1.
        forms::OpenWindowCount = 0;
        boxes().clear();
        addItem({{u"cPluno"_s, u"     5"_s}, {u"cItmn1"_s, u"Z"_s}});
        openForm();
        child<QPushButton>(edit ? u"cmdEdit"_s : u"cmdNew"_s)->click();
        if (!edit)
            child<MaskedBox>(u"mskcPluno"_s)->setBoxText(u"    12"_s);
        for (int i = 0; i < 4; ++i) {
            child<QComboBox>(u"cbocJunb"_s + QString::number(i + 1))->setCurrentIndex(sizes[i].digitValue());
            child<LineBox>(u"txtcItmn"_s + QString::number(i + 1))->setBoxText(lines[i]);
        }
        child<QPushButton>(edit ? u"cmdEdit"_s : u"cmdNew"_s)->click();
        if (refused.isEmpty()) {
            QCOMPARE(boxes().texts(), QStringList());
            QCOMPARE(m_form->state(), ItemForm::State::Browse);
            const QList<QStringList> rows = db().rows(u"Item"_s);
            QCOMPARE(fieldOf(rows.last(), u"cItmn2"_s), lines[1]);
            // The index of a size list is stored as it stands, so the third digit of sizes is the
            // text expected in the field.
            QCOMPARE(fieldOf(rows.last(), u"cJunb3"_s), sizes.mid(2, 1));
        } else {
            QCOMPARE(boxes().texts(), QStringList{lineCountBox(refused)});
            QCOMPARE(boxes().shown().front().title, kTitle);
            QCOMPARE(focused(), u"cbocJunb2"_s);
            QCOMPARE(m_form->state(), edit ? ItemForm::State::Editing : ItemForm::State::Adding);
            QCOMPARE(db().rows(u"Item"_s).size(), 1);
            QCOMPARE(fieldOf(db().rows(u"Item"_s).front(), u"cItmn1"_s), u"Z"_s);
        }
    }
}

// Each case breaks one or two rules at once, and the box that appears shows which is checked
// first: the name, then the message, then the number. A full-width blank is no name, and "00"
// reads as message 0, which needs no entry in the table.
void ItemFormTest::decisionOrder_data()
{
    QTest::addColumn<QString>("plu");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("box"); // empty: stored
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("focus");
    QTest::newRow("blank PLU, no name: the name first") << u""_s << u""_s << u""_s << kNoName << kTitle
                                                        << u"txtcItmn1"_s;
    QTest::newRow("blank PLU, missing message") << u""_s << u"A"_s << u"5"_s << kNoMessage << kTitle << u"mskcKang2"_s;
    QTest::newRow("blank PLU") << u""_s << u"A"_s << u""_s << kBadPlu << u"베르딘 전자저울(New_Item1)"_s
                               << u"mskcPluno"_s;
    QTest::newRow("PLU 0") << u"000"_s << u"A"_s << u"0"_s << kBadPlu << u"베르딘 전자저울(New_Item1)"_s
                           << u"mskcPluno"_s;
    QTest::newRow("no name, missing message") << u"12"_s << u"\u3000"_s << u"5"_s << kNoName << kTitle
                                              << u"txtcItmn1"_s;
    QTest::newRow("missing message") << u"12"_s << u"A"_s << u"5"_s << kNoMessage << kTitle << u"mskcKang2"_s;
    QTest::newRow("message 3 exists") << u"12"_s << u"A"_s << u"3"_s << u""_s << u""_s << u"mskcPluno"_s;
    QTest::newRow("message 0 needs none") << u"12"_s << u"A"_s << u"00"_s << u""_s << u""_s << u"mskcPluno"_s;
}

// Fills a new item and saves it. A refusal must raise exactly one box, stay in Adding, store
// nothing and put the focus on the input at fault; a save returns to Browse with the focus in the
// PLU box.
void ItemFormTest::decisionOrder()
{
    QFETCH(QString, plu);
    QFETCH(QString, name);
    QFETCH(QString, message);
    QFETCH(QString, box);
    QFETCH(QString, title);
    QFETCH(QString, focus);
    db().addRow(u"Kanggo"_s, {{u"cMesno"_s, u" 3"_s}});
    openForm();
    child<QPushButton>(u"cmdNew"_s)->click();
    child<MaskedBox>(u"mskcPluno"_s)->setBoxText(plu);
    child<LineBox>(u"txtcItmn1"_s)->setBoxText(name);
    child<MaskedBox>(u"mskcKang2"_s)->setBoxText(message);
    // Parks the focus in a list that no case expects, so the final focus can only have been set by
    // the save.
    child<QWidget>(u"cbocYuhfl"_s)->setFocus(Qt::TabFocusReason);
    child<QPushButton>(u"cmdNew"_s)->click();
    QCoreApplication::processEvents(); // no check of a left box follows
    if (box.isEmpty()) {
        QCOMPARE(boxes().texts(), QStringList());
        QCOMPARE(m_form->state(), ItemForm::State::Browse);
        QCOMPARE(db().rows(u"Item"_s).size(), 1);
    } else {
        QCOMPARE(boxes().texts(), QStringList{box});
        QCOMPARE(boxes().shown().front().title, title);
        QCOMPARE(m_form->state(), ItemForm::State::Adding);
        QCOMPARE(db().rows(u"Item"_s).size(), 0);
    }
    QCOMPARE(focused(), focus);
}

// An answer of -1 means that no question may come up. 7 is not stored and starts a new item; 12 is
// found although it is stored as "000012", since numbers are compared by value; 0 gets a message
// and keeps the focus in the box. After OK the stored text is shown, after Cancel the aligned one.
void ItemFormTest::pluLookUp_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("copy");
    QTest::addColumn<int>("answer"); // to the question, when there is one
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("pluShown");
    const int ok = int(forms::Answer::Ok);
    const int cancel = int(forms::Answer::Cancel);
    const int browse = int(ItemForm::State::Browse);
    for (const int key : {int(Qt::Key_Return), int(Qt::Key_Tab)}) {
        const QString k = key == Qt::Key_Tab ? u"Tab: "_s : u"Enter: "_s;
        QTest::newRow(qPrintable(k + u"not found"_s))
            << key << u"7"_s << false << -1 << int(ItemForm::State::Adding) << u"cbocJunb1"_s << u"     7"_s;
        QTest::newRow(qPrintable(k + u"not found, copy"_s))
            << key << u"7"_s << true << -1 << int(ItemForm::State::Adding) << u"cbocJunb1"_s << u"     7"_s;
        QTest::newRow(qPrintable(k + u"found, OK"_s))
            << key << u"12"_s << false << ok << int(ItemForm::State::Editing) << u"cbocJunb1"_s << u"000012"_s;
        QTest::newRow(qPrintable(k + u"found, Cancel"_s))
            << key << u"12"_s << false << cancel << browse << u"cbocJunb1"_s << u"    12"_s;
        QTest::newRow(qPrintable(k + u"0"_s)) << key << u"0"_s << false << -1 << browse << u"mskcPluno"_s << u"0     "_s;
    }
    // Shift+Tab is key 9 too: the look-up runs, then the focus goes back once.
    QTest::newRow("Shift+Tab: not found") << int(Qt::Key_Backtab) << u"7"_s << false << -1
                                          << int(ItemForm::State::Adding) << u"cmdCancel"_s << u"     7"_s;
}

// Enter and Tab in the PLU box look up the typed number. Record 3 is current at the start, so with
// the copy box ticked a new item takes over its name, size and item code, and without it the
// fields are at their defaults.
void ItemFormTest::pluLookUp()
{
    QFETCH(int, key);
    QFETCH(QString, typed);
    QFETCH(bool, copy);
    QFETCH(int, answer);
    QFETCH(int, state);
    QFETCH(QString, focus);
    QFETCH(QString, pluShown);
    addItem({{u"cPluno"_s, u"     3"_s}, {u"cItmn1"_s, u"셋"_s}, {u"cJunb2"_s, u"2"_s}, {u"cItmco"_s, u"     333"_s}});
    addItem({{u"cPluno"_s, u"000012"_s}, {u"cItmn1"_s, u"열둘"_s}});
    openForm();
    child<QCheckBox>(u"chkCopy"_s)->setChecked(copy);
    // The answer has to be laid ready first, because the question comes up and is answered while
    // the key press below is being handled.
    if (answer >= 0)
        boxes().answer(forms::Answer(answer));
    typeInto(u"mskcPluno"_s, typed);
    QTest::keyClick(child<QWidget>(u"mskcPluno"_s), Qt::Key(key));
    QCOMPARE(int(m_form->state()), state);
    QCOMPARE(focused(), focus);
    QCOMPARE(child<MaskedBox>(u"mskcPluno"_s)->boxText(), pluShown);
    if (answer >= 0) {
        // Asked once, on the record found.
        QCOMPARE(boxes().texts(), QStringList{u" 12번의 자료가 있습니다. \r\n수정하시겠습니까? "_s});
        QCOMPARE(boxes().shown().front().title, u"베르딘 전자저울(Item_pluno1)"_s);
        QCOMPARE(boxes().shown().front().buttons, forms::Buttons::OkCancel);
        // The form has moved from record 3 to the one it found, which is second in number order;
        // it stays there even when the question is cancelled.
        QCOMPARE(caption(), u"아이템    Record: 2"_s);
    } else if (typed == u"0"_s) {
        QCOMPARE(boxes().texts(), QStringList{u"호출번호를 입력하십시오."_s});
        QCOMPARE(boxes().shown().front().title, kTitle);
    } else {
        QCOMPARE(boxes().texts(), QStringList());
        // A copy repeats the current record but its number.
        QCOMPARE(child<LineBox>(u"txtcItmn1"_s)->text(), copy ? u"셋"_s : QString());
        QCOMPARE(child<QComboBox>(u"cbocJunb2"_s)->currentIndex(), copy ? 2 : 1);
        QCOMPARE(child<MaskedBox>(u"mskcItmco"_s)->boxText(), copy ? u"     333"_s : u"        "_s);
    }
}

// The same number 12 in two spellings; both have to count as taken.
void ItemFormTest::existingPluRefused_data()
{
    QTest::addColumn<QString>("stored");
    QTest::newRow("received in the wire's form") << u"000012"_s;
    QTest::newRow("in the form's own") << u"    12"_s;
}

// A new item must not take a number that is already stored. After the refusal the input is kept
// and the PLU box has the focus, so typing 13 replaces the 12 and the next save stores the same
// record under "    13".
void ItemFormTest::existingPluRefused()
{
    QFETCH(QString, stored);
    addItem({{u"cPluno"_s, stored}, {u"cItmn1"_s, u"열둘"_s}});
    openForm();
    child<QPushButton>(u"cmdNew"_s)->click();
    QTest::keyClicks(child<QWidget>(u"mskcPluno"_s), u"12"_s);
    typeLine(1, u"ABC"_s);
    child<QPushButton>(u"cmdNew"_s)->click();
    QCOMPARE(boxes().texts(), QStringList{kInUse});
    QCOMPARE(boxes().shown().front().title, u"베르딘 전자저울(New_Item2)"_s);
    QCOMPARE(m_form->state(), ItemForm::State::Adding);
    QCOMPARE(focused(), u"mskcPluno"_s);
    QCOMPARE(child<LineBox>(u"txtcItmn1"_s)->text(), u"ＡＢＣ"_s);
    QCOMPARE(db().rows(u"Item"_s).size(), 1);
    // Another number saves the same record.
    QTest::keyClicks(child<QWidget>(u"mskcPluno"_s), u"13"_s);
    child<QPushButton>(u"cmdNew"_s)->click();
    QCOMPARE(m_form->state(), ItemForm::State::Browse);
    QCOMPARE(fieldOf(db().rows(u"Item"_s).last(), u"cPluno"_s), u"    13"_s);
}

void ItemFormTest::storeFailureKeepsTheState_data()
{
    QTest::addColumn<bool>("edit");
    QTest::addColumn<QString>("failure"); // "trigger" or "long line"
    QTest::newRow("new save, update refused") << false << u"trigger"_s;
    QTest::newRow("edit save, update refused") << true << u"trigger"_s;
    QTest::newRow("edit save, a line past 104 bytes") << true << u"long line"_s;
    QTest::newRow("new save, no table Kanggo") << false << u"no Kanggo"_s;
}

// Makes the save fail in several ways and expects the same each time: one error box, the state and
// all typed texts unchanged, and the table as it was before. Without Kanggo the failure comes from
// looking up the message, in the other cases from writing the record.
void ItemFormTest::storeFailureKeepsTheState()
{
    QFETCH(bool, edit);
    QFETCH(QString, failure);
    // 60 half-width characters fit the field; their full-width forms (120 bytes) do not.
    const QString sixty = QString(60, u'x');
    addItem({{u"cPluno"_s, u"     1"_s}, {u"cItmn1"_s, u"하나"_s}, {u"cJunb2"_s, u"2"_s}, {u"cItmn2"_s, sixty}});
    if (failure == u"trigger"_s) {
        char *error = nullptr;
        // The triggers let SQLite itself refuse the write, so all checks of the form have passed
        // when the save fails. They are created after the row is added, which they would otherwise
        // stop as well.
        QCOMPARE(sqlite3_exec(store::OpenDb->handle(),
                              "CREATE TRIGGER refuse_insert BEFORE INSERT ON Item BEGIN SELECT RAISE(ABORT, 'no'); END;"
                              "CREATE TRIGGER refuse_update BEFORE UPDATE ON Item BEGIN SELECT RAISE(ABORT, 'no'); END;",
                              nullptr, nullptr, &error),
                 SQLITE_OK);
    }
    const QList<QStringList> before = db().rows(u"Item"_s);
    openForm();
    child<QPushButton>(edit ? u"cmdEdit"_s : u"cmdNew"_s)->click();
    if (!edit)
        QTest::keyClicks(child<QWidget>(u"mskcPluno"_s), u"2"_s);
    typeLine(1, u"TWO"_s);
    typeInto(u"mskcJugkg"_s, u"250"_s);
    if (failure == u"long line"_s) {
        child<QComboBox>(u"cbocJunb2"_s)->setFocus(Qt::TabFocusReason);
        child<QComboBox>(u"cbocJunb2"_s)->setCurrentIndex(0);
        forms::focusNextControl(child<QWidget>(u"cbocJunb2"_s)); // converted to full width
        QCOMPARE(child<LineBox>(u"txtcItmn2"_s)->text(), forms::toFullWidth(sixty));
    } else if (failure == u"no Kanggo"_s) {
        char *error = nullptr;
        QCOMPARE(sqlite3_exec(store::OpenDb->handle(), "DROP TABLE Kanggo", nullptr, nullptr, &error), SQLITE_OK);
        // A number other than 0 is needed here, since 0 would pass without a look at the missing
        // table.
        child<MaskedBox>(u"mskcKang2"_s)->setBoxText(u" 7"_s);
    }
    child<QPushButton>(edit ? u"cmdEdit"_s : u"cmdNew"_s)->click();
    QCOMPARE(boxes().shown().size(), size_t(1));
    // The error number depends on the cause, so only the common ending of the text is compared.
    QVERIFY2(boxes().shown()[0].text.endsWith(u") 에러입니다."_s), qPrintable(boxes().shown()[0].text));
    QCOMPARE(boxes().shown()[0].title, edit ? u"베르딘 전자저울(Edit_Item3)"_s : u"베르딘 전자저울(New_Item3)"_s);
    QCOMPARE(m_form->state(), edit ? ItemForm::State::Editing : ItemForm::State::Adding);
    QCOMPARE(child<LineBox>(u"txtcItmn1"_s)->text(), u"ＴＷＯ"_s);
    // Still at the left as it was typed: a failed save must not leave its aligned form in the box.
    // The stored text below is "  250".
    QCOMPARE(child<MaskedBox>(u"mskcJugkg"_s)->boxText(), u"250  "_s);
    QCOMPARE(db().rows(u"Item"_s), before); // nothing stored in part
    // The pending record is still there: once the file takes it, the same save stores it.
    if (failure == u"trigger"_s) {
        char *error = nullptr;
        QCOMPARE(sqlite3_exec(store::OpenDb->handle(), "DROP TRIGGER refuse_insert; DROP TRIGGER refuse_update;",
                              nullptr, nullptr, &error),
                 SQLITE_OK);
        child<QPushButton>(edit ? u"cmdEdit"_s : u"cmdNew"_s)->click();
        QCOMPARE(m_form->state(), ItemForm::State::Browse);
        QCOMPARE(fieldOf(db().rows(u"Item"_s).last(), u"cJugkg"_s), u"  250"_s);
    }
}

// Fills some boxes and leaves the others alone, then compares the whole stored row. It fixes the
// form in which each field reaches the table, whether it was typed or not.
void ItemFormTest::storedForms()
{
    db().addRow(u"Kanggo"_s, {{u"cMesno"_s, u" 3"_s}});
    openForm();
    child<QPushButton>(u"cmdNew"_s)->click();
    QTest::keyClicks(child<QWidget>(u"mskcPluno"_s), u"12"_s);
    typeLine(1, u"사과"_s);
    typeInto(u"mskcJupri"_s, u"1500"_s); // weighing mode: five places
    QCOMPARE(child<MaskedBox>(u"mskcJupri"_s)->places(), 5);
    typeInto(u"mskcKang2"_s, u"3"_s);
    typeInto(u"mskcItmco"_s, u"0042"_s);
    child<QComboBox>(u"cbocYuhfl"_s)->setCurrentIndex(4);
    child<QPushButton>(u"cmdNew"_s)->click();
    QCOMPARE(boxes().texts(), QStringList());
    const QList<QStringList> rows = db().rows(u"Item"_s);
    QCOMPARE(rows.size(), 1);
    // Numbers are stored right-aligned to the width of their field. The price takes six places
    // although its box had five, "0042" loses its zeros, and number boxes left blank are stored as
    // 0 and not as blanks. Lists are stored as their index: 4 for the one set above, the defaults
    // for the rest.
    const QStringList expected{u"    12"_s, u"사과"_s, u""_s, u""_s, u""_s, u"0"_s, u"  1500"_s, u"    0"_s,
                               u" 0"_s, u"   0"_s, u"4"_s, u"  0"_s, u"      42"_s, u" 3"_s, u"0"_s, u"1"_s,
                               u"1"_s, u"1"_s};
    QCOMPARE(rows.front(), expected);
    QCOMPARE(caption(), u"아이템    Record: 1"_s);
    QCOMPARE(look(), u"11011 11 10 11"_s);
    QCOMPARE(focused(), u"mskcPluno"_s);
}

// In weighing mode the box shows only 23456 of the price 123456. Saving what the box shows would
// lose the first digit, so an edit writes the price only when one was typed.
void ItemFormTest::editKeepsASixDigitPrice()
{
    addItem({{u"cPluno"_s, u"     1"_s}, {u"cItmn1"_s, u"하나"_s}, {u"cJunfg"_s, u"0"_s}, {u"cJupri"_s, u"123456"_s}});
    openForm();
    QCOMPARE(child<MaskedBox>(u"mskcJupri"_s)->boxText(), u"23456"_s);
    child<QPushButton>(u"cmdEdit"_s)->click();
    typeInto(u"mskcItmco"_s, u"7"_s);
    // Passing through the box, which selects its text, must not count as a change.
    typeInto(u"mskcJupri"_s, QString()); // entered and left, nothing typed
    child<QPushButton>(u"cmdEdit"_s)->click();
    QCOMPARE(boxes().texts(), QStringList());
    QStringList row = db().rows(u"Item"_s).front();
    QCOMPARE(fieldOf(row, u"cJupri"_s), u"123456"_s);
    QCOMPARE(fieldOf(row, u"cItmco"_s), u"       7"_s);
    // A price typed in is written.
    child<QPushButton>(u"cmdEdit"_s)->click();
    typeInto(u"mskcJupri"_s, u"900"_s);
    child<QPushButton>(u"cmdEdit"_s)->click();
    row = db().rows(u"Item"_s).front();
    // A typed price does replace the stored one, all six places of it.
    QCOMPARE(fieldOf(row, u"cJupri"_s), u"   900"_s);
    QCOMPARE(caption(), u"아이템    Record: 1"_s);
}

// The first part opens an edit and saves it unchanged: mode 7 must survive, because the list had
// nothing to write. The second part copies the record under number 2.
void ItemFormTest::copyAndUnselectedLists()
{
    // An unknown sale-mode code shows no selection: an edit keeps it, a copy leaves the new
    // record the field's default.
    addItem({{u"cPluno"_s, u"     1"_s}, {u"cItmn1"_s, u"하나"_s}, {u"cItmn3"_s, u"셋째줄"_s},
             {u"cJunfg"_s, u"7"_s}, {u"cJupri"_s, u"  1500"_s}, {u"cTarew"_s, u"  20"_s}, {u"cKang2"_s, u" 0"_s},
             {u"cJunb3"_s, u"2"_s}, {u"cYuhfl"_s, u"3"_s}, {u"cYuhsu"_s, u"  5"_s}});
    openForm();
    QCOMPARE(child<QComboBox>(u"cbocJunfg"_s)->currentIndex(), -1);
    child<QPushButton>(u"cmdEdit"_s)->click();
    child<QPushButton>(u"cmdEdit"_s)->click();
    QCOMPARE(fieldOf(db().rows(u"Item"_s).front(), u"cJunfg"_s), u"7"_s);

    child<QCheckBox>(u"chkCopy"_s)->setChecked(true);
    child<QPushButton>(u"cmdNew"_s)->click();
    QCOMPARE(child<MaskedBox>(u"mskcPluno"_s)->boxText(), u"      "_s); // LastPluText
    QTest::keyClicks(child<QWidget>(u"mskcPluno"_s), u"2"_s);
    child<QPushButton>(u"cmdNew"_s)->click();
    QCOMPARE(boxes().texts(), QStringList());
    const QList<QStringList> rows = db().rows(u"Item"_s);
    QCOMPARE(rows.size(), 2);
    // The expected copy is the first row with two columns changed, so the comparison also proves
    // that the other columns, such as the third name line, the tare and the days, were repeated.
    QStringList copied = rows[0];
    copied[0] = u"     2"_s;
    copied[5] = u"0"_s; // cJunfg: the default
    QCOMPARE(rows[1], copied);
    QCOMPARE(caption(), u"아이템    Record: 2"_s);
}

// With the copy box ticked but no record to copy, a new item gets the usual defaults: index 0 for
// the first size, sale mode and shelf-life rule, 1 for the smaller sizes, and a blank tare. The
// tick itself stays.
void ItemFormTest::copyFromAnEmptyTable()
{
    openForm();
    child<QCheckBox>(u"chkCopy"_s)->setChecked(true);
    child<QPushButton>(u"cmdNew"_s)->click();
    for (const auto &[list, index] : QList<std::pair<QString, int>>{
             {u"cbocJunb1"_s, 0}, {u"cbocJunb2"_s, 1}, {u"cbocJunb4"_s, 1}, {u"cbocJunfg"_s, 0}, {u"cbocYuhfl"_s, 0}})
        QCOMPARE(child<QComboBox>(list)->currentIndex(), index);
    QCOMPARE(child<MaskedBox>(u"mskcTarew"_s)->boxText(), u"    "_s);
    QVERIFY(child<QCheckBox>(u"chkCopy"_s)->isChecked());
}

// Cancel normally shows the current record again, but here there is none. Only the number, the
// first two lines with their sizes and the item code are cleared.
void ItemFormTest::cancelInAnEmptyTable()
{
    openForm();
    child<QPushButton>(u"cmdNew"_s)->click();
    QTest::keyClicks(child<QWidget>(u"mskcPluno"_s), u"5"_s);
    typeLine(1, u"ONE"_s);
    typeLine(2, u"TWO"_s);
    typeLine(3, u"THREE"_s);
    typeInto(u"mskcItmco"_s, u"77"_s);
    typeInto(u"mskcJugkg"_s, u"300"_s);
    child<QPushButton>(u"cmdCancel"_s)->click();
    QCOMPARE(m_form->state(), ItemForm::State::Browse);
    QCOMPARE(child<MaskedBox>(u"mskcPluno"_s)->boxText(), u"      "_s);
    QCOMPARE(child<QComboBox>(u"cbocJunb1"_s)->currentIndex(), -1);
    QCOMPARE(child<QComboBox>(u"cbocJunb2"_s)->currentIndex(), -1);
    QCOMPARE(child<LineBox>(u"txtcItmn1"_s)->text(), QString());
    QCOMPARE(child<LineBox>(u"txtcItmn2"_s)->text(), QString());
    QCOMPARE(child<MaskedBox>(u"mskcItmco"_s)->boxText(), u"        "_s);
    // The others keep what was typed, disabled.
    QCOMPARE(child<LineBox>(u"txtcItmn3"_s)->text(), u"ＴＨＲＥＥ"_s);
    QCOMPARE(child<MaskedBox>(u"mskcJugkg"_s)->boxText(), u"300  "_s);
    QCOMPARE(child<QComboBox>(u"cbocJunb3"_s)->currentIndex(), 1);
    // Only a new item can be started. The grid is on and the inputs are off, unlike on a freshly
    // opened empty table, where look() gives "10000 10 11 11".
    QCOMPARE(look(), u"10000 11 10 11"_s);
    QCOMPARE(focused(), u"mskcPluno"_s);
    QCOMPARE(rowCount(), 0);
    QCOMPARE(boxes().texts(), QStringList());
}

// After a delete the next record takes over the place, and after the last one the new last:
// deleting the third of three leaves position 2 and number 2.
void ItemFormTest::deleteMoves_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("at");    // 0-based position of the deleted record
    QTest::addColumn<QString>("now"); // the caption's position and PLU shown after
    QTest::newRow("a middle one: the next") << 3 << 1 << u"2     3"_s;
    QTest::newRow("the last: the new last") << 3 << 2 << u"2     2"_s;
    QTest::newRow("the first: the next") << 3 << 0 << u"1     2"_s;
    QTest::newRow("the only one") << 1 << 0 << u"0"_s;
}

// Deletes one record after walking to it with the next button, and compares the table with a list
// from which the same entry was removed. The first click is answered with Cancel and must leave
// the table alone; the second, answered with OK, deletes.
void ItemFormTest::deleteMoves()
{
    QFETCH(int, count);
    QFETCH(int, at);
    QFETCH(QString, now);
    QList<QStringList> stored;
    for (int i = 1; i <= count; ++i)
        addItem({{u"cPluno"_s, u"     "_s + QString::number(i)}, {u"cItmn1"_s, u"품목"_s + QString::number(i)}});
    stored = db().rows(u"Item"_s);
    openForm();
    for (int i = 0; i < at; ++i)
        QTest::mouseClick(child<QWidget>(u"next"_s), Qt::LeftButton);
    // Each answer is laid ready before its click, since the question is asked and answered within
    // the click.
    boxes().answer(forms::Answer::Cancel);
    child<QPushButton>(u"cmdDelete"_s)->click();
    QCOMPARE(db().rows(u"Item"_s), stored);
    boxes().answer(forms::Answer::Ok);
    child<QPushButton>(u"cmdDelete"_s)->click();
    QCOMPARE(boxes().texts(), (QStringList{u"정말 삭제하시겠습니까?"_s, u"정말 삭제하시겠습니까?"_s}));
    QCOMPARE(boxes().shown()[1].title, kTitle);
    QCOMPARE(boxes().shown()[1].buttons, forms::Buttons::OkCancel);
    stored.removeAt(at);
    QCOMPARE(db().rows(u"Item"_s), stored);
    if (stored.isEmpty()) {
        QCOMPARE(look(), u"10000 10 11 11"_s);
        QCOMPARE(caption(), u"아이템    Record: 0"_s);
    } else {
        // The position and the six-place number are joined to one text: "2     3" is position 2
        // followed by "     3".
        QCOMPARE(caption() + child<MaskedBox>(u"mskcPluno"_s)->boxText(), u"아이템    Record: "_s + now);
        QCOMPARE(look(), u"11011 10 11 11"_s);
    }
}

// A trigger refuses the delete after the operator has agreed to it. The error must be shown and
// both rows must still be stored.
void ItemFormTest::refusedDeleteKeepsTheRecord()
{
    addItem({{u"cPluno"_s, u"     1"_s}, {u"cItmn1"_s, u"하나"_s}});
    addItem({{u"cPluno"_s, u"     2"_s}, {u"cItmn1"_s, u"둘"_s}});
    const QList<QStringList> stored = db().rows(u"Item"_s);
    char *error = nullptr;
    QCOMPARE(sqlite3_exec(store::OpenDb->handle(),
                          "CREATE TRIGGER refuse_delete BEFORE DELETE ON Item BEGIN SELECT RAISE(ABORT, 'no'); END;",
                          nullptr, nullptr, &error),
             SQLITE_OK);
    openForm();
    boxes().answer(forms::Answer::Ok);
    child<QPushButton>(u"cmdDelete"_s)->click();
    // The first box is the question and the second the error.
    QCOMPARE(boxes().shown().size(), size_t(2));
    QVERIFY(boxes().shown()[1].text.endsWith(u") 에러입니다."_s));
    QCOMPARE(boxes().shown()[1].title, u"베르딘 전자저울(Delete_Item2)"_s);
    QCOMPARE(db().rows(u"Item"_s), stored);
    // The routine went on with its next steps: the record after is current.
    QCOMPARE(caption(), u"아이템    Record: 2"_s);
    QCOMPARE(look(), u"11011 10 11 11"_s);
}

// In name order the records are 배 and 사과, and the new 가지 would sort before both. The save still
// leaves it current at the end, as record 3, and does not move it to its sorted place.
void ItemFormTest::newSaveInNameOrder()
{
    addItem({{u"cPluno"_s, u"     1"_s}, {u"cItmn1"_s, u"사과"_s}});
    addItem({{u"cPluno"_s, u"     2"_s}, {u"cItmn1"_s, u"배"_s}});
    openForm();
    child<QCheckBox>(u"chkItem"_s)->click();
    child<QPushButton>(u"cmdNew"_s)->click();
    QTest::keyClicks(child<QWidget>(u"mskcPluno"_s), u"3"_s);
    typeLine(1, u"가지"_s); // first by name
    child<QPushButton>(u"cmdNew"_s)->click();
    QCOMPARE(boxes().texts(), QStringList());
    QCOMPARE(caption(), u"아이템    Record: 3"_s);
    QCOMPARE(child<MaskedBox>(u"mskcPluno"_s)->boxText(), u"     3"_s);
    QCOMPARE(child<LineBox>(u"txtcItmn1"_s)->text(), u"가지"_s);
    auto *grid = child<forms::DataGrid>(u"dbgItem"_s);
    QCOMPARE(grid->model()->rowCount(), 3);
    // Grid rows count from 0, so record 3 is row 2.
    QCOMPARE(grid->currentIndex().row(), 2);
}

void ItemFormTest::closingStoresNothing_data()
{
    QTest::addColumn<QString>("button");
    QTest::newRow("adding") << u"cmdNew"_s;
    QTest::newRow("editing") << u"cmdEdit"_s;
}

// Closing in the middle of a new item or an edit drops the pending record without a question. The
// table stays as it was, and the window is counted out as after any other close.
void ItemFormTest::closingStoresNothing()
{
    QFETCH(QString, button);
    addItem({{u"cPluno"_s, u"     1"_s}, {u"cItmn1"_s, u"사과"_s}});
    const QList<QStringList> stored = db().rows(u"Item"_s);
    openForm();
    child<QPushButton>(button)->click();
    if (button == u"cmdNew"_s)
        QTest::keyClicks(child<QWidget>(u"mskcPluno"_s), u"9"_s);
    typeLine(1, u"바뀜"_s);
    m_form->close();
    QCOMPARE(db().rows(u"Item"_s), stored);
    QCOMPARE(boxes().texts(), QStringList());
    QCOMPARE(forms::OpenWindowCount, qint16(0));
}

// The row with "     0" comes first in number order and is the one removed; "   abc" also reads 0
// but stays and becomes current.
void ItemFormTest::editOfANumberZeroItem()
{
    // Only the first row numbered 0 goes at the activation; the second can be edited, and its
    // save is refused with the edit's title, the focus staying where it was.
    addItem({{u"cPluno"_s, u"     0"_s}, {u"cItmn1"_s, u"영"_s}});
    addItem({{u"cPluno"_s, u"   abc"_s}, {u"cItmn1"_s, u"문자"_s}});
    openForm();
    QCOMPARE(rowCount(), 1);
    child<QPushButton>(u"cmdEdit"_s)->click();
    QCOMPARE(focused(), u"cbocJunb1"_s);
    // Saved without a change: the number alone, which reads 0, makes the save fail. The PLU box is
    // off during an edit, so the focus stays in the first size list.
    child<QPushButton>(u"cmdEdit"_s)->click();
    QCOMPARE(boxes().texts(), QStringList{kBadPlu});
    QCOMPARE(boxes().shown().front().title, u"베르딘 전자저울(Edit_Item1)"_s);
    QCOMPARE(m_form->state(), ItemForm::State::Editing);
    QCOMPARE(focused(), u"cbocJunb1"_s);
}

// Message 9 does not exist, and both the check on leaving the box and the check of the save would
// report it. One click must lead to one box only.
void ItemFormTest::missingMessageByMouseAsksOnce()
{
    openForm();
    child<QPushButton>(u"cmdNew"_s)->click();
    QTest::keyClicks(child<QWidget>(u"mskcPluno"_s), u"4"_s);
    typeLine(1, u"넷"_s);
    typeInto(u"mskcKang2"_s, u"9"_s);
    // The press takes the focus from the box (its check is queued), the click saves.
    QTest::mouseClick(child<QWidget>(u"cmdNew"_s), Qt::LeftButton);
    // Lets the queued check of the box that was left run, so that a second message would be seen.
    QTest::qWait(20);
    QCOMPARE(boxes().texts(), QStringList{kNoMessage});
    QCOMPARE(focused(), u"mskcKang2"_s);
    QCOMPARE(m_form->state(), ItemForm::State::Adding);
}

// An edit save that keeps its number passes without a question, as in editKeepsASixDigitPrice();
// here the box changes the number, so the save has to compare it with the other rows, and by
// value, since 15 is stored as "000015".
void ItemFormTest::editThatRenumbersIsChecked()
{
    // A stored number the digit box cannot show as it is ("1.5" shows its digits, 15) is
    // renumbered by an edit save, which must not take the number of a received "000015".
    addItem({{u"cPluno"_s, u"   1.5"_s}, {u"cItmn1"_s, u"일점오"_s}});
    addItem({{u"cPluno"_s, u"000015"_s}, {u"cItmn1"_s, u"열다섯"_s}});
    const QList<QStringList> stored = db().rows(u"Item"_s);
    openForm();
    child<QPushButton>(u"cmdEdit"_s)->click();
    QCOMPARE(store::val(child<MaskedBox>(u"mskcPluno"_s)->boxText()), 15.0);
    child<QPushButton>(u"cmdEdit"_s)->click();
    QCOMPARE(boxes().texts(), QStringList{kInUse});
    QCOMPARE(boxes().shown().front().title, u"베르딘 전자저울(Edit_Item2)"_s);
    QCOMPARE(m_form->state(), ItemForm::State::Editing);
    QCOMPARE(db().rows(u"Item"_s), stored);
}

// --- what the operator types is what is stored --------------------------------------------

// The sale mode chosen in its list and the list left, as the operator does it.
void ItemFormTest::switchMode(int index)
{
    auto *mode = child<QComboBox>(u"cbocJunfg"_s);
    // The list needs the focus first, because the new mode takes effect only when the list loses
    // it.
    mode->setFocus(Qt::MouseFocusReason);
    mode->setCurrentIndex(index);
    forms::focusNextControl(mode); // leaves the list for the price box
}

// A press and release of the left button at x in the middle of the box's height.
void ItemFormTest::pressIn(QWidget *box, int x)
{
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(x, box->height() / 2));
}

// Mode 0 shows five places and mode 1 six. 654321 becomes 54321 on going to mode 0 and is whole
// again on coming back, so the hidden digit is remembered. Saved in mode 0 without typing, an edit
// keeps the stored 654321, while a new item stores " 54321", as its box shows it. A price typed
// after the switch wins in any case.
void ItemFormTest::modeSwitchKeepsThePrice_data()
{
    QTest::addColumn<QString>("storedMode"); // empty: a new item, typed in fixed-price mode
    QTest::addColumn<QString>("storedPrice");
    QTest::addColumn<QList<int>>("modes");   // the modes switched to, in order
    QTest::addColumn<QString>("typed");      // typed into the price box after the switches
    QTest::addColumn<QString>("shown");      // the box at the end
    QTest::addColumn<QString>("stored");
    const QList<int> there = {0};
    const QList<int> thereAndBack = {0, 1};
    QTest::newRow("edit 정액 654321, 계량 and back") << u"1"_s << u"654321"_s << thereAndBack << QString()
                                                  << u"654321"_s << u"654321"_s;
    QTest::newRow("edit 계량 123456 to 정액") << u"0"_s << u"123456"_s << QList<int>{1} << QString() << u"123456"_s
                                           << u"123456"_s;
    QTest::newRow("edit 정액 654321 to 계량, saved there") << u"1"_s << u"654321"_s << there << QString()
                                                        << u"54321"_s << u"654321"_s;
    QTest::newRow("edit, typed after the switch") << u"1"_s << u"654321"_s << there << u"777"_s << u"777  "_s
                                                 << u"   777"_s;
    QTest::newRow("new, typed 654321, 계량 and back") << QString() << u"654321"_s << thereAndBack << QString()
                                                  << u"654321"_s << u"654321"_s;
    QTest::newRow("new, typed 654321, saved in 계량") << QString() << u"654321"_s << there << QString()
                                                  << u"54321"_s << u" 54321"_s;
}

// An empty storedMode means a new item, whose price is typed in mode 1 before the switches;
// otherwise the row is stored first and then edited.
void ItemFormTest::modeSwitchKeepsThePrice()
{
    QFETCH(QString, storedMode);
    QFETCH(QString, storedPrice);
    QFETCH(QList<int>, modes);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, stored);
    const bool adding = storedMode.isEmpty();
    if (!adding)
        addItem({{u"cPluno"_s, u"     1"_s}, {u"cItmn1"_s, u"하나"_s}, {u"cJunfg"_s, storedMode},
                 {u"cJupri"_s, storedPrice}});
    openForm();
    auto *price = child<MaskedBox>(u"mskcJupri"_s);
    QPushButton *button = child<QPushButton>(adding ? u"cmdNew"_s : u"cmdEdit"_s);
    button->click();
    if (adding) {
        typeInto(u"mskcPluno"_s, u"1"_s);
        typeLine(1, u"하나"_s);
        switchMode(1);
        typeInto(u"mskcJupri"_s, storedPrice);
    }
    for (int mode : modes)
        switchMode(mode);
    if (!typed.isEmpty())
        QTest::keyClicks(price, typed); // the box has the focus, its text selected
    // Compared before the save, because afterwards the form shows the stored record in its place.
    QCOMPARE(price->boxText(), shown);
    button->click();
    QCOMPARE(boxes().texts(), QStringList());
    QCOMPARE(fieldOf(db().rows(u"Item"_s).front(), u"cJupri"_s), stored);
}

// If the press brings the focus, the digits replace the old text and start at the left: 1500 over
// "  990" gives "1500 ". If the box already had the focus, typing goes on from the caret and
// overwrites: 9 at the start of 12 gives 92, and 3 pressed in far to the right is put directly
// after the 12 and gives 123.
void ItemFormTest::pressThenDigits_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<bool>("focusedBefore"); // the box had the focus before the press
    QTest::addColumn<QString>("before");
    QTest::addColumn<double>("at");          // where the press lands, as a share of the width
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("after");
    // A press that brings the focus selects the whole text, as a Tab does.
    QTest::newRow("empty item code, middle") << u"mskcItmco"_s << false << QString() << 0.5 << u"555"_s
                                             << u"555     "_s;
    QTest::newRow("empty item code, right end") << u"mskcItmco"_s << false << QString() << 0.95 << u"555"_s
                                                << u"555     "_s;
    // A new item is in weighing mode: five places.
    QTest::newRow("price 990, middle") << u"mskcJupri"_s << false << u"  990"_s << 0.5 << u"1500"_s << u"1500 "_s;
    QTest::newRow("price 990, left end") << u"mskcJupri"_s << false << u"  990"_s << 0.05 << u"1500"_s
                                         << u"1500 "_s;
    // In the focused box the caret goes where the press was, never past the last digit.
    QTest::newRow("focused empty PLU, middle") << u"mskcPluno"_s << true << QString() << 0.5 << u"12"_s
                                               << u"12    "_s;
    QTest::newRow("focused empty PLU, right end") << u"mskcPluno"_s << true << QString() << 0.95 << u"12"_s
                                                  << u"12    "_s;
    QTest::newRow("focused PLU 12, past the digits") << u"mskcPluno"_s << true << u"12"_s << 0.95 << u"3"_s
                                                     << u"123   "_s;
    QTest::newRow("focused PLU 12, at its start") << u"mskcPluno"_s << true << u"12"_s << 0.0 << u"9"_s
                                                  << u"92    "_s;
}

// The text from before is typed when the box keeps the focus. Otherwise it is set directly and the
// focus moved to a list, so that the press is what brings it back.
void ItemFormTest::pressThenDigits()
{
    QFETCH(QString, box);
    QFETCH(bool, focusedBefore);
    QFETCH(QString, before);
    QFETCH(double, at);
    QFETCH(QString, typed);
    QFETCH(QString, after);
    openForm();
    child<QPushButton>(u"cmdNew"_s)->click(); // the PLU box has the focus
    auto *m = child<MaskedBox>(box);
    if (!before.isEmpty()) {
        if (focusedBefore) {
            QTest::keyClicks(m, before);
        } else {
            m->setBoxText(before);
            child<QComboBox>(u"cbocJunb1"_s)->setFocus(Qt::TabFocusReason);
        }
    }
    QCOMPARE(m->hasFocus(), focusedBefore);
    // The share is taken of the width less one, which keeps the press inside the box.
    pressIn(m, int(at * (m->width() - 1)));
    QVERIFY(m->hasFocus());
    QTest::keyClicks(m, typed);
    QCOMPARE(m->boxText(), after);
}

// Combines the presses of pressThenDigits() with a save, to show that digits typed after a click
// end up in the table and are aligned there: 7 becomes "     7" and 555 becomes "     555".
void ItemFormTest::typedAfterClicksIsStored()
{
    // 신규, then every box entered by a click in its middle: the digits typed are stored.
    openForm();
    child<QPushButton>(u"cmdNew"_s)->click();
    auto *plu = child<MaskedBox>(u"mskcPluno"_s);
    pressIn(plu, plu->width() / 2);
    QTest::keyClicks(plu, u"7"_s);
    typeLine(1, u"사과"_s);
    switchMode(1);
    // switchMode() has left the focus in the price box, so the first press takes it to the item
    // code and the second brings it back to the price.
    for (const auto &[name, digits] : {std::pair{u"mskcItmco"_s, u"555"_s}, std::pair{u"mskcJupri"_s, u"1500"_s}}) {
        auto *m = child<MaskedBox>(name);
        pressIn(m, m->width() / 2);
        QTest::keyClicks(m, digits);
    }
    child<QPushButton>(u"cmdNew"_s)->click();
    QCOMPARE(boxes().texts(), QStringList());
    const QStringList row = db().rows(u"Item"_s).front();
    QCOMPARE(fieldOf(row, u"cPluno"_s), u"     7"_s);
    QCOMPARE(fieldOf(row, u"cItmco"_s), u"     555"_s);
    QCOMPARE(fieldOf(row, u"cJupri"_s), u"  1500"_s);
}

void ItemFormTest::arrivalInALineSelectsNothing_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Tab") << u"cbocJunb1"_s << int(Qt::Key_Tab) << int(Qt::NoModifier);
    QTest::newRow("Enter") << u"cbocJunb1"_s << int(Qt::Key_Return) << int(Qt::NoModifier);
    QTest::newRow("Shift+Tab") << u"cbocJunb2"_s << int(Qt::Key_Backtab) << int(Qt::ShiftModifier);
}

// Qt selects the whole text of a line edit that is entered with Tab, and the next key would then
// wipe it out. Here the caret must stand at the start with nothing selected, so that a typed X is
// added in front of the name.
void ItemFormTest::arrivalInALineSelectsNothing()
{
    QFETCH(QString, from);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    addItem({{u"cPluno"_s, u"     1"_s}, {u"cItmn1"_s, u"국산 콩나물"_s}});
    openForm();
    child<QPushButton>(u"cmdEdit"_s)->click();
    auto *start = child<QWidget>(from);
    start->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(start, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    auto *line = child<LineBox>(u"txtcItmn1"_s);
    QCOMPARE(QApplication::focusWidget(), line);
    QVERIFY(!line->hasSelectedText());
    QTest::keyClicks(line, u"X"_s);
    QCOMPARE(line->text(), u"Ｘ국산　콩나물"_s); // the line is shown full-width on arrival
    child<QPushButton>(u"cmdEdit"_s)->click();
    QCOMPARE(fieldOf(db().rows(u"Item"_s).front(), u"cItmn1"_s), u"Ｘ국산　콩나물"_s);
}

// The recordset is closed under the open form, so the edit click meets an error on whatever it
// reads.
void ItemFormTest::closedRecordSetReadsOneText()
{
    // 3420 reads the one text of its number, as in every other window.
    addItem({{u"cPluno"_s, u"     1"_s}, {u"cItmn1"_s, u"하나"_s}});
    openForm();
    child<forms::DataControl>(u"dtaItem"_s)->close();
    child<QPushButton>(u"cmdEdit"_s)->click();
    QVERIFY(!boxes().shown().empty());
    // The number of boxes is left open; what counts is that each one shows the same text and the
    // title of the edit routine.
    for (const auto &shown : boxes().shown()) {
        QCOMPARE(shown.text, u"개체가 닫혔습니다(3420) 에러입니다."_s);
        QCOMPARE(shown.title, u"베르딘 전자저울(Edit_Item3)"_s);
    }
    boxes().clear();
}

QTEST_MAIN(ItemFormTest)
#include "ItemFormTest.moc"
