// The message form over a database file of the program's schema, shown (not run modal) so
// that the test drives it.
#include "FormTestBase.h"

#include "editors/KanggoForm.h"
#include "forms/Activation.h"
#include "forms/App.h"
#include "forms/DataControl.h"
#include "forms/Inputs.h"
#include "forms/MainWindowSink.h"
#include "forms/StatusLine.h"
#include "forms/WindowCount.h"
#include "store/DataFile.h"
#include "store/TextHelpers.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <memory>

#include <sqlite3.h>

using namespace Qt::StringLiterals;
using editors::RecordState;

namespace {
// cMesno, cMesg1, cJunb1 of a row in the table's own order; a Null reads as "<null>".
using Row = QStringList;
using Rows = QList<Row>;

// The plain title, as the delete question has it. Errors and refusals add a tag in brackets that
// tells the routine and step, such as "(New_Kang2)" for a number in use.
const QString kTitle = u"베르딘 전자저울"_s;
// Compared character by character, so the line breaks and the blank that starts the third line
// count too.
const QString kBlank = u"광고문 내용이 없습니다.\r\n광고문 내용은 꼭 입력해야 합니다.\r\n 확인하시길......"_s;
const QString kInUse = u"이미 존재하는 광고문번호입니다. 광고문번호를 변경하십시오"_s;
} // namespace

// The form moves between Browse, Adding and Editing. cmdNew and cmdEdit each work twice: the first
// click begins the add or edit, the second one saves it, and cmdCancel drops an add or edit. The
// tests follow this through state(), the buttons, the data control's caption, the boxes shown and
// the rows of Kanggo. Rows have to be added before open() for the form to start on them.
class KanggoFormTest : public QObject, private testsupport::FormTestBase<> {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void emptyTable();
    void recordDisplay();
    void newSaveStoresItsForms();
    void blankMessage_data();
    void blankMessage();
    void numberRefused_data();
    void numberRefused();
    void renumbering();
    void deleteMovesToFirst_data();
    void deleteMovesToFirst();
    void refusedDeleteKeepsTheRecord();
    void gridDoubleClickReadsAgain();
    void sizeWithoutSelectionLeftUnwritten();
    void sizeSwitchConvertsAndLimits();
    void updateFailureKeepsState_data();
    void updateFailureKeepsState();
    void closing_data();
    void closing();
    void closedRecordSetReadsOneText();
    void opensOnNew();

private:
    void addRows(const Rows &rows);
    Rows rows();
    editors::KanggoForm &open();
    template <class T>
    T *child(const char *name)
    {
        return m_form->findChild<T *>(QString::fromLatin1(name));
    }
    QPushButton *button(const char *name) { return child<QPushButton>(name); }
    forms::MaskedBox *number() { return child<forms::MaskedBox>("mskcMesno"); }
    forms::LineBox *message() { return child<forms::LineBox>("txtcMesg1"); }
    QComboBox *size() { return child<QComboBox>("cbocJunb1"); }
    // Ends in the position of the current record, counted from 1, or in 0 when there is none; the
    // tests use it to see where the form stands.
    QString caption() { return child<forms::DataControl>("dtaKanggo")->caption(); }
    void typeNumber(const QString &digits);
    void typeMessage(const QString &text);
    // The buttons' enabled states: new, edit, cancel, delete, print.
    QString buttonLook();

    // The test owns the form, so the object outlives close() and is destroyed by reset(). It must
    // not be made to delete itself on closing.
    std::unique_ptr<editors::KanggoForm> m_form;
};

void KanggoFormTest::init()
{
    // The activation object is shared by the whole process; without the reset it would carry over
    // what the previous test left in it.
    forms::Activation::instance().reset();
    startForm();
    forms::OpenWindowCount = 1; // the menu counted the window in
}

void KanggoFormTest::cleanup()
{
    // The form goes before the test base is taken down, so that nothing in it still uses the
    // database.
    m_form.reset();
    finishForm();
}

