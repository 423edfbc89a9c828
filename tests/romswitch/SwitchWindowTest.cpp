// The ROM-switch record (box n at field cSw + n, texts unchanged, the defaults) and the
// window "롬 스위치" inside an MDI frame: activation, the leaving checks of SW00 to SW03, Enter,
// the changed flag, save, exit and unload, and the database failures.
#include "Fixture.h"
#include "FormTestBase.h"

#include "forms/Activation.h"
#include "forms/App.h"
#include "forms/Inputs.h"
#include "forms/MainWindowSink.h"
#include "forms/WindowCount.h"
#include "romswitch/SwitchRecord.h"
#include "romswitch/SwitchWindow.h"
#include "store/DataFile.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDialog>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <sqlite3.h>

#include <memory>

using namespace Qt::StringLiterals;
using fixture::Row;
using romswitch::SwitchWindow;

namespace {

// Title expected on the refusals of SW00 to SW03 and on the boxes of the database failures. The
// save question asked by 종료 carries forms::kDefaultTitle instead, so the tests compare the two
// separately.
const QString kTitle = u"베르딘 전자저울"_s;
const QString kNotHex = u"입력하신 값이 헥사값이 아닙니다.\r\n헥사값으로만 입력가능합니다."_s;
// The bounds in the message are hex digits, not decimal: "64" is accepted in SW00 and "65" is the
// first value refused, so the limit is 0x64, or 100. kRange01 is the matching text for SW01 to
// SW03.
const QString kRange64 =
    u"입력하신 값이 입력 범위를 벗어났습니다.\r\n입력 범위는 <00 - 64>입니다.\r\n물론 헥사값입니다."_s;
const QString kRange01 =
    u"입력하신 값이 입력 범위를 벗어났습니다.\r\n입력 범위는 <00 - 01>입니다.\r\n물론 헥사값입니다."_s;
const QString kQuestion = u"롬 스위치 데이터가 변경되었습니다.\r\n롬 스위치 데이터를 저장할까요?"_s;

// Column names carry three digits, box names two: switch 5 is cSw005 here and mskSW05 in box().
// Fields run to 115 while boxes end at 63, so a field number is not always a box number.
QString field(int n)
{
    return u"cSw"_s + QString::number(n).rightJustified(3, u'0');
}

// The default texts as the table of defaults lists them, run by run.
QStringList handDefaults()
{
    // The position in the list is the field number, so a wrong count shifts all the values after
    // it. The counts add up to 116, and the numbers beside the runs give the fields they cover,
    // for example 22 texts from field 80 to field 101.
    QStringList d;
    auto run = [&d](int count, const char16_t *text) {
        for (int i = 0; i < count; ++i)
            d << QString::fromUtf16(text);
    };
    run(1, u"32");  // 0
    run(64, u"00"); // 1-64
    run(1, u"20");  // 65
    run(2, u"49");  // 66-67
    run(2, u"01");  // 68-69
    run(2, u"00");  // 70-71
    run(1, u"42");  // 72
    run(1, u"45");  // 73
    run(1, u"04");  // 74
    run(1, u"00");  // 75
    run(1, u"01");  // 76
    run(3, u"00");  // 77-79
    run(22, u"01"); // 80-101
    run(2, u"00");  // 102-103
    run(1, u"01");  // 104
    run(11, u"00"); // 105-115
    return d;
}

// 116 texts that differ from the defaults and from each other, each two printable characters.
Row distinctRow()
{
    Row r;
    // The first character repeats after 64 fields, but by then the second has moved on by 32, and
    // neighbours that share a second character differ in the first. Field 0 is "!~", field 1 is
    // "\"~" and field 64 is "!^". The second character stays between 'E' and '~', whereas the
    // default texts end in a digit, so no text here equals a default.
    for (int n = 0; n < 116; ++n)
        r[field(n)] = QString(QChar(char16_t(u'!' + n % 64))) + QChar(char16_t(u'~' - n / 2));
    return r;
}

// Runs SQL straight on the handle of the open database, past the recordsets, so that a test can
// set up a refusal by the file. On failure QVERIFY2 marks the test failed but returns from this
// helper alone; the calling test goes on.
void exec(const char *sql)
{
    char *message = nullptr;
    const int rc = sqlite3_exec(store::OpenDb->handle(), sql, nullptr, nullptr, &message);
    QVERIFY2(rc == SQLITE_OK, message);
}

// Handling one event may post another, such as a focus change that follows a message, so a single
// pass may stop too early. Deferred deletes are a separate matter, which closed() deals with.
void settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// The window has had the program's activation notice, which comes once the events settle.
void waitForActivation(QWidget *w)
{
    // Polls while events run, because the notice does not come within the call that activates the
    // window. The settle() after it lets work queued by the activation finish before a test reads
    // boxes or focus.
    QTRY_COMPARE(forms::Activation::instance().current(), w);
    settle();
}

} // namespace

