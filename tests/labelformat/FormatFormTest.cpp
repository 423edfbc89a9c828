// The label-format form over a real database file: opening, the refresh, the number, size and
// bar-height boxes, the element panels, "No Print", browsing, deleting, saving and closing,
// with the preview beside it.
#include "FormTestBase.h"
#include "forms/Focus.h"
#include "forms/Inputs.h"
#include "forms/MainWindowSink.h"
#include "forms/WindowCount.h"
#include "labelformat/FormatForm.h"
#include "labelformat/LabelWindow.h"
#include "store/DataFile.h"
#include "store/FormatRecord.h"
#include "store/TextHelpers.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <sqlite3.h>

using namespace Qt::StringLiterals;
using namespace labelformat;
using forms::MaskedBox;
using store::FormatFields;
using store::WorkingFormat;
using Changes = QList<std::pair<int, store::Value>>; // field index, value

namespace {

// Indexes into FormatFields for the fields the tests name. They have to match the field order of
// the store, since the same index also gives a column its name through formatFieldName().
enum Field {
    Fmtno = 0, Width = 1, Length = 2, BarX = 3, BarY = 4, BarRt = 5, BarHt = 6, PdaX = 7, PdaY = 8, DanX = 13,
    DanY = 14, JunX = 22, PluMj = 36,
};

const QString kSaved = u"자료가 저장되었습니다. "_s;
const QString kRange = u"라벨 포맷 번호를 잘못 입력하십시오.\r\n라벨번호는 10에서 99까지만 사용가능합니다."_s;

// A change without a value becomes an empty text, because FormatFields holds only strings. To put
// a real null into the table, pass it to addRow() as one of the nulls.
FormatFields formatWith(const QString &number, const Changes &changes = {})
{
    FormatFields f = store::defaultFormat();
    f[Fmtno] = number;
    for (const auto &[i, v] : changes)
        f[size_t(i)] = v.value_or(QString());
    return f;
}

// Makes two formats comparable with QCOMPARE, which then names the first index that differs.
QStringList list(const FormatFields &f)
{
    return {f.begin(), f.end()};
}

} // namespace

// Drives the form with key and mouse events and checks three places: the controls, the globals
// behind them (WorkingFormat, ChangeFlag, PreviewLayout) and the row in the table. A change
// reaches the first two at once and the table only on saving.
class FormatFormTest : public QObject, private testsupport::FormTestBase<> {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void opensAnEmptyTable();
    void removesNumbersBelowTen();
    void writesTenBesideOthers();
    void browsesByNumber();
    void sizeBoxes_data();
    void sizeBoxes();
    void numberBoxRefuses_data();
    void numberBoxRefuses();
    void existingNumberLoadsAndExitAsks();
    void typedNumberLeftWithTheMouseOverwrites();
    void deletes_data();
    void deletes();
    void noPrintToggles();
    void elementPanels_data();
    void elementPanels();
    void negativePositionsShownAsZero();
    void pluTypeShownAndKept();
    void fieldsWithoutControlsSurviveLoadAndSave();
    void unknownRotationKept();
    void changeFlag_data();
    void changeFlag();
    void failingUpdateKeepsTheFormOpen();
    void openingWithoutTheTable();
    void closingTakesThePreview();
    void rowWithoutValueDoesNotLoad();
    void exitRefusesABadNumber();
    void previewPressSelects();
    void dragReadBackIsSaved();

private:
    void addRow(const FormatFields &f, const Changes &nulls = {});
    FormatFields row(int number);
    int rowCount();
    void openForm();
    void closeForm();
    void click(const QString &button) { QTest::mouseClick(child<QPushButton>(button), Qt::LeftButton); }
    void enterNumber(const QString &digits, int key = Qt::Key_Return);
    void leaveWithTab(QWidget *from);
    // Stops the whole program on an unknown name, so that a misspelled control is reported by its
    // name and not as a crash on a null pointer.
    template <class T>
    T *child(const QString &name) const
    {
        T *w = m_form->findChild<T *>(name);
        if (!w)
            qFatal("no control %s", qPrintable(name));
        return w;
    }
    MaskedBox *box(const QString &name) const { return child<MaskedBox>(name); }

    // The form deletes itself after closing, so this turns null on its own. Tests use that to see
    // whether the form really went away.
    QPointer<FormatForm> m_form;
    // Counts the calls of the callback given to the form, which runs after a successful save to
    // open the editor again.
    int m_reopened = 0;
};

void FormatFormTest::init()
{
    startForm();
    // These globals keep their values from one test to the next, so each test starts them from
    // nothing.
    WorkingFormat = {};
    LayoutReady = false;
    ChangeFlag = false;
    m_reopened = 0;
}

// The form is closed before the base class ends the database the form works on.
void FormatFormTest::cleanup()
{
    closeForm();
    finishForm();
}

void FormatFormTest::addRow(const FormatFields &f, const Changes &nulls)
{
    auto rs = store::Recordset::openTable(*store::OpenDb, u"Format"_s);
    rs->addNew();
    for (int i = 0; i < store::FormatFieldCount; ++i)
        rs->setValue(store::formatFieldName(i), f[size_t(i)]);
    // Done after the full row is set, so that a null replaces the text just written for that
    // field.
    for (const auto &[i, v] : nulls)
        rs->setValue(store::formatFieldName(i), v);
    rs->update();
}

// Returns a format of empty texts when the number has no row. A null field also reads as empty, so
// this cannot tell the two apart.
FormatFields FormatFormTest::row(int number)
{
    FormatFields f;
    auto rs = store::Recordset::openTable(*store::OpenDb, u"Format"_s);
    if (!rs->findFirstByNumber(u"cFmtno"_s, number))
        return f;
    for (int i = 0; i < store::FormatFieldCount; ++i)
        f[size_t(i)] = rs->textOrEmpty(store::formatFieldName(i));
    return f;
}