// Each row needs three texts. "<null>" becomes a real Null in the size field alone. As rows()
// reports a Null by the same word, one list can serve both as input and as expected result.
void KanggoFormTest::addRows(const Rows &rows)
{
    for (const Row &r : rows)
        db().addRow(u"Kanggo"_s, {{u"cMesno"_s, r[0]},
                                   {u"cMesg1"_s, r[1]},
                                   {u"cJunb1"_s, r[2] == u"<null>"_s ? store::Value{} : store::Value{r[2]}}});
}

Rows KanggoFormTest::rows()
{
    return db().rows(u"Kanggo"_s);
}

// Waits twice: for the window to be active, then for the number box to be disabled, which is its
// look in Browse. A timeout gives just a warning, and the test's own checks then have to fail.
editors::KanggoForm &KanggoFormTest::open()
{
    m_form = std::make_unique<editors::KanggoForm>();
    m_form->show();
    if (!QTest::qWaitForWindowActive(m_form.get()))
        qWarning("form not active");
    // The activation has run once the inputs follow the state.
    if (!QTest::qWaitFor([this] { return !number()->isEnabled(); }, 1000))
        qWarning("form not activated");
    return *m_form;
}

// Expects cmdNew or cmdEdit to have put the focus on the number box. If it is elsewhere, QCOMPARE
// records the failure and leaves this helper, not the calling test.
void KanggoFormTest::typeNumber(const QString &digits)
{
    QCOMPARE(QApplication::focusWidget(), number());
    QTest::keyClicks(number(), digits);
}

// Replaces the whole message. Taking the focus also makes the number box lose it, and that is when
// a typed "5" becomes " 5".
void KanggoFormTest::typeMessage(const QString &text)
{
    message()->setFocus(Qt::TabFocusReason);
    message()->selectAll();
    message()->guard().insert(text); // as typed or committed by the input method
}

// Three patterns occur in the tests: "10000" when browsing an empty table, "11011" when browsing
// with a record, and "10100" while adding, where the first button is the save and the third the
// cancel.
QString KanggoFormTest::buttonLook()
{
    QString look;
    for (const char *b : {"cmdNew", "cmdEdit", "cmdCancel", "cmdDelete", "cmdPrint"})
        look += button(b)->isEnabled() ? u'1' : u'0';
    return look;
}

void KanggoFormTest::emptyTable()
{
    open();
    QCOMPARE(m_form->windowTitle(), u"광고문 등록"_s);
    QCOMPARE(buttonLook(), u"10000"_s);
    // -1 is the combo box's value for no selection.
    QCOMPARE(size()->currentIndex(), -1);
    QCOMPARE(caption(), u"광고문    Record: 0"_s);
    QVERIFY(!number()->isEnabled() && !message()->isEnabled() && !size()->isEnabled());

    // An add cancelled in the empty table: two blanks, one blank, no size.
    button("cmdNew")->click();
    QCOMPARE(m_form->state(), RecordState::Adding);
    QCOMPARE(buttonLook(), u"10100"_s);
    QCOMPARE(button("cmdNew")->text(), u"저장(&S)"_s);
    // A new record starts on the second entry; saved untouched, it is stored as "1". The stored
    // codes "0", "1" and "2" match the list positions.
    QCOMPARE(size()->currentIndex(), 1);
    typeNumber(u"7"_s);
    button("cmdCancel")->click();
    QCOMPARE(m_form->state(), RecordState::Browse);
    QCOMPARE(number()->boxText(), u"  "_s);
    QCOMPARE(message()->text(), u" "_s);
    QCOMPARE(size()->currentIndex(), -1);
    QCOMPARE(buttonLook(), u"10000"_s);
    QCOMPARE(button("cmdNew")->text(), u"신규(&N)"_s);
    // The 7 typed before the cancel left no row behind.
    QCOMPARE(rows(), Rows());
    QCOMPARE(boxes().texts(), QStringList());
}