// One frame and MDI area serve the whole run, while init() and cleanup() bracket each test with
// the base's startForm() and finishForm(). A test normally calls open(), drives the boxes through
// typeInto() or key clicks, then compares three things: the box texts, the messages recorded by
// boxes(), and the row read back through stored(). Message answers are scripted before the click
// that asks for them.
class SwitchWindowTest : public QObject,
                         private testsupport::FormTestBase<fixture::OpenDatabase> {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void record();
    void recordNullField();
    void emptyTableGetsTheDefaults();
    void secondActivationWritesNoDefaults();
    void layoutAndTabOrder();
    void leavingChecks_data();
    void leavingChecks();
    void refusalShowsOneMessage();
    void leavingForAnotherWindowRunsNoCheck();
    void buttonAfterRefusedText_data();
    void buttonAfterRefusedText();
    void enterMovesOn_data();
    void enterMovesOn();
    void keysSetTheFlag_data();
    void keysSetTheFlag();
    void menuPasteSetsTheFlag();
    void tabThroughEveryBoxAsksNothing();
    void saveThenExitAsksNothing();
    void exitAnswers_data();
    void exitAnswers();
    void closeBoxAsksNothing();
    void anotherChildAndBackReloads();
    void messageBoxDoesNotReload();
    void savesKeepTheFieldsWithoutBox();
    void everyBoxAtItsOwnField();
    void failingUpdateKeepsTheFlag();
    void missingTable();
    void failingAdd();
    void inputRefusesHangul();

private:
    SwitchWindow *open();
    bool closed(); // the window's frame closes with it, after the current event
    forms::MaskedBox *box(int n) const;
    QPushButton *button(const QString &name) const;
    void typeInto(int n, const QString &text);
    QStringList stored(int from, int to);

    // Owns the frame, and through Qt's parent chain the area and the child windows in it. m_area
    // is therefore a plain pointer that must not be deleted on its own.
    std::unique_ptr<QMainWindow> m_frame;
    QMdiArea *m_area = nullptr;
    // Becomes null by itself when the window is destroyed, which is how closed() can tell. box()
    // and button() dereference it, so they may be called only while the window lives.
    QPointer<SwitchWindow> m_window;
};

void SwitchWindowTest::initTestCase()
{
    m_frame = std::make_unique<QMainWindow>();
    m_area = new QMdiArea(m_frame.get());
    m_frame->setCentralWidget(m_area);
    m_frame->resize(900, 500);
    // The frame is handed to the activation tracking before it is shown, so its first activation
    // is already watched. waitForActivation() depends on this tracking in the tests that follow.
    forms::Activation::instance().watchFrame(m_frame.get(), m_area);
    m_frame->show();
    QVERIFY(QTest::qWaitForWindowActive(m_frame.get()));
}

void SwitchWindowTest::init()
{
    // A test may have left another window active, as the one with the real dialog can. Without an
    // active frame QApplication::focusWidget() is of no use, and the focus comparisons would fail
    // for a reason that has nothing to do with the switches.
    m_frame->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_frame.get()));
    startForm();
}

void SwitchWindowTest::cleanup()
{
    // Deleting the frame of a child deletes the window inside it. The loop runs over the list
    // returned by value, so removing children from the area does not disturb it. The events left
    // over are run before finishForm(), not during the next test.
    for (QMdiSubWindow *sub : m_area->subWindowList())
        delete sub;
    settle();
    finishForm();
}

// Opens the window as the menu does: counted, shown in the frame, activated.
SwitchWindow *SwitchWindowTest::open()
{
    auto *w = new SwitchWindow;
    // The window counts itself out when it unloads, but whoever opens it has to count it in.
    // Without this call the tests that expect 1 while it is open and 0 afterwards would be off by
    // one.
    forms::countWindowOpened();
    QMdiSubWindow *sub = m_area->addSubWindow(w);
    sub->show();
    m_area->setActiveSubWindow(sub);
    // Set before the wait, so that m_window already names the new window while its activation is
    // handled.
    m_window = w;
    waitForActivation(w);
    return w;
}

bool SwitchWindowTest::closed()
{
    settle();
    // processEvents() does not by itself guarantee that a deleteLater() takes effect, so the
    // deferred deletes are sent explicitly. After that the QPointer is null if the window really
    // went, and still set if it stayed open.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return !m_window;
}

// Gives null for a number without a box, that is from 64 up, since the window has boxes for
// switches 0 to 63 only.
forms::MaskedBox *SwitchWindowTest::box(int n) const
{
    return m_window->findChild<forms::MaskedBox *>(u"mskSW"_s + QString::number(n).rightJustified(2, u'0'));
}

QPushButton *SwitchWindowTest::button(const QString &name) const
{
    return m_window->findChild<QPushButton *>(name);
}

// Into box n as the operator does: the focus moves there (selecting all) and the keys replace.
void SwitchWindowTest::typeInto(int n, const QString &text)
{
    box(n)->setFocus(Qt::TabFocusReason);
    settle();
    // keyClicks() with an empty text would send no key at all and leave the old value in place.
    // Delete removes the selected text instead, and counts as a key for the changed flag.
    if (text.isEmpty())
        QTest::keyClick(box(n), Qt::Key_Delete);
    else
        QTest::keyClicks(box(n), text);
}

// Both ends are included, so stored(5, 7) gives three texts. The table must hold exactly one row;
// with none the result is the single text "rows: 0", so a comparison fails and shows the row count
// rather than reading a missing row.
QStringList SwitchWindowTest::stored(int from, int to)
{
    const QList<Row> rows = db().rows(u"Config"_s);
    if (rows.size() != 1)
        return {u"rows: "_s + QString::number(rows.size())};
    QStringList texts;
    for (int n = from; n <= to; ++n)
        texts << rows.front().value(field(n));
    return texts;
}