int FormatFormTest::rowCount()
{
    return store::Recordset::openTable(*store::OpenDb, u"Format"_s)->recordCount();
}

// Leaves the form shown and active with its preview beside it. Rows a test needs must be added
// before, since opening already removes, adds and loads rows.
void FormatFormTest::openForm()
{
    // Closing the form takes one off the window count, and nothing in the form adds it, so a test
    // without this line would not end at 0.
    forms::countWindowOpened(); // as the menu entry does
    m_form = new FormatForm([this] { ++m_reopened; });
    m_form->show();
    QVERIFY(m_form->preview());
    QVERIFY(QTest::qWaitForWindowExposed(m_form));
    // Focus and key events need the form as the active window, and the preview may have taken that
    // place on opening.
    m_form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_form));
}

// Can also be called when the test has closed the form already; then it only checks that the form
// is gone.
void FormatFormTest::closeForm()
{
    if (m_form)
        m_form->close();
    // Both windows delete themselves once closed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!m_form);
    QCoreApplication::processEvents(); // a reopening after "저장" runs within its own test
}

// Empties the box and types the digits, so an empty text tests an empty box. The closing key
// decides what follows: Enter on an existing number loads that format.
void FormatFormTest::enterNumber(const QString &digits, int key)
{
    MaskedBox *b = box(u"mskFmtno"_s);
    b->setFocus(Qt::TabFocusReason);
    b->selectAll();
    QTest::keyClick(b, Qt::Key_Delete);
    QTest::keyClicks(b, digits);
    QTest::keyClick(b, Qt::Key(key));
}

// Moves the focus on as Tab does. The box posts its check to the event queue, so without
// processing the events the caller would still see the old values.
void FormatFormTest::leaveWithTab(QWidget *from)
{
    from->setFocus(Qt::TabFocusReason);
    forms::focusNextControl(from);
    QCoreApplication::processEvents(); // the queued checks
}

// An empty table gets format 10 with the default values, written at once and not only on saving.
// Number and size texts are padded with blanks, as in " 600".
void FormatFormTest::opensAnEmptyTable()
{
    openForm();
    QCOMPARE(rowCount(), 1);
    QCOMPARE(list(row(10)), list(store::defaultFormat()));
    QCOMPARE(list(WorkingFormat), list(store::defaultFormat()));
    // Filling the controls while loading must not count as a change by the operator, or closing an
    // untouched form would ask about saving.
    QCOMPARE(ChangeFlag, false);
    QCOMPARE(m_form->windowTitle(), u"라벨 포맷"_s);
    QCOMPARE(box(u"mskFmtno"_s)->boxText(), u"10"_s);
    QCOMPARE(box(u"mskTotxp"_s)->boxText(), u" 600"_s);
    QCOMPARE(box(u"mskTotyp"_s)->boxText(), u" 440"_s);
    QCOMPARE(box(u"mskItmxp"_s)->boxText(), u"  45"_s);
    QCOMPARE(box(u"mskItmyp"_s)->boxText(), u" 240"_s);
    QCOMPARE(box(u"mskItmht"_s)->boxText(), u" 123"_s);
    QVERIFY(child<QRadioButton>(u"optBcode"_s)->isChecked());
    QCOMPARE(m_form->selectedElement(), Element::Barcode);
    QCOMPARE(child<QGroupBox>(u"SSFrame1"_s)->title(), u"바코드"_s);
    QCOMPARE(child<QComboBox>(u"cboRtmoj"_s)->count(), 4);
    QCOMPARE(child<QComboBox>(u"cboRtmoj"_s)->currentText(), u"  0도"_s);
    QCOMPARE(m_form->preview()->windowTitle(), u"라벨지"_s);
    QCOMPARE(boxes().texts(), QStringList());
}

// Numbers are compared by value, so " 3", "03" and " 0" all go, however they are padded. Format 10
// is the lowest that stays.
void FormatFormTest::removesNumbersBelowTen()
{
    addRow(formatWith(u" 3"_s));
    addRow(formatWith(u"03"_s));
    addRow(formatWith(u"10"_s, {{BarX, u" 100"_s}}));
    addRow(formatWith(u" 0"_s));
    openForm();
    QCOMPARE(rowCount(), 1);
    QCOMPARE(WorkingFormat[BarX], u" 100"_s); // the stored format 10, not the defaults
    QCOMPARE(ChangeFlag, false);
}

// Format 10 is added even when the table has other formats, and the form opens on it and not on
// the first row found.
void FormatFormTest::writesTenBesideOthers()
{
    addRow(formatWith(u"20"_s, {{BarX, u" 100"_s}}));
    openForm();
    QCOMPARE(rowCount(), 2);
    QCOMPARE(list(row(10)), list(store::defaultFormat()));
    QCOMPARE(list(WorkingFormat), list(store::defaultFormat()));
}