// The three rows cover the three ways a size is shown: a Null selects entry 1, the code "0"
// selects entry 0, and "7" selects nothing.
void KanggoFormTest::recordDisplay()
{
    addRows({{u" 1"_s, u"하나"_s, u"<null>"_s}, {u" 2"_s, u"둘"_s, u"0"_s}, {u" 3"_s, u"셋"_s, u"7"_s}});
    open();
    QCOMPARE(buttonLook(), u"11011"_s);
    QCOMPARE(size()->currentIndex(), 1); // a Null is "소전각"
    QCOMPARE(caption(), u"광고문    Record: 1"_s);
    auto *dc = child<forms::DataControl>("dtaKanggo");
    dc->moveNext();
    QCOMPARE(number()->boxText(), u" 2"_s);
    QCOMPARE(message()->text(), u"둘"_s);
    QCOMPARE(size()->currentIndex(), 0);
    dc->moveNext();
    QCOMPARE(size()->currentIndex(), -1); // a code outside the list
    QCOMPARE(caption(), u"광고문    Record: 3"_s);
    // Hints over the buttons stay until something else sets the status bar.
    QTest::mouseMove(button("cmdNew"));
    QTRY_COMPARE(forms::mainWindow().panelText(1), u"새로운 데이터를 입력한다."_s);
    QTest::mouseMove(button("cmdPrint"));
    QTRY_COMPARE(forms::mainWindow().panelText(1), u"목록을 프린터로 인쇄한다."_s);
    // A point near the form's corner, away from the buttons: leaving a button must not clear its
    // hint.
    QTest::mouseMove(m_form.get(), QPoint(5, 5));
    QTest::qWait(20);
    QCOMPARE(forms::mainWindow().panelText(1), u"목록을 프린터로 인쇄한다."_s);
}

// Saves an add that was entered by keyboard and leaves the size as offered. The number is stored
// right-aligned, the message full-width and the size as "1".
void KanggoFormTest::newSaveStoresItsForms()
{
    addRows({{u" 1"_s, u"하나"_s, u"1"_s}, {u" 9"_s, u"아홉"_s, u"2"_s}});
    open();
    button("cmdNew")->click();
    typeNumber(u"5"_s);
    // Enter moves on in all three inputs.
    QTest::keyClick(number(), Qt::Key_Return);
    QCOMPARE(number()->boxText(), u" 5"_s); // right-aligned when left
    QCOMPARE(QApplication::focusWidget(), size());
    QTest::keyClick(size(), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), message());
    QTest::keyClicks(message(), u"SALE"_s);
    QCOMPARE(message()->text(), u"ＳＡＬＥ"_s);
    QTest::keyClick(message(), Qt::Key_Return);
    // Checks that Enter leaves the message, without fixing which widget comes next.
    QVERIFY(QApplication::focusWidget() != message());
    button("cmdNew")->click();
    QCOMPARE(m_form->state(), RecordState::Browse);
    QCOMPARE(rows(), (Rows{{u" 1"_s, u"하나"_s, u"1"_s}, {u" 9"_s, u"아홉"_s, u"2"_s}, {u" 5"_s, u"ＳＡＬＥ"_s, u"1"_s}}));
    // 5 sorts between 1 and 9, yet the position is 3 and not 2: the new row stands last here.
    QCOMPARE(caption(), u"광고문    Record: 3"_s); // the record just added
    QCOMPARE(buttonLook(), u"11011"_s);
    QVERIFY(!number()->isEnabled());
    QCOMPARE(boxes().texts(), QStringList());
}

void KanggoFormTest::blankMessage_data()
{
    QTest::addColumn<bool>("edit");
    QTest::addColumn<bool>("copy");
    QTest::newRow("add") << false << false;
    QTest::newRow("add, copy box") << false << true;
    QTest::newRow("edit") << true << false;
}