void SwitchWindowTest::record()
{
    // Box n belongs to field n; texts go both ways unchanged; the defaults are the table's.
    db().add(u"Config"_s, distinctRow());
    auto rs = store::Recordset::open(*store::OpenDb, store::selections::config());
    rs->moveFirst();
    const romswitch::SwitchTexts loaded = romswitch::loadSwitchFields(*rs);
    for (int n = 0; n < 64; ++n)
        QCOMPARE(loaded[std::size_t(n)], distinctRow().value(field(n)));

    romswitch::SwitchTexts texts;
    // Box n gets the text of field 63 - n, so a store that mixed up the order would show. Three
    // texts break the pattern: "5 ", "zz" and "A" must come back as they are, which proves that
    // storing neither trims, pads nor checks for hex.
    for (int n = 0; n < 64; ++n)
        texts[std::size_t(n)] = n == 9 ? u"5 "_s : n == 10 ? u"zz"_s : n == 11 ? u"A"_s : distinctRow().value(field(63 - n));
    rs->edit();
    romswitch::storeSwitchFields(*rs, texts);
    rs->update();
    const QList<Row> rows = db().rows(u"Config"_s);
    QCOMPARE(rows.size(), 1);
    // Fields 64 to 115 have no box and must still hold what the row was added with.
    for (int n = 0; n < 116; ++n)
        QCOMPARE(rows.front().value(field(n)), n < 64 ? texts[std::size_t(n)] : distinctRow().value(field(n)));

    QCOMPARE(romswitch::switchField(7), u"cSw007"_s);
    QCOMPARE(romswitch::switchField(115), u"cSw115"_s);
    // The pending row is first filled with "zz", a text that is not among the defaults. A field
    // that writeDefaultSwitches() skipped would keep it and fail the comparison. cancelUpdate()
    // then drops the row, so nothing of this reaches the table.
    auto empty = store::Recordset::open(*store::OpenDb, store::selections::config());
    empty->addNew();
    for (int n = 0; n < 116; ++n)
        empty->setValue(field(n), u"zz"_s);
    romswitch::writeDefaultSwitches(*empty);
    for (int n = 0; n < 116; ++n)
        QCOMPARE(empty->text(field(n)), handDefaults().at(n));
    empty->cancelUpdate();
}

void SwitchWindowTest::recordNullField()
{
    // A box is two characters wide: a null field shows as two blanks and the one-character "A" as
    // "A ". Neither is an error, so no message may come up while loading.
    db().add(u"Config"_s, {{u"cSw010"_s, u"<null>"_s}, {u"cSw011"_s, u"A"_s}});
    open();
    QCOMPARE(box(10)->boxText(), u"  "_s);
    QCOMPARE(box(11)->boxText(), u"A "_s);
    QCOMPARE(box(12)->boxText(), u"00"_s);
    QCOMPARE(boxes().texts(), QStringList());
}

// Opening on an empty Config adds one row of defaults and loads it at once. Writing that row is
// not an edit by the operator, so the changed flag stays down; otherwise 종료 would ask about data
// nobody touched.
void SwitchWindowTest::emptyTableGetsTheDefaults()
{
    SwitchWindow *w = open();
    QCOMPARE(stored(0, 115), handDefaults());
    QCOMPARE(box(0)->boxText(), u"32"_s);
    for (int n = 1; n < 64; ++n)
        QCOMPARE(box(n)->boxText(), u"00"_s);
    QCOMPARE(box(0)->selectedText(), u"32"_s);
    QVERIFY(!w->changed());
    QCOMPARE(boxes().texts(), QStringList());
}

void SwitchWindowTest::secondActivationWritesNoDefaults()
{
    open();
    // Both values are written behind the open window's back. Box 5 showing "77" proves the second
    // activation reloads; field 70 keeping "AB", where the default is "00", proves that it does
    // not write the defaults again.
    db().setUnchecked(u"Config"_s, u"cSw005"_s, u"77"_s);
    db().setUnchecked(u"Config"_s, u"cSw070"_s, u"AB"_s);
    auto *other = m_area->addSubWindow(new QWidget);
    other->show();
    m_area->setActiveSubWindow(other);
    waitForActivation(other->widget());
    m_area->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(m_window->parentWidget()));
    waitForActivation(m_window);
    QCOMPARE(box(5)->boxText(), u"77"_s);
    QCOMPARE(db().rows(u"Config"_s).size(), 1);
    QCOMPARE(stored(70, 70), QStringList{u"AB"_s});
}