// Covers both ends of the browsing. Going past an end shows a message and loads the same row
// again.
void FormatFormTest::browsesByNumber()
{
    // Stored out of order; browsing goes by number.
    addRow(formatWith(u"30"_s, {{BarX, u"  30"_s}}));
    // Each row has a barcode X of its own, so a loaded format shows by its values as well as by
    // its number.
    addRow(formatWith(u"10"_s));
    addRow(formatWith(u"20"_s, {{BarX, u"  20"_s}}));
    openForm();
    QCOMPARE(WorkingFormat[Fmtno], u"10"_s);
    child<QPushButton>(u"cmdNext"_s)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(child<QPushButton>(u"cmdNext"_s), Qt::Key_Return); // Enter on a focused button
    QCOMPARE(WorkingFormat[Fmtno], u"20"_s);
    QCOMPARE(box(u"mskItmxp"_s)->boxText(), u"  20"_s);
    click(u"cmdNext"_s);
    QCOMPARE(WorkingFormat[Fmtno], u"30"_s);
    // An unsaved change, made so that the next click can show it being dropped: the X goes from "
    // 30" to "9999" and back to "  30".
    click(u"cmdNoprint"_s);
    QCOMPARE(WorkingFormat[BarX], u"9999"_s);
    QVERIFY(ChangeFlag);
    click(u"cmdNext"_s); // past the last: the last again, without the change
    QCOMPARE(boxes().texts(), QStringList{u"마지막 자료입니다. "_s});
    QCOMPARE(WorkingFormat[Fmtno], u"30"_s);
    QCOMPARE(WorkingFormat[BarX], u"  30"_s);
    QCOMPARE(box(u"mskFmtno"_s)->boxText(), u"30"_s);
    QCOMPARE(ChangeFlag, false);
    boxes().clear();
    // Two steps back, from 30 over 20 to 10; the third click below finds nothing before it.
    click(u"cmdPre"_s);
    click(u"cmdPre"_s);
    QCOMPARE(WorkingFormat[Fmtno], u"10"_s);
    click(u"cmdPre"_s);
    QCOMPARE(boxes().texts(), QStringList{u"첫번째 자료입니다. "_s});
    QCOMPARE(WorkingFormat[Fmtno], u"10"_s);
    QCOMPARE(ChangeFlag, false);
}

// The stored column shows what happens to the input. A refused value leaves the 500 or 300 of the
// row, an accepted one is padded to four characters, and an empty box counts as 0. Each limit is
// tried at its last valid and first invalid value.
void FormatFormTest::sizeBoxes_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored"); // after the leave
    QTest::addColumn<QString>("message");
    const QString width = u"라벨 폭 입력 오류입니다.\r\n입력 범위는 <0 - 600>입니다."_s;
    const QString length = u"라벨 길이 입력 오류입니다.\r\n입력 범위는 <0 - 440>입니다."_s;
    QTest::newRow("width 601") << u"mskTotxp"_s << int(Width) << u"601"_s << u" 500"_s << width;
    QTest::newRow("width 600") << u"mskTotxp"_s << int(Width) << u"600"_s << u" 600"_s << QString();
    QTest::newRow("width empty") << u"mskTotxp"_s << int(Width) << QString() << u"   0"_s << QString();
    QTest::newRow("length 441") << u"mskTotyp"_s << int(Length) << u"441"_s << u" 300"_s << length;
    QTest::newRow("length 440") << u"mskTotyp"_s << int(Length) << u"440"_s << u" 440"_s << QString();
}

void FormatFormTest::sizeBoxes()
{
    QFETCH(QString, control);
    QFETCH(int, field);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QFETCH(QString, message);
    addRow(formatWith(u"10"_s, {{Width, u" 500"_s}, {Length, u" 300"_s}}));
    openForm();
    // Cleared by hand, so that the check at the end shows only what leaving the box did.
    ChangeFlag = false;
    MaskedBox *b = box(control);
    b->setFocus(Qt::TabFocusReason);
    // This one key has to empty the whole box: in the "width empty" row nothing is typed after it.
    QTest::keyClick(b, Qt::Key_Delete);
    QTest::keyClicks(b, typed);
    leaveWithTab(b);
    QCOMPARE(WorkingFormat[size_t(field)], stored);
    QCOMPARE(boxes().texts(), message.isEmpty() ? QStringList() : QStringList{message});
    // A refused size is not a change, so the flag follows the missing message.
    QCOMPARE(ChangeFlag, message.isEmpty());
    if (message.isEmpty()) {
        QCOMPARE(b->boxText(), stored);
        // The preview uses six units for one unit of the format, so a width of 600 gives 3600 and
        // a length of 440 gives 2640.
        QCOMPARE(PreviewLayout.width, store::val(WorkingFormat[Width]) * 6);
        QCOMPARE(PreviewLayout.height, store::val(WorkingFormat[Length]) * 6);
    }
}

void FormatFormTest::numberBoxRefuses_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("key");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("5 Enter") << u"5"_s << int(Qt::Key_Return) << QStringList{kRange};
    QTest::newRow("5 Tab") << u"5"_s << int(Qt::Key_Tab) << QStringList{kRange};
    // An empty box brings two messages with Enter: the range message first, then the request for a
    // number.
    QTest::newRow("empty Enter") << QString() << int(Qt::Key_Return)
                                 << QStringList{kRange, u"라벨 포맷 번호를 입력하십시오."_s};
}

void FormatFormTest::numberBoxRefuses()
{
    QFETCH(QString, typed);
    QFETCH(int, key);
    QFETCH(QStringList, messages);
    openForm();
    enterNumber(typed, key);
    QCOMPARE(boxes().texts(), messages);
    QCOMPARE(boxes().shown().front().title, u"베르딘 전자저울"_s);
    // A refused number keeps the operator in the box, whether Enter or Tab was pressed, and the
    // format keeps number 10.
    QCOMPARE(QApplication::focusWidget(), box(u"mskFmtno"_s));
    QCOMPARE(WorkingFormat[Fmtno], u"10"_s);
}