// A blank message does more than refuse the save. The typed 4 is thrown away as well, and the form
// begins the add or edit again with its starting values.
void KanggoFormTest::blankMessage()
{
    QFETCH(bool, edit);
    QFETCH(bool, copy);
    const Rows stored{{u" 3"_s, u"세일"_s, u"2"_s}};
    addRows(stored);
    open();
    child<QCheckBox>("chkCopy")->setChecked(copy);
    button(edit ? "cmdEdit" : "cmdNew")->click();
    typeNumber(u"4"_s);
    typeMessage(u"   "_s); // blanks only, full-width as typed
    button(edit ? "cmdEdit" : "cmdNew")->click();
    QCOMPARE(boxes().shown().size(), size_t(1));
    QCOMPARE(boxes().shown()[0].text, kBlank);
    QCOMPARE(boxes().shown()[0].title, edit ? u"베르딘 전자저울(Edit_Kang1)"_s : u"베르딘 전자저울(New_Kang1)"_s);
    // A fresh add or edit has begun.
    QCOMPARE(m_form->state(), edit ? RecordState::Editing : RecordState::Adding);
    QCOMPARE(QApplication::focusWidget(), number());
    // The box holds two places and both are selected, so the next digit typed replaces the old
    // number as a whole.
    QCOMPARE(number()->selectedText().size(), 2);
    if (edit) {
        QCOMPARE(number()->boxText(), u" 3"_s);
        QCOMPARE(message()->text(), u"세일"_s);
        QCOMPARE(size()->currentIndex(), 2);
    } else {
        // A fresh add has no number even with the copy box set. The copy brings over the message
        // "세일" and size 2; without it the message is empty and the size is back at 1.
        QCOMPARE(number()->boxText(), u"  "_s);
        QCOMPARE(message()->text(), copy ? u"세일"_s : QString());
        QCOMPARE(size()->currentIndex(), copy ? 2 : 1);
    }
    QCOMPARE(rows(), stored);
}

// Numbers are compared by value, not by text: "05" and " 5" are the same number whichever of them
// is stored. 0, 00 and blank count as no number and give another text and tag than a number in
// use.
void KanggoFormTest::numberRefused_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("tag");
    const QString missing = u"빈칸이 있습니다. 빈칸을 채우시오."_s;
    QTest::newRow("05 when  5 exists") << u" 5"_s << u"05"_s << kInUse << u"New_Kang2"_s;
    QTest::newRow("5 when a received 05 exists") << u"05"_s << u"5"_s << kInUse << u"New_Kang2"_s;
    QTest::newRow("the same text") << u" 5"_s << u"5"_s << kInUse << u"New_Kang2"_s;
    QTest::newRow("0") << u" 5"_s << u"0"_s << missing << u"New_Kang1"_s;
    QTest::newRow("00") << u" 5"_s << u"00"_s << missing << u"New_Kang1"_s;
    QTest::newRow("blank") << u" 5"_s << QString() << missing << u"New_Kang1"_s;
}

// A refused number, unlike a blank message, leaves the add as it is: the typed message stays and
// just the number has to be entered again.
void KanggoFormTest::numberRefused()
{
    QFETCH(QString, stored);
    QFETCH(QString, typed);
    QFETCH(QString, text);
    QFETCH(QString, tag);
    addRows({{stored, u"있는 광고"_s, u"1"_s}});
    open();
    button("cmdNew")->click();
    typeNumber(typed);
    typeMessage(u"새광고"_s);
    button("cmdNew")->click();
    QCOMPARE(boxes().texts(), QStringList{text});
    QCOMPARE(boxes().shown()[0].title, kTitle + u'(' + tag + u')');
    QCOMPARE(m_form->state(), RecordState::Adding);
    QCOMPARE(QApplication::focusWidget(), number());
    QCOMPARE(number()->selectionStart(), 0);
    QCOMPARE(number()->selectedText().size(), 2);
    QCOMPARE(message()->text(), u"새광고"_s);
    QCOMPARE(rows(), (Rows{{stored, u"있는 광고"_s, u"1"_s}}));

    // Corrected, the same add saves.
    QTest::keyClicks(number(), u"12"_s);
    // The refused number was selected, so the 12 typed over it replaced it; the second save needs
    // nothing else.
    button("cmdNew")->click();
    QCOMPARE(m_form->state(), RecordState::Browse);
    QCOMPARE(rows().size(), 2);
    // rows() gives the table's own order, so the new record is the second. 12 fills both places
    // and has no leading blank.
    QCOMPARE(rows()[1], (Row{u"12"_s, u"새광고"_s, u"1"_s}));
}