void SwitchWindowTest::layoutAndTabOrder()
{
    SwitchWindow *w = open();
    QCOMPARE(w->windowTitle(), u"롬 스위치"_s);
    QCOMPARE(w->size(), QSize(712, 277));
    QCOMPARE(w->font().family(), u"NanumGothic"_s);
    QCOMPARE(w->font().pointSizeF(), 12.0);
    // Row 1, column 1 and the last switch, in twips / 15.
    auto *panel09 = w->findChild<QLabel *>(u"pnlSW09"_s);
    QCOMPARE(panel09->text(), u"SW09"_s);
    QCOMPARE(panel09->geometry(), QRect(1440 / 15, 510 / 15, 735 / 15, 345 / 15));
    QCOMPARE(box(9)->geometry(), QRect(2190 / 15, 510 / 15, 465 / 15, 345 / 15));
    // Counted from 0, SW63 is in row 7, column 7, six steps from SW09 each way. A column step is
    // 1320 twips and a row step 420, so 2190 + 6 * 1320 = 10110 and 510 + 6 * 420 = 3030.
    QCOMPARE(box(63)->geometry(), QRect(10110 / 15, 3030 / 15, 465 / 15, 345 / 15));
    QCOMPARE(w->findChild<QLabel *>(u"pnlNote"_s)->text(), u"모든 데이터는 헥사코드로 넣어야 합니다."_s);
    QCOMPARE(button(u"cmdSave"_s)->text(), u"저장"_s);
    QCOMPARE(button(u"cmdSave"_s)->geometry(), QRect(6030 / 15, 3450 / 15, 2235 / 15, 615 / 15));
    QCOMPARE(button(u"cmdExit"_s)->text(), u"종료"_s);
    QCOMPARE(button(u"cmdExit"_s)->geometry(), QRect(8340 / 15, 3450 / 15, 2235 / 15, 615 / 15));
    QVERIFY(w->rect().contains(button(u"cmdExit"_s)->geometry()));
    // The frame: fixed, at (45, 330) twips in the frame's client area.
    auto *sub = qobject_cast<QMdiSubWindow *>(w->parentWidget());
    QCOMPARE(sub->pos(), QPoint(3, 22));
    for (auto *panel : w->findChildren<QLabel *>())
        QCOMPARE(panel->focusPolicy(), Qt::NoFocus);
}

// SW00 to SW03 are checked and brought to two upper-case digits: "a" becomes "0A", " 5" becomes
// "05", and an emptied box becomes "00" without a message. A refusal resets SW00 to "32" and the
// other three to "00". From SW04 on a text is kept as typed, even "zz" or lower case, and a short
// one is merely filled with a blank on the right.
void SwitchWindowTest::leavingChecks_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("typed"); // empty: the box emptied
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("message"); // empty: none
    QTest::newRow("SW00 5") << 0 << u"5"_s << u"05"_s << QString();
    QTest::newRow("SW00 64") << 0 << u"64"_s << u"64"_s << QString();
    QTest::newRow("SW00 65") << 0 << u"65"_s << u"32"_s << kRange64;
    QTest::newRow("SW00 a") << 0 << u"a"_s << u"0A"_s << QString();
    QTest::newRow("SW00 G1") << 0 << u"G1"_s << u"32"_s << kNotHex;
    QTest::newRow("SW00 emptied") << 0 << QString() << u"00"_s << QString();
    QTest::newRow("SW00 blank then 5") << 0 << u" 5"_s << u"05"_s << QString();
    QTest::newRow("SW01 1") << 1 << u"1"_s << u"01"_s << QString();
    QTest::newRow("SW01 02") << 1 << u"02"_s << u"00"_s << kRange01;
    QTest::newRow("SW01 FF") << 1 << u"FF"_s << u"00"_s << kRange01;
    QTest::newRow("SW03 ff") << 3 << u"ff"_s << u"00"_s << kRange01;
    QTest::newRow("SW03 z") << 3 << u"z"_s << u"00"_s << kNotHex;
    QTest::newRow("SW04 zz") << 4 << u"zz"_s << u"zz"_s << QString();
    QTest::newRow("SW04 a5") << 4 << u"a5"_s << u"a5"_s << QString();
    QTest::newRow("SW04 5") << 4 << u"5"_s << u"5 "_s << QString();
    QTest::newRow("SW04 blank then 5") << 4 << u" 5"_s << u" 5"_s << QString();
    QTest::newRow("SW63 G~") << 63 << u"G~"_s << u"G~"_s << QString();
}

// Leaves the box with Tab, which is what starts the check. An accepted text lets the focus go on
// to the next box, or from SW63 to 저장; a refused one gives exactly one message and brings the
// focus back.
void SwitchWindowTest::leavingChecks()
{
    QFETCH(int, n);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, message);
    SwitchWindow *w = open();
    typeInto(n, typed);
    QTest::keyClick(box(n), Qt::Key_Tab);
    settle();
    QCOMPARE(box(n)->boxText(), shown);
    if (message.isEmpty()) {
        QCOMPARE(boxes().texts(), QStringList());
        QCOMPARE(QApplication::focusWidget(), n < 63 ? static_cast<QWidget *>(box(n + 1)) : button(u"cmdSave"_s));
    } else {
        QCOMPARE(boxes().texts(), QStringList{message});
        const forms::ShownBox &b = boxes().shown().front();
        QCOMPARE(b.title, kTitle);
        QCOMPARE(b.icon, forms::Icon::Critical);
        QCOMPARE(b.buttons, forms::Buttons::Ok);
        // The focus is back, with the reset value selected.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(box(n)));
        QCOMPARE(box(n)->selectedText(), shown);
    }
    // Nothing is stored by leaving a box.
    QCOMPARE(stored(0, 63), handDefaults().mid(0, 64));
    // The flag is up after a refusal too: the keys raised it, and resetting the text does not take
    // it down.
    QVERIFY(w->changed());
}

