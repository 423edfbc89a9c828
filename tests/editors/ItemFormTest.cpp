// The item form: opening, activation, the record display, the sort order, closing and the
// inputs' rules, over a real database file.
#include "ProgramDatabase.h"
#include "ScriptedBoxes.h"
#include "editors/DataControl.h"
#include "editors/DataGrid.h"
#include "editors/ItemForm.h"
#include "platform/Focus.h"
#include "platform/Inputs.h"
#include "platform/MainWindowSink.h"
#include "platform/WindowCount.h"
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
using platform::LineBox;
using platform::MaskedBox;
using testsupport::Fields;

namespace {

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class ItemFormTest : public QObject {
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

private:
    void addItem(const Fields &fields);
    void openForm();
    template <class T>
    T *child(const QString &name) const
    {
        T *w = m_form->findChild<T *>(name);
        if (!w)
            qFatal("no control %s", qPrintable(name));
        return w;
    }
    QString caption() const { return m_form->findChild<editors::DataControl *>(u"dtaItem"_s)->caption(); }
    int rowCount();

    std::unique_ptr<testsupport::ProgramDatabase> m_db;
    std::unique_ptr<testsupport::ScriptedBoxes> m_boxes;
    std::unique_ptr<ItemForm> m_form;
};

void ItemFormTest::init()
{
    m_boxes = std::make_unique<testsupport::ScriptedBoxes>();
    m_db = std::make_unique<testsupport::ProgramDatabase>();
    platform::OpenWindowCount = 0;
}

void ItemFormTest::cleanup()
{
    m_form.reset();
    m_db.reset();
    QCOMPARE(m_boxes->unexpected(), 0);
    m_boxes.reset();
}

void ItemFormTest::addItem(const Fields &fields)
{
    m_db->addRow(u"Item"_s, fields);
}

int ItemFormTest::rowCount()
{
    return int(m_db->rows(u"Item"_s).size());
}

void ItemFormTest::openForm()
{
    platform::countWindowOpened(); // as the item menu does
    m_form = std::make_unique<ItemForm>();
    m_form->show();
    if (!QTest::qWaitForWindowActive(m_form.get()))
        qWarning("the item form did not become active");
    // The activation enables the PLU box.
    QTRY_VERIFY_WITH_TIMEOUT(m_form->findChild<MaskedBox *>(u"mskcPluno"_s)->isEnabled(), 2000);
}

void ItemFormTest::emptyTable()
{
    openForm();
    QCOMPARE(m_form->windowTitle(), u"단품 등록"_s);
    for (const QString &b : {u"cmdEdit"_s, u"cmdDelete"_s, u"cmdPrint"_s, u"cmdCancel"_s})
        QVERIFY2(!child<QPushButton>(b)->isEnabled(), qPrintable(b));
    QVERIFY(child<QPushButton>(u"cmdNew"_s)->isEnabled());
    QVERIFY(!child<editors::DataGrid>(u"dbgItem"_s)->isEnabled());
    for (const QString &l : {u"cbocJunb1"_s, u"cbocJunb2"_s, u"cbocJunb3"_s, u"cbocJunb4"_s, u"cbocJunfg"_s,
                             u"cbocYuhfl"_s})
        QCOMPARE(child<QComboBox>(l)->currentIndex(), -1);
    QCOMPARE(child<MaskedBox>(u"mskcJupri"_s)->places(), 6);
    QCOMPARE(child<QLabel>(u"SSPanel9"_s)->text(), u"정  금  액"_s);
    QCOMPARE(caption(), u"아이템    Record: 0"_s);
    QCOMPARE(m_form->state(), ItemForm::State::Browse);
}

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
    if (auto *box = m_form->findChild<MaskedBox *>(control))
        QCOMPARE(box->boxText(), shown);
    else
        QCOMPARE(QString::number(child<QComboBox>(control)->currentIndex()), shown);
    QCOMPARE(caption(), u"아이템    Record: 1"_s);
}