// One record goes through a number in use, a 0 and a free number in turn; both refusals leave it
// in Editing, so the next attempt needs no new click to begin.
void KanggoFormTest::renumbering()
{
    addRows({{u" 1"_s, u"하나"_s, u"1"_s}, {u"05"_s, u"다섯"_s, u"1"_s}, {u" 7"_s, u"일곱"_s, u"1"_s}});
    open();
    // Onto a number in use: refused, still editing.
    button("cmdEdit")->click();
    QCOMPARE(m_form->state(), RecordState::Editing);
    QVERIFY(number()->isEnabled());
    // The current record is " 1", and the 5 meets the stored "05", so an edit compares by value
    // just as an add does.
    typeNumber(u"5"_s);
    button("cmdEdit")->click();
    QCOMPARE(boxes().texts(), QStringList{kInUse});
    QCOMPARE(boxes().shown()[0].title, u"베르딘 전자저울(Edit_Kang2)"_s);
    QCOMPARE(m_form->state(), RecordState::Editing);
    QCOMPARE(QApplication::focusWidget(), number());
    QCOMPARE(number()->selectedText().size(), 2);
    // 0 is no number.
    boxes().clear();
    // Typed over the selected number. An edit answers a missing number with another text than an
    // add does.
    QTest::keyClicks(number(), u"0"_s);
    button("cmdEdit")->click();
    QCOMPARE(boxes().texts(), QStringList{u"광고문 번호를 입력하지 않았습니다."_s});
    QCOMPARE(boxes().shown()[0].title, u"베르딘 전자저울(Edit_Kang1)"_s);
    QCOMPARE(m_form->state(), RecordState::Editing);
    // A free number: renumbered, the record stays current.
    boxes().clear();
    QTest::keyClicks(number(), u"3"_s);
    button("cmdEdit")->click();
    QCOMPARE(m_form->state(), RecordState::Browse);
    // The position is unchanged: " 3" still sorts before " 7" and "05".
    QCOMPARE(caption(), u"광고문    Record: 1"_s);
    QCOMPARE(button("cmdEdit")->text(), u"수정(&U)"_s);
    // The received "05" (last in text order) edited without a new number keeps its value.
    child<forms::DataControl>("dtaKanggo")->moveLast();
    // A blank sorts before 0, which puts "05" behind " 7". Saving it also shows that a record's
    // own number does not count as in use, and that "05" is not rewritten as " 5".
    button("cmdEdit")->click();
    typeMessage(u"FIVE"_s);
    button("cmdEdit")->click();
    QCOMPARE(boxes().texts(), QStringList());
    QCOMPARE(rows(), (Rows{{u" 3"_s, u"하나"_s, u"1"_s}, {u"05"_s, u"ＦＩＶＥ"_s, u"1"_s}, {u" 7"_s, u"일곱"_s, u"1"_s}}));
}

void KanggoFormTest::deleteMovesToFirst_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("at"); // 0-based position of the deleted record
    QTest::newRow("the only record") << 1 << 0;
    QTest::newRow("a middle one") << 3 << 1;
    QTest::newRow("the last one") << 3 << 2;
}

// With three records and at = 1, " 2" is deleted, " 1" and " 3" remain, and " 1" becomes the
// current one. Deleting the only record must leave the look of an empty table.
void KanggoFormTest::deleteMovesToFirst()
{
    QFETCH(int, count);
    QFETCH(int, at);
    Rows stored;
    for (int i = 1; i <= count; ++i)
        stored << Row{u' ' + QString::number(i), u"광고 "_s + QString::number(i), u"1"_s};
    addRows(stored);
    open();
    for (int i = 0; i < at; ++i)
        child<forms::DataControl>("dtaKanggo")->moveNext();
    // Cancel keeps the record.
    boxes().answer(forms::Answer::Cancel);
    button("cmdDelete")->click();
    QCOMPARE(rows(), stored);
    // The answer is set before the click because the question is asked and answered while the
    // click is handled.
    boxes().answer(forms::Answer::Ok);
    button("cmdDelete")->click();
    // The question came twice, once for the Cancel and once for the Ok, and no error box followed.
    QCOMPARE(boxes().texts(), (QStringList{u"정말 삭제하시겠습니까?"_s, u"정말 삭제하시겠습니까?"_s}));
    QCOMPARE(boxes().shown()[1].title, kTitle);
    QCOMPARE(boxes().shown()[1].buttons, forms::Buttons::OkCancel);
    stored.removeAt(at);
    QCOMPARE(rows(), stored);
    if (stored.isEmpty()) {
        QCOMPARE(buttonLook(), u"10000"_s);
        QCOMPARE(caption(), u"광고문    Record: 0"_s);
        QCOMPARE(size()->currentIndex(), -1);
    } else {
        QCOMPARE(buttonLook(), u"11011"_s);
        QCOMPARE(caption(), u"광고문    Record: 1"_s);
        QCOMPARE(number()->boxText(), u" 1"_s);
    }
}