void SwitchWindowTest::refusalShowsOneMessage()
{
    // The focus goes back to SW00 from SW01, which holds a value out of its range (as a receive
    // may store it): SW01 was only passed through, so its check does not run.
    db().add(u"Config"_s, {{u"cSw001"_s, u"FF"_s}});
    open();
    // "65" is refused in SW00. Tab takes the focus to SW01 for a moment, and the return to SW00
    // leaves SW01 again. If that counted as leaving, "FF" would be refused as well and a second
    // message, kRange01, would follow.
    typeInto(0, u"65"_s);
    QTest::keyClick(box(0), Qt::Key_Tab);
    settle();
    QCOMPARE(boxes().texts(), QStringList{kRange64});
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(box(0)));
    QCOMPARE(box(1)->boxText(), u"FF"_s);
}

void SwitchWindowTest::leavingForAnotherWindowRunsNoCheck()
{
    open();
    typeInto(0, u"G1"_s);
    // A child that can take the focus itself, so that SW00 loses it to another window. Its text
    // "G1" would be refused on a Tab to the next box, which makes the missing message meaningful.
    auto *other = m_area->addSubWindow(new QLineEdit);
    other->show();
    m_area->setActiveSubWindow(other);
    waitForActivation(other->widget());
    QCOMPARE(boxes().texts(), QStringList());
    QCOMPARE(box(0)->boxText(), u"G1"_s);
    // Coming back reloads the stored value; nothing is asked on the way.
    m_area->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(m_window->parentWidget()));
    waitForActivation(m_window);
    QCOMPARE(box(0)->boxText(), u"32"_s);
    QCOMPARE(boxes().texts(), QStringList());
}

void SwitchWindowTest::buttonAfterRefusedText_data()
{
    QTest::addColumn<QString>("button");
    QTest::newRow("저장") << u"cmdSave"_s;
    QTest::newRow("종료") << u"cmdExit"_s;
}

void SwitchWindowTest::buttonAfterRefusedText()
{
    // A click straight from a refused text: the check first, one message, and nothing else.
    QFETCH(QString, button);
    // The stored "10" differs from the reset value "32". SW00 showing "32" after the click
    // therefore comes from the refusal, and not from a reload of the row.
    db().add(u"Config"_s, {{u"cSw000"_s, u"10"_s}});
    SwitchWindow *w = open();
    typeInto(5, u"20"_s);
    typeInto(0, u"65"_s);
    // A real mouse click moves the focus first, which sets off the check of SW00; calling click()
    // on the button would leave the focus where it is and skip it. The member function needs
    // this-> because the fetched column of the same name hides it.
    QTest::mouseClick(this->button(button), Qt::LeftButton);
    settle();
    QCOMPARE(boxes().texts(), QStringList{kRange64});
    QCOMPARE(box(0)->boxText(), u"32"_s);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(box(0)));
    QVERIFY(w->isVisible());
    QCOMPARE(stored(0, 5), (QStringList{u"10"_s, u"00"_s, u"00"_s, u"00"_s, u"00"_s, u"00"_s}));

    // An accepted text lets the click through.
    boxes().clear();
    typeInto(0, u"5"_s);
    QTest::mouseClick(this->button(u"cmdSave"_s), Qt::LeftButton);
    settle();
    QCOMPARE(boxes().texts(), QStringList());
    // The "20" typed into box 5 before the refusal was still in its box, so this save takes it
    // along with the corrected SW00.
    QCOMPARE(stored(0, 5), (QStringList{u"05"_s, u"00"_s, u"00"_s, u"00"_s, u"00"_s, u"20"_s}));
}

void SwitchWindowTest::enterMovesOn_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("next");
    QTest::newRow("SW07 to SW08") << 7 << u"mskSW08"_s;
    QTest::newRow("SW63 to 저장") << 63 << u"cmdSave"_s;
    QTest::newRow("SW00 to SW01") << 0 << u"mskSW01"_s;
}

// Enter acts like Tab here: it moves the focus on, leaves the text alone and does not raise the
// changed flag, even though it is a key press.
void SwitchWindowTest::enterMovesOn()
{
    QFETCH(int, n);
    QFETCH(QString, next);
    SwitchWindow *w = open();
    box(n)->setFocus(Qt::TabFocusReason);
    settle();
    QTest::keyClick(box(n), Qt::Key_Return);
    settle();
    QCOMPARE(QApplication::focusWidget()->objectName(), next);
    QCOMPARE(box(n)->boxText(), n == 0 ? u"32"_s : u"00"_s);
    QVERIFY(!w->changed());
    // Enter on the focused 저장 clicks it.
    if (next == u"cmdSave"_s) {
        box(63)->setBoxText(u"7F"_s);
        QTest::keyClick(button(u"cmdSave"_s), Qt::Key_Return);
        QCOMPARE(stored(63, 63), QStringList{u"7F"_s});
    }
}

void SwitchWindowTest::keysSetTheFlag_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("left arrow") << int(Qt::Key_Left);
    QTest::newRow("down arrow") << int(Qt::Key_Down);
    QTest::newRow("Shift alone") << int(Qt::Key_Shift);
    QTest::newRow("a letter") << int(Qt::Key_A);
}