void ItemFormTest::unreadableNumberNeverShowsThePreviousRecord()
{
    addItem({{u"cPluno"_s, u"     1"_s}, {u"cItmco"_s, u"     555"_s}, {u"cJunfg"_s, u"1"_s},
             {u"cJunb2"_s, u"2"_s}, {u"cItmn3"_s, u"셋째"_s}});
    addItem({{u"cPluno"_s, u"     2"_s}, {u"cItmco"_s, u"x"_s}, {u"cJunfg"_s, u"9"_s}, {u"cJunb2"_s, std::nullopt},
             {u"cItmn3"_s, std::nullopt}});
    openForm();
    QCOMPARE(child<MaskedBox>(u"mskcItmco"_s)->boxText(), u"     555"_s);
    QCOMPARE(child<LineBox>(u"txtcItmn3"_s)->text(), u"셋째"_s);
    QCOMPARE(child<LineBox>(u"txtcItmn2"_s)->limit(), 124);
    QTest::mouseClick(child<QWidget>(u"next"_s), Qt::LeftButton);
    QCOMPARE(caption(), u"아이템    Record: 2"_s);
    QCOMPARE(child<MaskedBox>(u"mskcItmco"_s)->boxText(), u"       0"_s);
    QCOMPARE(child<QComboBox>(u"cbocJunfg"_s)->currentIndex(), -1);
    QCOMPARE(child<QComboBox>(u"cbocJunb2"_s)->currentIndex(), 1);
    QCOMPARE(child<LineBox>(u"txtcItmn2"_s)->limit(), 52);
    QCOMPARE(child<LineBox>(u"txtcItmn3"_s)->text(), QString());
}

void ItemFormTest::numberZeroCleanUp()
{
    // Two rows whose number reads 0; only the first in the current order goes, once at the
    // activation and once at closing. A box coming and going is no activation.
    addItem({{u"cPluno"_s, u"  abc "_s}, {u"cItmn1"_s, u"둘째 영"_s}});
    addItem({{u"cPluno"_s, u"     5"_s}, {u"cItmn1"_s, u"사과"_s}});
    addItem({{u"cPluno"_s, u"     0"_s}, {u"cItmn1"_s, u"첫째 영"_s}});
    openForm();
    auto *dta = child<editors::DataControl>(u"dtaItem"_s);
    QCOMPARE(dta->recordset()->recordCount(), 2);
    QCOMPARE(rowCount(), 2);
    {
        QDialog box(m_form.get());
        box.show();
        QVERIFY(QTest::qWaitForWindowActive(&box));
    }
    m_form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    QTest::qWait(30);
    QCOMPARE(rowCount(), 2);
    m_form->close();
    QCOMPARE(rowCount(), 1);
    QCOMPARE(m_db->rows(u"Item"_s).front().front(), u"     5"_s);
}

void ItemFormTest::onlyRecordNumberZero()
{
    addItem({{u"cPluno"_s, u"     0"_s}});
    openForm();
    QCOMPARE(rowCount(), 0);
    for (const QString &b : {u"cmdEdit"_s, u"cmdDelete"_s, u"cmdPrint"_s})
        QVERIFY(!child<QPushButton>(b)->isEnabled());
    QCOMPARE(caption(), u"아이템    Record: 0"_s);
}