// Enter on a stored number loads that format in place of the one shown. It also marks it as
// changed, although it equals its row, so leaving asks about saving.
void FormatFormTest::existingNumberLoadsAndExitAsks()
{
    addRow(formatWith(u"10"_s));
    const FormatFields other = formatWith(u"25"_s, {{BarX, u" 100"_s}, {BarY, u" 200"_s}, {Width, u" 400"_s}});
    addRow(other);
    openForm();
    enterNumber(u"25"_s);
    QCOMPARE(list(WorkingFormat), list(other));
    QCOMPARE(box(u"mskItmxp"_s)->boxText(), u" 100"_s);
    QCOMPARE(box(u"mskTotxp"_s)->boxText(), u" 400"_s);
    // The preview follows the loaded width: 400 × 6.
    QCOMPARE(PreviewLayout.width, 2400.0);
    QVERIFY(ChangeFlag);
    QCOMPARE(QApplication::focusWidget(), box(u"mskTotxp"_s)); // Enter moved on
    // The answer is queued before the click, because the question is asked and answered while the
    // click is handled.
    boxes().answer(forms::Answer::No);
    click(u"cmdExit"_s);
    QCOMPARE(boxes().texts(), QStringList{u"라벨 포맷이 변경되었습니다.\r\n라벨 포맷을 저장할까요?"_s});
    const forms::ShownBox &asked = boxes().shown().front();
    QCOMPARE(asked.title, u"movan"_s);
    QCOMPARE(asked.buttons, forms::Buttons::YesNo);
    QCOMPARE(asked.icon, forms::Icon::Question);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!m_form);
    QCOMPARE(forms::OpenWindowCount, qint16(0));
    QCOMPARE(list(row(25)), list(other));
    // Leaving closes the form for good; only a save asks for a new one.
    QCOMPARE(m_reopened, 0);
}

// Leaving the box with the mouse only renames the format on screen and does not load the row of
// that number. Saving then writes the values of format 10 over row 25, whose barcode X of 100
// becomes the default.
void FormatFormTest::typedNumberLeftWithTheMouseOverwrites()
{
    addRow(formatWith(u"10"_s));
    addRow(formatWith(u"25"_s, {{BarX, u" 100"_s}}));
    openForm();
    MaskedBox *b = box(u"mskFmtno"_s);
    b->setFocus(Qt::TabFocusReason);
    b->selectAll();
    QTest::keyClicks(b, u"25"_s);
    // Going over to the preview is no leave of the form.
    m_form->preview()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_form->preview()));
    QCOMPARE(WorkingFormat[Fmtno], u"10"_s);
    m_form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_form));
    // The box has the focus back with the typed text still pending, so the click below is the
    // first real leave.
    QCOMPARE(QApplication::focusWidget(), b);
    QCOMPARE(WorkingFormat[Fmtno], u"10"_s);
    QTest::mouseClick(box(u"mskTotxp"_s), Qt::LeftButton); // the real leave
    QCOMPARE(WorkingFormat[Fmtno], u"25"_s);
    click(u"cmdSave"_s);
    QCOMPARE(boxes().texts(), QStringList{kSaved});
    FormatFields expected = store::defaultFormat();
    expected[Fmtno] = u"25"_s;
    QCOMPARE(list(row(25)), list(expected));
    // Still two rows: the existing 25 was updated and no second one added.
    QCOMPARE(rowCount(), 2);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!m_form);
    // The callback runs from the event loop after the form has closed, so it is waited for.
    QTRY_COMPARE(m_reopened, 1);
    QCOMPARE(forms::OpenWindowCount, qint16(0));
}

// After a delete the next higher format is shown, or the new last one when the last was deleted:
// of 10, 20 and 30, deleting 20 shows 30 and deleting 30 shows 20. Format 10 cannot be deleted and
// is refused without a question.
void FormatFormTest::deletes_data()
{
    QTest::addColumn<int>("nexts");        // "다음" clicks before
    QTest::addColumn<QString>("newNumber"); // entered before, empty: none
    QTest::addColumn<int>("answer");       // -1: no question
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QList<int>>("left");
    QTest::addColumn<QString>("shown");
    const QString question = u"현재 라벨 포맷을 삭제합니다.\r\n정말 포맷을 삭제할까요?"_s;
    const QString cancelled = u"자료 삭제가 취소되었습니다. "_s;
    QTest::newRow("format 10") << 0 << QString() << -1
                               << QStringList{u"라벨 포맷 번호 <10>번은 기본적으로 필요합니다.\r\n그러므로 삭제할 수 없습니다."_s}
                               << QList<int>{10, 20, 30} << u"10"_s;
    QTest::newRow("the last row") << 2 << QString() << int(forms::Answer::Yes)
                                  << QStringList{question, u"자료가 삭제되었습니다. "_s} << QList<int>{10, 20}
                                  << u"20"_s;
    QTest::newRow("a middle row") << 1 << QString() << int(forms::Answer::Yes)
                                  << QStringList{question, u"자료가 삭제되었습니다. "_s} << QList<int>{10, 30}
                                  << u"30"_s;
    QTest::newRow("answered No") << 1 << QString() << int(forms::Answer::No) << QStringList{question, cancelled}
                                 << QList<int>{10, 20, 30} << u"20"_s;
    // A number typed but not saved has no row to delete, so the action reports a cancelled delete
    // without asking and the screen keeps 40.
    QTest::newRow("after a new number") << 1 << u"40"_s << -1 << QStringList{cancelled} << QList<int>{10, 20, 30}
                                        << u"40"_s;
    // The rule that protects format 10 looks at the number on screen. That is 40 by now, so its
    // message does not appear.
    QTest::newRow("new number on format 10") << 0 << u"40"_s << -1 << QStringList{cancelled}
                                             << QList<int>{10, 20, 30} << u"40"_s;
}