// The flag goes by the key and not by the text: an arrow or Shift alone raises it although the box
// still shows the same value. Tab and Enter are the exceptions, as the tests for moving on show.
// 종료 then asks, and No closes without storing.
void SwitchWindowTest::keysSetTheFlag()
{
    QFETCH(int, key);
    SwitchWindow *w = open();
    QTest::keyClick(box(10), Qt::Key(key));
    QVERIFY(w->changed());
    // The answer has to be in place before the click, because the question is asked and answered
    // inside click().
    boxes().answer(forms::Answer::No);
    button(u"cmdExit"_s)->click();
    QCOMPARE(boxes().texts(), QStringList{kQuestion});
    QVERIFY(closed());
}

void SwitchWindowTest::menuPasteSetsTheFlag()
{
    // The box's context menu pastes without a key: through the box's filter (no Hangul), and
    // a change all the same, or 종료 would drop it.
    SwitchWindow *w = open();
    QGuiApplication::clipboard()->setText(u"1가F"_s);
    bool pasted = false;
    // Queued before the context menu event is sent, because the menu may run its own event loop
    // and hold up sendEvent() until it closes. The timer fires inside that loop, pastes and closes
    // the menu; if no menu is up, pasted stays false and the test fails.
    QTimer::singleShot(0, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction *a : menu->actions())
            if (a->text().endsWith(u"\tCtrl+V"_s)) {
                a->trigger();
                pasted = true;
            }
        menu->close();
    });
    box(12)->selectAll();
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(4, 4), box(12)->mapToGlobal(QPoint(4, 4)));
    QCoreApplication::sendEvent(box(12), &event);
    QVERIFY(pasted);
    QCOMPARE(box(12)->boxText(), u"1F"_s);
    QVERIFY(w->changed());
    boxes().answer(forms::Answer::Yes);
    button(u"cmdExit"_s)->click();
    QCOMPARE(boxes().texts(), QStringList{kQuestion});
    QCOMPARE(stored(12, 12), QStringList{u"1F"_s});
}

// Walks the whole tab chain, 64 boxes and then the two buttons. SW00 to SW03 run their checks on
// the way, and the defaults pass them: "32" is within 64 and "00" within 01. No message and no
// flag may result.
void SwitchWindowTest::tabThroughEveryBoxAsksNothing()
{
    SwitchWindow *w = open();
    for (int n = 0; n < 64; ++n) {
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(box(n)));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        settle();
    }
    QCOMPARE(QApplication::focusWidget(), button(u"cmdSave"_s));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), button(u"cmdExit"_s));
    QVERIFY(!w->changed());
    QCOMPARE(forms::OpenWindowCount, qint16(1));
    button(u"cmdExit"_s)->click();
    QCOMPARE(boxes().texts(), QStringList());
    QVERIFY(closed());
    // Unload: counted out, "준비".
    QCOMPARE(forms::OpenWindowCount, qint16(0));
    QCOMPARE(forms::mainWindow().panelText(1), u"준비"_s);
}

// Saving takes the flag down, keeps the window open and leaves the box as typed, so that 종료 right
// afterwards closes without the question.
void SwitchWindowTest::saveThenExitAsksNothing()
{
    SwitchWindow *w = open();
    typeInto(5, u"a5"_s);
    button(u"cmdSave"_s)->click();
    QVERIFY(!w->changed());
    QVERIFY(w->isVisible());
    QCOMPARE(box(5)->boxText(), u"a5"_s);
    QCOMPARE(stored(5, 5), QStringList{u"a5"_s});
    button(u"cmdExit"_s)->click();
    QCOMPARE(boxes().texts(), QStringList());
    QVERIFY(closed());
}

void SwitchWindowTest::exitAnswers_data()
{
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QString>("stored");
    QTest::newRow("No stores nothing") << false << u"00"_s;
    // The box holds "5 " after a single digit, and the blank is stored with it; zero-filling is
    // limited to SW00 to SW03.
    QTest::newRow("Yes stores the boxes") << true << u"5 "_s;
}

void SwitchWindowTest::exitAnswers()
{
    QFETCH(bool, yes);
    QFETCH(QString, stored);
    open();
    typeInto(6, u"5"_s);
    boxes().answer(yes ? forms::Answer::Yes : forms::Answer::No);
    button(u"cmdExit"_s)->click();
    QCOMPARE(boxes().texts(), QStringList{kQuestion});
    const forms::ShownBox &b = boxes().shown().front();
    QCOMPARE(b.title, QString::fromUtf16(forms::kDefaultTitle));
    QCOMPARE(b.icon, forms::Icon::Question);
    QCOMPARE(b.buttons, forms::Buttons::YesNo);
    QVERIFY(closed());
    QCOMPARE(this->stored(6, 6), QStringList{stored});
    QCOMPARE(forms::OpenWindowCount, qint16(0));
}

// Closing through the frame differs from 종료: the edit is dropped without a question even though
// the flag is up. The unload is the same, so the window count and the status panel must end as
// they do after 종료.
void SwitchWindowTest::closeBoxAsksNothing()
{
    open();
    typeInto(6, u"12"_s);
    qobject_cast<QMdiSubWindow *>(m_window->parentWidget())->close();
    settle();
    QVERIFY(closed());
    QCOMPARE(boxes().texts(), QStringList());
    QCOMPARE(stored(6, 6), QStringList{u"00"_s});
    QCOMPARE(forms::OpenWindowCount, qint16(0));
    QCOMPARE(forms::mainWindow().panelText(1), u"준비"_s);
}