void KanggoFormTest::refusedDeleteKeepsTheRecord()
{
    const Rows stored{{u" 1"_s, u"하나"_s, u"1"_s}, {u" 2"_s, u"둘"_s, u"1"_s}};
    addRows(stored);
    char *error = nullptr;
    // The trigger makes SQLite abort each delete from Kanggo, so the failure comes from the
    // database and not from a check in the form.
    QCOMPARE(sqlite3_exec(store::OpenDb->handle(),
                          "CREATE TRIGGER refuse_delete BEFORE DELETE ON Kanggo BEGIN SELECT RAISE(ABORT, 'no'); END;",
                          nullptr, nullptr, &error),
             SQLITE_OK);
    open();
    // Starting on record 2 makes the return to record 1 visible afterwards.
    child<forms::DataControl>("dtaKanggo")->moveLast();
    boxes().answer(forms::Answer::Ok);
    button("cmdDelete")->click();
    // The first box is the delete question, the second one the error.
    QCOMPARE(boxes().shown().size(), size_t(2));
    QVERIFY(boxes().shown()[1].text.endsWith(u") 에러입니다."_s));
    QCOMPARE(boxes().shown()[1].title, u"베르딘 전자저울(Delete_Kang2)"_s);
    // The routine went on: the query read again, its first record current.
    QCOMPARE(rows(), stored);
    QCOMPARE(caption(), u"광고문    Record: 1"_s);
    QCOMPARE(buttonLook(), u"11011"_s);
}

void KanggoFormTest::gridDoubleClickReadsAgain()
{
    addRows({{u" 1"_s, u"하나"_s, u"1"_s}, {u" 2"_s, u"둘"_s, u"1"_s}, {u" 3"_s, u"셋"_s, u"1"_s}});
    open();
    auto *grid = child<QTableView>("dbgKanggo");
    // Row 2 counted from 0 is the third record. visualRect() gives viewport coordinates, so the
    // clicks are sent to the viewport and not to the table itself.
    const QPoint third = grid->visualRect(grid->model()->index(2, 1)).center();
    // A single click makes the clicked record current and reads nothing again.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, third);
    QCOMPARE(caption(), u"광고문    Record: 3"_s);
    // A row added meanwhile by another recordset shows once the grid is read again.
    addRows({{u" 4"_s, u"넷"_s, u"1"_s}});
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, third);
    // The double click was on the third row, yet record 1 is current: reading again starts from
    // the first record, and the added row now makes four.
    QTRY_COMPARE(caption(), u"광고문    Record: 1"_s);
    QCOMPARE(grid->model()->rowCount(), 4);
}

// No selection means that the size is left out of the save: an edit keeps the stored code and a
// new record gets the field's default.
void KanggoFormTest::sizeWithoutSelectionLeftUnwritten()
{
    // A stored code outside the list shows no selection; an edit keeps the code.
    addRows({{u" 1"_s, u"하나"_s, u"7"_s}});
    open();
    QCOMPARE(size()->currentIndex(), -1);
    button("cmdEdit")->click();
    typeMessage(u"ONE"_s);
    button("cmdEdit")->click();
    QCOMPARE(rows(), (Rows{{u" 1"_s, u"ＯＮＥ"_s, u"7"_s}}));

    // A copy from an empty table has no size: the new record takes the field's default.
    m_form.reset();
    openDatabase(); // the old one closed before the next one is installed
    open();
    child<QCheckBox>("chkCopy")->setChecked(true);
    button("cmdNew")->click();
    // The copy box takes the empty table's missing size as well, where a plain add would have
    // offered entry 1.
    QCOMPARE(size()->currentIndex(), -1);
    typeNumber(u"3"_s);
    typeMessage(u"THREE"_s);
    button("cmdNew")->click();
    QCOMPARE(boxes().texts(), QStringList());
    // The "1" was not picked in the list, which had no selection; it is the default of the field.
    QCOMPARE(rows(), (Rows{{u" 3"_s, u"ＴＨＲＥＥ"_s, u"1"_s}}));
}