void FormatFormTest::deletes()
{
    QFETCH(int, nexts);
    QFETCH(QString, newNumber);
    QFETCH(int, answer);
    QFETCH(QStringList, messages);
    QFETCH(QList<int>, left);
    QFETCH(QString, shown);
    for (const QString &n : {u"10"_s, u"20"_s, u"30"_s})
        addRow(formatWith(n));
    openForm();
    for (int i = 0; i < nexts; ++i)
        click(u"cmdNext"_s);
    if (!newNumber.isEmpty())
        enterNumber(newNumber);
    // Drops anything shown while getting to the starting point, so only the delete's own messages
    // are compared.
    boxes().clear();
    // Queued only when the row expects a question, so that no unused answer is left behind.
    if (answer >= 0)
        boxes().answer(forms::Answer(answer));
    click(u"cmdDel"_s);
    QCOMPARE(boxes().texts(), messages);
    QList<int> numbers;
    // Read in the order of the numbers, which makes the list comparable with the expected one.
    auto rs = store::Recordset::open(*store::OpenDb, store::selections::formatByNumber());
    for (; !rs->eof(); rs->moveNext())
        numbers << int(store::val(rs->text(u"cFmtno"_s)));
    QCOMPARE(numbers, left);
    QCOMPARE(WorkingFormat[Fmtno], shown);
}

void FormatFormTest::noPrintToggles()
{
    // An X of 300 differs from the default 458, so the test can tell which of the two comes back.
    addRow(formatWith(u"10"_s, {{JunX, u" 300"_s}}));
    openForm();
    // The button acts on the selected element, so the weight is selected first.
    QTest::mouseClick(child<QRadioButton>(u"optJunya"_s), Qt::LeftButton);
    QCOMPARE(box(u"mskItmxp"_s)->boxText(), u" 300"_s);
    click(u"cmdNoprint"_s);
    QCOMPARE(WorkingFormat[JunX], u"9999"_s);
    QCOMPARE(box(u"mskItmxp"_s)->boxText(), u"9999"_s);
    // An X of 9999 is how a format marks an element as not printed, and the preview hides its box
    // for it.
    QVERIFY(!PreviewLayout.box(Element::Weight).visible);
    click(u"cmdNoprint"_s);
    QCOMPARE(WorkingFormat[JunX], u" 458"_s); // the default X, not the X it had
    QVERIFY(PreviewLayout.box(Element::Weight).visible);
    // The barcode hidden comes back at its default X as well.
    QTest::mouseClick(child<QRadioButton>(u"optBcode"_s), Qt::LeftButton);
    click(u"cmdNoprint"_s);
    QCOMPARE(WorkingFormat[BarX], u"9999"_s);
    click(u"cmdNoprint"_s);
    QCOMPARE(WorkingFormat[BarX], u"  45"_s);
}

void FormatFormTest::elementPanels_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("panel"); // SSPanel6's caption; empty: the row is hidden
    QTest::addColumn<int>("entries");
    QTest::addColumn<bool>("changes"); // sets ChangeFlag
    // In the order of the elements, starting with the barcode. The position in this list decides
    // below which controls an element has.
    const struct {
        const char *name;
        const char16_t *option, *caption;
    } rows[] = {
        {"barcode", u"optBcode", u"바코드"},   {"pack date", u"optPdate", u"가공일"}, {"use-by", u"optYdate", u"유효일"},
        {"unit price", u"optDanka", u"단가"},  {"count", u"optTsu01", u"갯수"},      {"weight", u"optJunya", u"중량"},
        {"price", u"optKumya", u"금액"},       {"PLU", u"optPluno", u"호출번호"},   {"name", u"optPummy", u"상품명"},
        {"address", u"optJuson", u"주소"},     {"shop", u"optJummy", u"점포명"},
    };
    for (int i = 0; i < 11; ++i) {
        const auto &r = rows[i];
        // The last three, product name, address and shop name, have no list. Selecting one of them
        // does not set ChangeFlag, while selecting any of the first eight does.
        const bool none = i >= 8;
        // The barcode offers the 4 rotations, the next seven elements offer the 33 character
        // types, and the rest offer nothing.
        QTest::newRow(r.name) << QString::fromUtf16(r.option) << QString::fromUtf16(r.caption)
                              << (i == 0 ? u"회전"_s : none ? QString() : u"문자종류"_s)
                              << (i == 0 ? 4 : none ? 0 : 33) << !none;
    }
}

void FormatFormTest::elementPanels()
{
    QFETCH(QString, option);
    QFETCH(QString, caption);
    QFETCH(QString, panel);
    QFETCH(int, entries);
    QFETCH(bool, changes);
    openForm();
    // Away from the barcode first, so that choosing it is a change of option as well.
    QTest::mouseClick(child<QRadioButton>(option == u"optBcode"_s ? u"optPummy"_s : u"optBcode"_s), Qt::LeftButton);
    // The click above may have set the flag already, so it is cleared before the option under test
    // is chosen.
    ChangeFlag = false;
    auto *o = child<QRadioButton>(option);
    QCOMPARE(o->text(), caption);
    QTest::mouseClick(o, Qt::LeftButton);
    QVERIFY(o->isChecked());
    QCOMPARE(child<QGroupBox>(u"SSFrame1"_s)->title(), caption);
    QCOMPARE(ChangeFlag, changes);
    auto *cbo = child<QComboBox>(u"cboRtmoj"_s);
    QCOMPARE(cbo->isVisibleTo(m_form), !panel.isEmpty());
    QCOMPARE(child<QLabel>(u"SSPanel6"_s)->isVisibleTo(m_form), !panel.isEmpty());
    // Four entries mean the barcode, the only element with a height box and its label.
    QCOMPARE(child<QLabel>(u"SSPanel7"_s)->isVisibleTo(m_form), entries == 4);
    QCOMPARE(box(u"mskItmht"_s)->isVisibleTo(m_form), entries == 4);
    if (!panel.isEmpty()) {
        QCOMPARE(child<QLabel>(u"SSPanel6"_s)->text(), panel);
        QCOMPARE(cbo->count(), entries);
    }
    // The definition of the selected element names the two fields its position comes from, so the
    // boxes can be checked without a list of fields here.
    const ElementDef &s = elementDef(m_form->selectedElement());
    QCOMPARE(box(u"mskItmxp"_s)->boxText(), WorkingFormat[size_t(s.xField)]);
    QCOMPARE(box(u"mskItmyp"_s)->boxText(), WorkingFormat[size_t(s.yField)]);
    // Selecting an element writes its values back in the same padded form. If the padding
    // differed, the format would change by merely being looked at.
    QCOMPARE(list(WorkingFormat), list(store::defaultFormat())); // shown in the stored forms
}