void ItemFormTest::nameOrder()
{
    addItem({{u"cPluno"_s, u"     1"_s}, {u"cItmn1"_s, u"사과"_s}});
    addItem({{u"cPluno"_s, u"     2"_s}, {u"cItmn1"_s, u"배"_s}});
    addItem({{u"cPluno"_s, u"     3"_s}, {u"cItmn1"_s, u"귤"_s}});
    openForm();
    auto *grid = child<editors::DataGrid>(u"dbgItem"_s);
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

void ItemFormTest::strayTypingIsNeverWritten()
{
    QFETCH(QString, then);
    addItem({{u"cPluno"_s, u"     1"_s}, {u"cItmn1"_s, u"사과"_s}, {u"cItmco"_s, u"     101"_s}});
    addItem({{u"cPluno"_s, u"     2"_s}, {u"cItmn1"_s, u"배"_s}});
    store::CloseDb();
    const QByteArray before = fileBytes(store::DbPath);
    store::OpenDbAtPath();
    QVERIFY(store::DbIsOpen);
    openForm();
    auto *line = child<LineBox>(u"txtcItmn1"_s);
    line->setFocus(Qt::MouseFocusReason);
    line->setCursorPosition(line->text().size());
    QTest::keyClicks(line, u"xyz"_s);
    auto *code = child<MaskedBox>(u"mskcItmco"_s);
    code->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(code, u"9"_s);
    QVERIFY(line->changed());
    if (then == u"move"_s)
        QTest::mouseClick(child<QWidget>(u"next"_s), Qt::LeftButton);
    else if (then == u"sort"_s)
        child<QCheckBox>(u"chkItem"_s)->click();
    m_form->close();
    m_form.reset();
    store::CloseDb();
    QCOMPARE(fileBytes(store::DbPath), before);
}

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
    platform::focusNextControl(m);
    QVERIFY(!m->hasFocus());
    QCOMPARE(m->boxText(), left);
}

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
    platform::focusNextControl(mode); // leaves the list, enters the price
    QCOMPARE(QApplication::focusWidget(), price);
    QCOMPARE(panel->text(), u"단      가"_s);
    QCOMPARE(price->places(), 5);
    QCOMPARE(price->maxLength(), 5);
    QCOMPARE(price->boxText(), u" 1500"_s);
    QCOMPARE(price->selectedText(), u" 1500"_s); // selected after the layout
    mode->setFocus(Qt::MouseFocusReason);
    mode->setCurrentIndex(1);
    platform::focusNextControl(mode);
    QCOMPARE(panel->text(), u"정  금  액"_s);
    QCOMPARE(price->places(), 6);
    QCOMPARE(price->boxText(), u"  1500"_s);
}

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
    QCOMPARE(line->inputMode(), platform::InputMode::HalfWidth);
    QCOMPARE(line->text(), thirty);

    size->setFocus(Qt::MouseFocusReason);
    size->setCurrentIndex(0); // "대문자": takes effect when the list is left
    QCOMPARE(line->limit(), 52);
    platform::focusNextControl(size);
    QCOMPARE(QApplication::focusWidget(), line);
    QCOMPARE(line->limit(), 26);
    QCOMPARE(line->inputMode(), platform::InputMode::FullWidth);
    QCOMPARE(line->property("inputMode").toInt(), int(platform::InputMode::FullWidth));
    QCOMPARE(line->text(), platform::toFullWidth(thirty));
    QCOMPARE(line->text().size(), 30);
    line->setCursorPosition(30);
    QTest::keyClicks(line, u"ab"_s);
    QInputMethodEvent commit;
    commit.setCommitString(u"가"_s);
    QApplication::sendEvent(line, &commit);
    QCOMPARE(line->text(), platform::toFullWidth(thirty));
    QTest::keyClick(line, Qt::Key_Backspace);
    QCOMPARE(line->text().size(), 29);
}

void ItemFormTest::enterChainClicksNoButton()
{
    addItem({{u"cPluno"_s, u"     1"_s}, {u"cItmn1"_s, u"사과"_s}});
    openForm();
    int clicks = 0;
    for (QPushButton *b : m_form->findChildren<QPushButton *>())
        connect(b, &QPushButton::clicked, this, [&clicks] { ++clicks; });
    const QStringList chain{u"cbocJunb1"_s, u"txtcItmn1"_s, u"cbocJunb2"_s, u"txtcItmn2"_s, u"cbocJunb3"_s,
                            u"txtcItmn3"_s, u"cbocJunb4"_s, u"txtcItmn4"_s, u"mskcItmco"_s, u"cbocJunfg"_s,
                            u"mskcJupri"_s, u"mskcJugkg"_s, u"mskcJunsu"_s, u"cbocYuhfl"_s, u"mskcYuhsu"_s,
                            u"mskcKang2"_s, u"chkItem"_s};
    child<QWidget>(chain.first())->setFocus(Qt::MouseFocusReason);
    for (int i = 1; i < chain.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCoreApplication::processEvents();
        QCOMPARE(QApplication::focusWidget()->objectName(), chain[i]);
    }
    // At the sort box Enter does nothing more: no click, no tick, no close.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QCOMPARE(QApplication::focusWidget()->objectName(), u"chkItem"_s);
    QVERIFY(!child<QCheckBox>(u"chkItem"_s)->isChecked());
    QCOMPARE(clicks, 0);
    QVERIFY(m_form->isVisible());
    // The tare box comes last, after the copy box (the grid is disabled).
    QCOMPARE(platform::focusNextControl(child<QWidget>(u"chkCopy"_s))->objectName(), u"mskcTarew"_s);
    // Enter in the PLU box waits for the look-up: nothing yet.
    child<QWidget>(u"mskcPluno"_s)->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget()->objectName(), u"mskcPluno"_s);
    QCOMPARE(clicks, 0);
}