void SwitchWindowTest::anotherChildAndBackReloads()
{
    SwitchWindow *w = open();
    typeInto(5, u"20"_s);
    QVERIFY(w->changed());
    auto *other = m_area->addSubWindow(new QWidget);
    other->show();
    m_area->setActiveSubWindow(other);
    waitForActivation(other->widget());
    // The unsaved text is still there while the other child is active. It gives way to the stored
    // "00" on the return, so the reload belongs to activation and not to leaving.
    QCOMPARE(box(5)->boxText(), u"20"_s);
    m_area->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(w->parentWidget()));
    waitForActivation(w);
    QCOMPARE(box(5)->boxText(), u"00"_s);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(box(0)));
    // The reload discards the text but does not lower the flag. 종료 therefore still asks, and Yes
    // stores "00" in field 5 and the newly typed "07" in field 7.
    QVERIFY(w->changed());
    // 종료 still asks; Yes stores what is shown.
    typeInto(7, u"07"_s);
    boxes().answer(forms::Answer::Yes);
    button(u"cmdExit"_s)->click();
    QCOMPARE(boxes().texts(), QStringList{kQuestion});
    QCOMPARE(stored(5, 7), (QStringList{u"00"_s, u"00"_s, u"07"_s}));
}

void SwitchWindowTest::messageBoxDoesNotReload()
{
    // A real window comes up for the refusal and goes: no activation, so neither the reset
    // value nor the unsaved text of another box gives way to the stored ones.
    open();
    typeInto(9, u"zz"_s);
    int shown = 0;
    // Takes the place of the scripted boxes for this test and answers Ok itself. It refers to the
    // local counter, so it must be removed before the function returns, which the last line does.
    forms::setMessageBoxHandler([&](const forms::ShownBox &) {
        ++shown;
        QDialog box(m_frame.get());
        box.show();
        box.activateWindow();
        if (!QTest::qWaitForWindowActive(&box))
            qWarning("box not active");
        // Keeps the dialog up long enough for late activation events to arrive while it is in
        // front.
        QTest::qWait(20);
        return forms::Answer::Ok;
    });
    typeInto(2, u"02"_s);
    QTest::keyClick(box(2), Qt::Key_Tab);
    QTRY_COMPARE(shown, 1);
    m_frame->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_frame.get()));
    // A reload that came late would otherwise slip past the comparisons below.
    QTest::qWait(50);
    QCOMPARE(box(2)->boxText(), u"00"_s);
    QCOMPARE(box(9)->boxText(), u"zz"_s);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(box(2)));
    QCOMPARE(shown, 1);
    forms::setMessageBoxHandler({});
}

void SwitchWindowTest::savesKeepTheFieldsWithoutBox()
{
    Row row = distinctRow();
    // Moving the focus from SW00 to box 20 runs the check of SW00, and its distinct text "!~" is
    // not hex. "01" passes in SW00 as well as in SW01 to SW03, so no refusal disturbs the saves.
    for (int n = 0; n < 4; ++n)
        row[field(n)] = u"01"_s;
    db().add(u"Config"_s, row);
    open();
    // Three saves from one window, each changing another box: 20 gets "x0", 21 "x1" and 22 "x2".
    // Box 23 and the fields from 64 on must come through unchanged.
    for (int round = 0; round < 3; ++round) {
        typeInto(20 + round, u"x"_s + QString::number(round));
        button(u"cmdSave"_s)->click();
    }
    QCOMPARE(boxes().texts(), QStringList());
    QStringList kept;
    for (int n = 64; n < 116; ++n)
        kept << row.value(field(n));
    QCOMPARE(stored(64, 115), kept);
    QCOMPARE(stored(20, 23), (QStringList{u"x0"_s, u"x1"_s, u"x2"_s, row.value(field(23))}));
}

void SwitchWindowTest::everyBoxAtItsOwnField()
{
    db().add(u"Config"_s, distinctRow());
    open();
    for (int n = 0; n < 64; ++n)
        QCOMPARE(box(n)->boxText(), distinctRow().value(field(n)));
    // New texts, box n getting what box 63 - n showed, stored and loaded back in a new window.
    for (int n = 0; n < 64; ++n)
        box(n)->setBoxText(distinctRow().value(field(63 - n)));
    // click() does not move the focus away from SW00, so the check that would refuse its new
    // non-hex text does not run and the texts are stored as set.
    button(u"cmdSave"_s)->click();
    QCOMPARE(boxes().texts(), QStringList());
    for (int n = 0; n < 64; ++n)
        QCOMPARE(stored(n, n), QStringList{distinctRow().value(field(63 - n))});
    // Takes the old window away together with its frame, so that the texts compared next can only
    // have come from the table.
    delete m_window->parentWidget();
    open();
    for (int n = 0; n < 64; ++n)
        QCOMPARE(box(n)->boxText(), distinctRow().value(field(63 - n)));
}