// Selecting the element puts the zeros into the working format too, not only into the boxes, so a
// later save would store them.
void FormatFormTest::negativePositionsShownAsZero()
{
    addRow(formatWith(u"10"_s, {{PdaX, u" -30"_s}, {PdaY, u"  -5"_s}}));
    openForm();
    QTest::mouseClick(child<QRadioButton>(u"optPdate"_s), Qt::LeftButton);
    QCOMPARE(WorkingFormat[PdaX], u"   0"_s);
    QCOMPARE(WorkingFormat[PdaY], u"   0"_s);
    QCOMPARE(box(u"mskItmxp"_s)->boxText(), u"   0"_s);
    QCOMPARE(box(u"mskItmyp"_s)->boxText(), u"   0"_s);
}

// The stored "  4" selects position 4. Choosing position 25 stores "240", because the code and not
// the position goes into the format.
void FormatFormTest::pluTypeShownAndKept()
{
    openForm();
    ChangeFlag = false;
    QTest::mouseClick(child<QRadioButton>(u"optPluno"_s), Qt::LeftButton);
    auto *cbo = child<QComboBox>(u"cboRtmoj"_s);
    QCOMPARE(cbo->currentIndex(), 4);
    QCOMPARE(cbo->currentText(), u"F014X10"_s);
    QCOMPARE(WorkingFormat[PluMj], u"  4"_s);
    QVERIFY(ChangeFlag);
    // The operator's choice goes into the type code.
    cbo->setCurrentIndex(25);
    // Setting the index from code does not emit activated(), the signal of a choice by the
    // operator, so the test sends it itself.
    Q_EMIT cbo->activated(25);
    QCOMPARE(WorkingFormat[PluMj], u"240"_s);
}

void FormatFormTest::fieldsWithoutControlsSurviveLoadAndSave()
{
    // Every field no control reaches holds a value of its own.
    Changes changes;
    // Collects 27 field indexes: 19 to 21, 28 to 33 and 43 to 60.
    QList<int> hidden;
    for (int i = 19; i <= 21; ++i)
        hidden << i; // cOsu*
    for (int i = 28; i <= 33; ++i)
        hidden << i; // cTkm*, cHjk*
    for (int i = 43; i <= 60; ++i)
        hidden << i; // cYa1* .. cYa6*
    // Each field gets its own index as text, so swapped fields would show. The padding also
    // varies: 21 is stored as " 21" in three characters and 43 as "  43" in four.
    for (int i : hidden)
        changes << std::pair<int, store::Value>{i, QString::number(i).rightJustified(i % 3 == 0 ? 3 : 4, u' ')};
    const FormatFields stored = formatWith(u"10"_s, changes);
    addRow(stored);
    openForm();
    // Goes through elements with and without a list, since each selection may write to the working
    // format.
    for (const QString &o : {u"optPdate"_s, u"optPummy"_s, u"optBcode"_s})
        QTest::mouseClick(child<QRadioButton>(o), Qt::LeftButton);
    click(u"cmdSave"_s);
    const FormatFields saved = row(10);
    // Compared one by one first, before the whole row, which also covers the fields that have
    // controls.
    for (int i : hidden)
        QCOMPARE(saved[size_t(i)], stored[size_t(i)]);
    QCOMPARE(list(saved), list(stored));
}

// "7" matches none of the four rotations, so the list shows no selection. The stored text must
// stay and not turn into a rotation nobody chose.
void FormatFormTest::unknownRotationKept()
{
    addRow(formatWith(u"10"_s, {{BarRt, u"7"_s}}));
    openForm();
    QCOMPARE(child<QComboBox>(u"cboRtmoj"_s)->currentIndex(), -1);
    QCOMPARE(WorkingFormat[BarRt], u"7"_s);
}

// One row per action. A name that changeFlag() does not handle itself is clicked as the name of a
// button, so a new row for a button needs no further code.
void FormatFormTest::changeFlag_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("after"); // the flag is the other way before, but where the action leaves it
    QTest::newRow("key in the number box") << u"key"_s << true;
    QTest::newRow("new number") << u"new number"_s << true;
    QTest::newRow("option") << u"option"_s << true;
    QTest::newRow("list") << u"list"_s << true;
    QTest::newRow("No Print") << u"cmdNoprint"_s << true;
    QTest::newRow("width") << u"width"_s << true;
    QTest::newRow("bar height") << u"height"_s << true;
    QTest::newRow("bar height 0 leaves it") << u"height 0"_s << false;
    QTest::newRow("drop on the preview") << u"drop"_s << true;
    QTest::newRow("1번복사 on the product name") << u"cmdInit"_s << true;
    QTest::newRow("이전") << u"cmdPre"_s << false;
    QTest::newRow("다음") << u"cmdNext"_s << false;
    QTest::newRow("삭제 Yes") << u"delete"_s << false;
    QTest::newRow("저장") << u"cmdSave"_s << false;
}