// Entry 2 takes half-width text up to 52 characters, entry 0 full-width text up to 26. Going from
// the first to the second converts the text but does not shorten it.
void KanggoFormTest::sizeSwitchConvertsAndLimits()
{
    addRows({{u" 1"_s, u"SALE 50%"_s, u"1"_s}});
    open();
    button("cmdEdit")->click();
    size()->setFocus(Qt::TabFocusReason);
    size()->setCurrentIndex(2); // "소반각"
    message()->setFocus(Qt::TabFocusReason);
    QCOMPARE(message()->text(), u"SALE 50%"_s);
    QCOMPARE(message()->limit(), 52);
    QCOMPARE(message()->inputMode(), forms::InputMode::HalfWidth);
    message()->end(false);
    QTest::keyClicks(message(), QString(50, u'x'));
    // 8 characters were there and 50 were typed; 44 of them fit and the other 6 were refused.
    QCOMPARE(message()->text().size(), 52);

    size()->setFocus(Qt::TabFocusReason);
    size()->setCurrentIndex(0); // "대문자", applied when the list is left
    // Enter moves the focus out of the list, and leaving it is what applies the new size to the
    // message.
    QTest::keyClick(size(), Qt::Key_Return);
    QCOMPARE(message()->limit(), 26);
    QCOMPARE(message()->inputMode(), forms::InputMode::FullWidth);
    // The 8 old characters and the 44 x are converted one for one, which makes 52 characters under
    // a limit of 26.
    QCOMPARE(message()->text(), u"ＳＡＬＥ　５０％"_s + QString(44, QChar(0xFF58)));
    // Too long now: kept, every typed character taken back, deleting works.
    message()->end(false);
    // Typing is refused at 52, but Backspace goes through to 51, so the user can bring the text
    // down to the limit.
    QTest::keyClicks(message(), u"y"_s);
    QCOMPARE(message()->text().size(), 52);
    QTest::keyClick(message(), Qt::Key_Backspace);
    QCOMPARE(message()->text().size(), 51);
}

void KanggoFormTest::updateFailureKeepsState_data()
{
    QTest::addColumn<bool>("edit");
    QTest::newRow("new save") << false;
    QTest::newRow("edit save") << true;
}

// Number and message are valid here, so the save gets past the form's checks and fails in the
// database. State and typed values must stay for another try, while the table is unchanged.
void KanggoFormTest::updateFailureKeepsState()
{
    QFETCH(bool, edit);
    const Rows stored{{u" 1"_s, u"하나"_s, u"1"_s}};
    addRows(stored);
    // The triggers come after addRows(), since the first of them would refuse the prepared row as
    // well. There is one for inserting and one for updating because the two data rows save in
    // different ways.
    char *error = nullptr;
    QCOMPARE(sqlite3_exec(store::OpenDb->handle(),
                          "CREATE TRIGGER refuse_insert BEFORE INSERT ON Kanggo BEGIN SELECT RAISE(ABORT, 'no'); END;"
                          "CREATE TRIGGER refuse_update BEFORE UPDATE ON Kanggo BEGIN SELECT RAISE(ABORT, 'no'); END;",
                          nullptr, nullptr, &error),
             SQLITE_OK);
    open();
    button(edit ? "cmdEdit" : "cmdNew")->click();
    typeNumber(u"2"_s);
    typeMessage(u"TWO"_s);
    button(edit ? "cmdEdit" : "cmdNew")->click();
    QCOMPARE(boxes().shown().size(), size_t(1));
    QVERIFY(boxes().shown()[0].text.endsWith(u") 에러입니다."_s));
    QCOMPARE(boxes().shown()[0].title, edit ? u"베르딘 전자저울(Edit_Kang3)"_s : u"베르딘 전자저울(New_Kang3)"_s);
    QCOMPARE(m_form->state(), edit ? RecordState::Editing : RecordState::Adding);
    QCOMPARE(number()->boxText(), u" 2"_s);
    QCOMPARE(message()->text(), u"ＴＷＯ"_s);
    QCOMPARE(rows(), stored);
}