void SwitchWindowTest::failingUpdateKeepsTheFlag()
{
    SwitchWindow *w = open();
    // Set up once the window is open and its default row is in. The trigger aborts updates of
    // Config but leaves reading alone, so the window works normally until it saves.
    exec("CREATE TRIGGER refuse BEFORE UPDATE ON Config BEGIN SELECT RAISE(ABORT, 'refused'); END");
    typeInto(8, u"3C"_s);
    button(u"cmdSave"_s)->click();
    QCOMPARE(boxes().shown().size(), std::size_t(1));
    QVERIFY(boxes().texts().front().endsWith(u") 에러입니다."_s));
    QCOMPARE(boxes().shown().front().title, kTitle);
    QVERIFY(w->changed());
    QCOMPARE(box(8)->boxText(), u"3C"_s);

    // 종료, Yes, and the save fails again: the window stays open.
    boxes().clear();
    boxes().answer(forms::Answer::Yes);
    button(u"cmdExit"_s)->click();
    // First the question, then the error of the failed save. Yes closes the window only if the
    // save succeeds; otherwise the edits would be lost with it.
    QCOMPARE(boxes().texts().size(), 2);
    QCOMPARE(boxes().texts().front(), kQuestion);
    QVERIFY(m_window && w->isVisible());
    QCOMPARE(forms::OpenWindowCount, qint16(1));

    // Once the file takes it, the same window saves.
    exec("DROP TRIGGER refuse");
    boxes().clear();
    button(u"cmdSave"_s)->click();
    QCOMPARE(boxes().texts(), QStringList());
    QVERIFY(!w->changed());
    QCOMPARE(stored(8, 8), QStringList{u"3C"_s});
}

void SwitchWindowTest::missingTable()
{
    db().dropTable(u"Config"_s);
    auto *w = new SwitchWindow;
    forms::countWindowOpened();
    QMdiSubWindow *sub = m_area->addSubWindow(w);
    sub->show();
    m_area->setActiveSubWindow(sub);
    m_window = w;
    waitForActivation(w);
    QCOMPARE(boxes().shown().size(), std::size_t(1));
    QVERIFY(boxes().texts().front().endsWith(u"(3078) 에러입니다."_s));
    QCOMPARE(boxes().shown().front().title, kTitle);
    // A save has no record to go to: its own box, and the window carries on.
    boxes().clear();
    // Raises the changed flag without touching the focus, so that the check after the failed save
    // can show the flag was kept.
    QTest::keyClick(box(5), Qt::Key_1);
    button(u"cmdSave"_s)->click();
    QCOMPARE(boxes().texts(), QStringList{u"개체가 닫혔습니다(3420) 에러입니다."_s});
    QVERIFY(w->changed());
    boxes().clear();
    sub->close();
    QCOMPARE(forms::OpenWindowCount, qint16(0));
}

void SwitchWindowTest::failingAdd()
{
    // The default row cannot be added: the box, no row, and the pending add dropped.
    exec("CREATE TRIGGER refuse BEFORE INSERT ON Config BEGIN SELECT RAISE(ABORT, 'refused'); END");
    open();
    QCOMPARE(boxes().shown().size(), std::size_t(1));
    QVERIFY(boxes().texts().front().endsWith(u") 에러입니다."_s));
    QCOMPARE(boxes().shown().front().title, kTitle);
    QCOMPARE(db().rows(u"Config"_s).size(), 0);
    // Once the file takes it, the next activation adds it.
    exec("DROP TRIGGER refuse");
    boxes().clear();
    // The add is tried on activation, so the window has to lose its place to another child and get
    // it back. Clearing the messages first makes sure that this second try is silent.
    auto *other = m_area->addSubWindow(new QWidget);
    other->show();
    m_area->setActiveSubWindow(other);
    waitForActivation(other->widget());
    m_area->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(m_window->parentWidget()));
    waitForActivation(m_window);
    QCOMPARE(stored(0, 115), handDefaults());
    QCOMPARE(box(0)->boxText(), u"32"_s);
    QCOMPARE(boxes().texts(), QStringList());
}

void SwitchWindowTest::inputRefusesHangul()
{
    SwitchWindow *w = open();
    box(4)->setFocus(Qt::TabFocusReason);
    settle();
    QInputMethodEvent commit;
    commit.setCommitString(u"가"_s);
    // The focus has selected the old "00", which a committed text would normally replace. The
    // Hangul is refused as a whole, and the selected text must survive too.
    QCoreApplication::sendEvent(box(4), &commit);
    QCOMPARE(box(4)->boxText(), u"00"_s);
    // Pasted: the Hangul is dropped, the ASCII goes in.
    QGuiApplication::clipboard()->setText(u"가7"_s);
    box(4)->selectAll();
    QTest::keyClick(box(4), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(box(4)->boxText(), u"7 "_s);
    QVERIFY(w->changed());
    button(u"cmdSave"_s)->click();
    QCOMPARE(stored(4, 4), QStringList{u"7 "_s});
    QCOMPARE(boxes().texts(), QStringList());
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    forms::setUpApplication(app);
    SwitchWindowTest test;
    // The result of qExec() is the exit code, 0 when no test failed, which is what a test runner
    // looks at.
    return QTest::qExec(&test, argc, argv);
}

#include "SwitchWindowTest.moc"