void FormatFormTest::changeFlag()
{
    QFETCH(QString, action);
    QFETCH(bool, after);
    addRow(formatWith(u"10"_s));
    addRow(formatWith(u"20"_s));
    openForm();
    click(u"cmdNext"_s); // on format 20, so that "삭제" deletes
    QTest::mouseClick(child<QRadioButton>(u"optPummy"_s), Qt::LeftButton); // shows nothing that sets it
    // The flag starts opposite to the expected result, so an action that does nothing fails. Only
    // "height 0" starts with the expected value, because there the point is that the flag is left
    // alone.
    const bool before = action == u"height 0" ? after : !after;
    ChangeFlag = before;
    if (action == u"key") {
        box(u"mskFmtno"_s)->setFocus(Qt::TabFocusReason);
        // A cursor key that changes no text is enough to set the flag.
        QTest::keyClick(box(u"mskFmtno"_s), Qt::Key_Right);
    } else if (action == u"new number") {
        enterNumber(u"44"_s);
    } else if (action == u"option") {
        QTest::mouseClick(child<QRadioButton>(u"optDanka"_s), Qt::LeftButton);
    } else if (action == u"list") {
        QTest::mouseClick(child<QRadioButton>(u"optDanka"_s), Qt::LeftButton);
        // Choosing the option has just set the flag, which would hide whether the list sets it.
        ChangeFlag = false;
        Q_EMIT child<QComboBox>(u"cboRtmoj"_s)->activated(3);
    } else if (action == u"width" || action.startsWith(u"height")) {
        QTest::mouseClick(child<QRadioButton>(u"optBcode"_s), Qt::LeftButton);
        // Put back for the same reason: selecting the barcode, needed for its height box, sets the
        // flag.
        ChangeFlag = before;
        MaskedBox *b = box(action == u"width" ? u"mskTotxp"_s : u"mskItmht"_s);
        b->setFocus(Qt::TabFocusReason);
        QTest::keyClick(b, Qt::Key_Delete);
        QTest::keyClicks(b, action == u"height 0" ? u"0"_s : u"300"_s);
        leaveWithTab(b);
    } else if (action == u"drop") {
        // Press and release at the same point, so even a drop without any movement leaves the flag
        // set.
        QTest::mousePress(m_form->preview(), Qt::LeftButton, {}, QPoint(220, 5));
        QTest::mouseRelease(m_form->preview(), Qt::LeftButton, {}, QPoint(220, 5));
    } else if (action == u"delete") {
        boxes().answer(forms::Answer::Yes);
        click(u"cmdDel"_s);
    } else {
        click(action);
    }
    QCOMPARE(ChangeFlag, after);
    // With the product name selected the button sets the flag but alters no field.
    if (action == u"cmdInit")
        QCOMPARE(list(WorkingFormat), list(formatWith(u"20"_s)));
    if (action == u"height")
        QCOMPARE(WorkingFormat[BarHt], u" 300"_s);
    // A height of 0 is not taken over, and the format keeps its 123.
    if (action == u"height 0")
        QCOMPARE(WorkingFormat[BarHt], u" 123"_s);
}

// A failed save must lose nothing: the form stays open, with the change in the working format and
// the flag still set, so the operator can try again.
void FormatFormTest::failingUpdateKeepsTheFormOpen()
{
    addRow(formatWith(u"10"_s));
    openForm();
    char *error = nullptr;
    // The trigger lets SQLite refuse any update of the table while reading still works, so opening
    // and loading succeed and only the save fails.
    QCOMPARE(sqlite3_exec(store::OpenDb->handle(),
                          "CREATE TRIGGER refuse BEFORE UPDATE ON Format BEGIN SELECT RAISE(ABORT, 'refused'); END;",
                          nullptr, nullptr, &error),
             SQLITE_OK);
    click(u"cmdNoprint"_s);
    QVERIFY(ChangeFlag);
    click(u"cmdSave"_s);
    // One box, the error; the message that the data was saved must not appear.
    QCOMPARE(boxes().shown().size(), size_t(1));
    QVERIFY2(boxes().texts().front().endsWith(u") 에러입니다."_s), qPrintable(boxes().texts().front()));
    QCOMPARE(boxes().shown().front().title, u"베르딘 전자저울"_s);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(m_form);
    QVERIFY(m_form->isVisible());
    QVERIFY(ChangeFlag);
    QCOMPARE(WorkingFormat[BarX], u"9999"_s);
    // The row still holds the old X, while the working format holds 9999.
    QCOMPARE(row(10)[BarX], u"  45"_s);
    // "종료" with Yes fails the same way and keeps the form open too.
    boxes().clear();
    boxes().answer(forms::Answer::Yes);
    click(u"cmdExit"_s);
    // The question about saving and then the error.
    QCOMPARE(boxes().shown().size(), size_t(2));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(m_form);
    // The callback belongs to a successful save only.
    QCOMPARE(m_reopened, 0);
}

void FormatFormTest::openingWithoutTheTable()
{
    // Dropped before the form opens, so the very first access to the table fails.
    QCOMPARE(sqlite3_exec(store::OpenDb->handle(), "DROP TABLE Format;", nullptr, nullptr, nullptr), SQLITE_OK);
    openForm();
    QCOMPARE(boxes().shown().size(), size_t(1));
    QVERIFY2(boxes().texts().front().endsWith(u") 에러입니다."_s), qPrintable(boxes().texts().front()));
    QCOMPARE(boxes().shown().front().title, u"베르딘 전자저울"_s);
    // The form still opens after the error, without a format loaded.
    QVERIFY(m_form->isVisible());
    // A button that needs the table reports it again; closing reports nothing.
    click(u"cmdNext"_s);
    QCOMPARE(boxes().shown().size(), size_t(2));
    closeForm();
    QCOMPARE(boxes().shown().size(), size_t(2));
    QCOMPARE(forms::OpenWindowCount, qint16(0));
}