void KanggoFormTest::closing_data()
{
    QTest::addColumn<QString>("during"); // "", "add", "edit"
    QTest::newRow("browse") << QString();
    QTest::newRow("during an add") << u"add"_s;
    QTest::newRow("during an edit") << u"edit"_s;
}

// Closing drops a pending add or edit without asking and still does its clearing up, so all three
// data rows must end with the same two records.
void KanggoFormTest::closing()
{
    QFETCH(QString, during);
    // Two rows numbered 0 that came from elsewhere: closing removes the first in the
    // window's order ("  " before " 0") only.
    addRows({{u" 0"_s, u"영"_s, u"1"_s}, {u" 1"_s, u"하나"_s, u"1"_s}, {u"  "_s, u"빈"_s, u"1"_s}});
    open();
    QCOMPARE(rows().size(), 3); // activation removes no record
    if (!during.isEmpty()) {
        auto *dc = child<forms::DataControl>("dtaKanggo");
        // In the window's order this moves from "  " to " 0", so the pending edit is on a record
        // that must survive with its old number and text.
        dc->moveNext();
        button(during == u"add"_s ? "cmdNew" : "cmdEdit")->click();
        typeNumber(u"8"_s);
        typeMessage(u"EIGHT"_s);
    }
    // Puts a foreign text on the panel first, so that finding "준비" afterwards proves that closing
    // wrote it.
    forms::showStatus(u"다른 글"_s, false);
    m_form->close();
    QCOMPARE(rows(), (Rows{{u" 0"_s, u"영"_s, u"1"_s}, {u" 1"_s, u"하나"_s, u"1"_s}}));
    // init() had set the count to 1 in place of the menu; closing takes it down.
    QCOMPARE(forms::OpenWindowCount, qint16(0));
    QCOMPARE(forms::mainWindow().panelText(1), u"준비"_s);
    QCOMPARE(boxes().texts(), QStringList());
}

// The data control is closed beneath the form, then an edit is begun. How many boxes follow is
// left open, but there must be one, and each must carry the same text and the tag Edit_Kang3.
void KanggoFormTest::closedRecordSetReadsOneText()
{
    // 3420 reads the one text of its number, as in every other window.
    db().addRow(u"Kanggo"_s, {{u"cMesno"_s, u" 1"_s}, {u"cMesg1"_s, u"광고"_s}});
    open();
    m_form->findChild<forms::DataControl *>()->close();
    button("cmdEdit")->click();
    QVERIFY(!boxes().shown().empty());
    for (const auto &shown : boxes().shown()) {
        QCOMPARE(shown.text, u"개체가 닫혔습니다(3420) 에러입니다."_s);
        QCOMPARE(shown.title, u"베르딘 전자저울(Edit_Kang3)"_s);
    }
    boxes().clear();
}

void KanggoFormTest::opensOnNew()
{
    // With a record the grid is enabled; the focus is still on 신규, first in the tab order.
    db().addRow(u"Kanggo"_s, {{u"cMesno"_s, u" 1"_s}, {u"cMesg1"_s, u"광고"_s}});
    open();
    QVERIFY(m_form->findChild<QTableView *>()->isEnabled());
    // The enabled grid could take the focus as well, so the check tells the two apart.
    QCOMPARE(QApplication::focusWidget(), button("cmdNew"));
    QTest::keyClick(button("cmdNew"), Qt::Key_Return); // Enter on it starts adding
    QCOMPARE(m_form->state(), RecordState::Adding);
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    forms::setUpApplication(app);
    // Declared after the QApplication so that it is destroyed first. The result of qExec() becomes
    // the exit code, which is 0 when no test failed.
    KanggoFormTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "KanggoFormTest.moc"