void ItemFormTest::messageNumberCheck()
{
    m_db->addRow(u"Kanggo"_s, {{u"cMesno"_s, u" 3"_s}});
    openForm();
    auto *box = child<MaskedBox>(u"mskcKang2"_s);
    auto leaveWith = [&](const QString &typed) {
        box->setFocus(Qt::MouseFocusReason);
        box->setBoxText(QString());
        box->setCursorPosition(0);
        QTest::keyClicks(box, typed);
        QTest::keyClick(box, Qt::Key_Return);
        QVERIFY(!box->hasFocus());
        QCoreApplication::processEvents();
    };
    leaveWith(u"5"_s);
    QCOMPARE(m_boxes->texts(),
             QStringList{u"해당 광고문이 입력되어 있지 않습니다.\r\n먼저 광고문을 등록하시고 사용하시길.."_s});
    QCOMPARE(m_boxes->shown().front().title, u"베르딘 전자저울"_s);
    QCOMPARE(QApplication::focusWidget(), box);
    QCOMPARE(box->boxText(), u" 5"_s);
    m_boxes->clear();
    for (const QString &ok : {u"3"_s, u"0"_s, u""_s}) {
        leaveWith(ok);
        QVERIFY2(m_boxes->shown().empty(), qPrintable(ok));
        QVERIFY(!box->hasFocus());
    }
}

void ItemFormTest::messageCheckWithoutTable()
{
    openForm();
    char *error = nullptr;
    QCOMPARE(sqlite3_exec(store::OpenDb->handle(), "DROP TABLE Kanggo", nullptr, nullptr, &error), SQLITE_OK);
    auto *box = child<MaskedBox>(u"mskcKang2"_s);
    box->setFocus(Qt::MouseFocusReason);
    box->setCursorPosition(0);
    QTest::keyClicks(box, u"7"_s);
    platform::focusNextControl(box);
    QCoreApplication::processEvents();
    QCOMPARE(m_boxes->shown().size(), size_t(1));
    QVERIFY(m_boxes->shown().front().text.endsWith(u"(3078) 에러입니다."_s));
    QCOMPARE(m_boxes->shown().front().title, u"베르딘 전자저울"_s);
}

void ItemFormTest::hintsAndClosing()
{
    addItem({{u"cPluno"_s, u"     1"_s}});
    openForm();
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
        QCOMPARE(platform::mainWindow().panelText(1), text);
    }
    moveOver(child<QWidget>(u"cmdNew"_s)); // no hint of its own
    QCOMPARE(platform::mainWindow().panelText(1), hints.last().second);
    moveOver(child<QWidget>(u"mskcJunsu"_s)); // a control is not the window's surface
    QCOMPARE(platform::mainWindow().panelText(1), hints.last().second);
    moveOver(m_form.get());
    QCOMPARE(platform::mainWindow().panelText(1), u"준비"_s);
    store::ShowStatus(u"x"_s, false);
    QCOMPARE(platform::OpenWindowCount, qint16(1));
    m_form->close();
    m_form->done(0);
    QCOMPARE(platform::OpenWindowCount, qint16(0));
    QCOMPARE(platform::mainWindow().panelText(1), u"준비"_s);
}

QTEST_MAIN(ItemFormTest)
#include "ItemFormTest.moc"