// Closing from the window's frame takes the preview along, lowers the count once and resets the
// status panel, all without a question. The question about unsaved changes belongs to the exit
// button.
void FormatFormTest::closingTakesThePreview()
{
    openForm();
    // A text of the test's own, so that the "준비" found later must have been written by the
    // closing.
    forms::mainWindow().setPanelText(1, u"busy"_s);
    QPointer<LabelWindow> preview = m_form->preview();
    ChangeFlag = true;
    m_form->close(); // its close box: ChangeFlag is not looked at
    QCOMPARE(forms::OpenWindowCount, qint16(0));
    QCOMPARE(forms::mainWindow().panelText(1), u"준비"_s);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!m_form);
    QVERIFY(!preview);
    QCOMPARE(boxes().texts(), QStringList());
}

// Loading is all or nothing. One null field stops it, and the format shown before stays complete.
void FormatFormTest::rowWithoutValueDoesNotLoad()
{
    addRow(formatWith(u"10"_s));
    // Field 9 of row 20 is null. The barcode X of 200 comes before it, so a load that copied field
    // by field into the working format would leave that X behind.
    addRow(formatWith(u"20"_s, {{BarX, u" 200"_s}}), {{PdaX + 2, std::nullopt}});
    openForm();
    ChangeFlag = true;
    click(u"cmdNext"_s);
    QCOMPARE(boxes().shown().size(), size_t(1));
    QVERIFY(boxes().texts().front().endsWith(u"(94) 에러입니다."_s));
    // The flag was set before the click and stays set, because a failed load discards nothing.
    QVERIFY(ChangeFlag);
    QCOMPARE(list(WorkingFormat), list(store::defaultFormat()));
    QCOMPARE(box(u"mskFmtno"_s)->boxText(), u"10"_s);
    // Entering its number fails the same way, and the format shown keeps its number.
    boxes().clear();
    enterNumber(u"20"_s);
    QCOMPARE(boxes().shown().size(), size_t(1));
    // The number typed goes back to 10. If 20 stayed, a later save would write format 10's values
    // under that number.
    QCOMPARE(WorkingFormat[Fmtno], u"10"_s);
    QCOMPARE(box(u"mskFmtno"_s)->boxText(), u"10"_s);
}

// The range is checked again on saving, because leaving the box with the focus can put a number
// below 10 into the working format without a message.
void FormatFormTest::exitRefusesABadNumber()
{
    openForm();
    MaskedBox *b = box(u"mskFmtno"_s);
    b->setFocus(Qt::TabFocusReason);
    b->selectAll();
    QTest::keyClicks(b, u"5"_s);
    leaveWithTab(b); // renames to " 5" without a search
    QCOMPARE(WorkingFormat[Fmtno], u" 5"_s);
    boxes().answer(forms::Answer::Yes);
    click(u"cmdExit"_s);
    // Yes leads into the same save, which refuses the number, so the form is not closed either.
    QCOMPARE(boxes().texts(), (QStringList{u"라벨 포맷이 변경되었습니다.\r\n라벨 포맷을 저장할까요?"_s, kRange}));
    QVERIFY(m_form && m_form->isVisible());
    QVERIFY(ChangeFlag);
    QCOMPARE(rowCount(), 1);
    boxes().clear();
    click(u"cmdSave"_s);
    QCOMPARE(boxes().texts(), QStringList{kRange});
    QCOMPARE(QApplication::focusWidget(), b);
    // Still the one row written on opening; nothing was stored under 5.
    QCOMPARE(rowCount(), 1);
}

// The selection follows the press itself, before the button is released, and changes the option,
// the title and the boxes together.
void FormatFormTest::previewPressSelects()
{
    openForm();
    LabelWindow *preview = m_form->preview();
    // The count box of format 10: X 321, Y 249 on a label 440 long, so at 128 × 76 pixels.
    const LabelBox &count = PreviewLayout.box(Element::Count);
    // The layout has 15 units to a pixel. X 321 gives 321 × 6 / 15 = 128, and Y counts from the
    // bottom edge: (440 - 249) × 6 / 15 = 76. The 2 added pixels put the point inside the box.
    const QPoint at(int(count.left / 15) + 2, int(count.top / 15) + 2);
    QTest::mousePress(preview, Qt::LeftButton, {}, at);
    QVERIFY(child<QRadioButton>(u"optTsu01"_s)->isChecked());
    QCOMPARE(child<QGroupBox>(u"SSFrame1"_s)->title(), u"갯수"_s);
    QCOMPARE(box(u"mskItmxp"_s)->boxText(), u" 321"_s);
    QTest::mouseRelease(preview, Qt::LeftButton, {}, at);
    QCOMPARE(m_form->selectedElement(), Element::Count);
}

// Follows a drag all the way: from the preview into the working format and the X box, and through
// a save into the row.
void FormatFormTest::dragReadBackIsSaved()
{
    openForm();
    LabelWindow *preview = m_form->preview();
    const LabelBox &price = PreviewLayout.box(Element::UnitPrice);
    // A point of the unit-price box that no later box covers, moved 8 px right onto the label.
    const QPoint from(int(price.left / 15) + 2, int(price.top / 15) + 1);
    QTest::mousePress(preview, Qt::LeftButton, {}, from);
    // 8 pixels are 8 × 15 = 120 layout units, or 120 / 6 = 20 units of the format.
    QTest::mouseMove(preview, from + QPoint(8, 0));
    QTest::mouseRelease(preview, Qt::LeftButton, {}, from + QPoint(8, 0));
    QCOMPARE(WorkingFormat[DanX], u" 340"_s);
    QCOMPARE(box(u"mskItmxp"_s)->boxText(), u" 340"_s);
    click(u"cmdSave"_s);
    // Read from the table after the click, which shows that the dragged position was saved and not
    // only displayed.
    QCOMPARE(row(10)[DanX], u" 340"_s);
    QCOMPARE(row(10)[DanY], u" 287"_s);
}

QTEST_MAIN(FormatFormTest)
#include "FormatFormTest.moc"
