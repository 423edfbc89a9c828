// The shop form inside the real main window, opened by its menu entry, over a database
// file of the program's schema.
#include "FormTestBase.h"

#include "editors/JumjuForm.h"
#include "forms/Activation.h"
#include "forms/App.h"
#include "forms/Inputs.h"
#include "forms/WindowCount.h"
#include "link/SerialPort.h"
#include "platform/Paths.h"
#include "platform/Settings.h"
#include "shell/MainWindow.h"
#include "store/DataFile.h"

#include <QAction>
#include <QDir>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace {
// cShopn and cAddrn of a row; a Null reads as "<null>".
using Row = QStringList;
} // namespace

// Tests reach the form's widgets by object name and judge a step by the Jumju rows, the boxes
// shown and OpenWindowCount. Qt Test runs init() and cleanup() around each test function and each
// data row, so a test starts with its own folder, main window and database file. A test that needs
// stored rows adds them before open(), because the form chooses between adding and editing when it
// is activated.
class JumjuFormTest : public QObject, private testsupport::FormTestBase<> {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void firstSaveIntoEmptyTable();
    void cancelAndCloseStoreNothing_data();
    void cancelAndCloseStoreNothing();
    void storedTextShownAndStoredFullWidth();
    void twentySeventhCharacterRefused();
    void reloadsOnlyWhenComingBackFromAnotherWindow();
    void emptyTableKeepsTypingOverReactivation();
    void overLongTextReportedAtSave();
    void failedOpenLeavesWindowOpen();
    void closedRecordSetReadsOneText();
    void menuEntryOnOpenFormCountsNothing();

private:
    void addRow(const store::Value &name, const store::Value &address);
    QList<Row> rows() { return db().rows(u"Jumju"_s); }
    editors::JumjuForm *open();
    // Searched anew at each call through m_form, so it can be used only while the form exists;
    // after a save or cancel has closed the form there is nothing to search.
    forms::LineBox *box(const char *name) { return m_form->findChild<forms::LineBox *>(QString::fromLatin1(name)); }
    QPushButton *button(const char *name) { return m_form->findChild<QPushButton *>(QString::fromLatin1(name)); }
    void type(forms::LineBox *b, const QString &text);

    std::unique_ptr<QTemporaryDir> m_dirs;
    std::unique_ptr<shell::MainWindow> m_window;
    // Turns null by itself when the form is deleted. That is how a test sees that a save, a cancel
    // or the close box has really ended the form, as in QTRY_VERIFY(!m_form).
    QPointer<editors::JumjuForm> m_form;
};

void JumjuFormTest::init()
{
    m_dirs = std::make_unique<QTemporaryDir>();
    // QTemporaryDir creates just the top folder. The subfolders are made before their paths are
    // handed out and before the main window is built.
    QDir(m_dirs->path()).mkpath(u"program"_s);
    QDir(m_dirs->path()).mkpath(u"settings"_s);
    QDir(m_dirs->path()).mkpath(u"dev"_s);
    platform::setProgramFolder(m_dirs->filePath(u"program"_s));
    platform::setSettingsFolder(m_dirs->filePath(u"settings"_s));
    scalelink::setDeviceFolder(m_dirs->filePath(u"dev"_s)); // no real serial port is touched
    startForm(Open::Later);
    // Start-up resets the shared state: the file is opened after it.
    m_window = std::make_unique<shell::MainWindow>();
    m_window->show();
    // Key clicks and focusWidget() depend on an active window, so the tests must not start before
    // the window is one.
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    openDatabase();
    // Tests compare the whole list of shown boxes, often with an empty one, so start-up must leave
    // nothing in it.
    boxes().clear(); // the port's failure at start-up
}

void JumjuFormTest::cleanup()
{
    // Taken down against the order of init(): the window with its forms goes first, and the
    // temporary folder last, since QTemporaryDir removes its directory when it is destroyed.
    m_window.reset();
    scalelink::shutDownPort();
    finishForm();
    platform::setProgramFolder({});
    scalelink::setDeviceFolder({});
    m_dirs.reset();
}

void JumjuFormTest::addRow(const store::Value &name, const store::Value &address)
{
    db().addRow(u"Jumju"_s, {{u"cShopn"_s, name}, {u"cAddrn"_s, address}});
}

// Goes the way of a user: triggers the menu entry, takes the widget of the active child window,
// then waits for the recordset. Gives null when no child is active, when the child is another kind
// of form, or when no recordset appears in time, so callers wrap it in QVERIFY.
editors::JumjuForm *JumjuFormTest::open()
{
    m_window->menuAction(u"mnu_Input_Jumju"_s)->trigger();
    QMdiSubWindow *sub = m_window->mdiArea()->activeSubWindow();
    m_form = sub ? qobject_cast<editors::JumjuForm *>(sub->widget()) : nullptr;
    // The activation has run once the recordset is open.
    if (m_form && !QTest::qWaitFor([this] { return m_form && m_form->recordset(); }))
        return nullptr;
    return m_form;
}

// Inserts through the box's guard, so the text is converted like typed input: "새 가게" reads back
// with a full-width blank. A plain setText() would not show that.
void JumjuFormTest::type(forms::LineBox *b, const QString &text)
{
    b->setFocus();
    b->guard().insert(text);
}

// Without a row the form opens in adding state. Both inputs stay empty here, and the save stores
// one blank in each field, neither a Null nor an empty text.
void JumjuFormTest::firstSaveIntoEmptyTable()
{
    QVERIFY(open());
    QCOMPARE(forms::OpenWindowCount, qint16(1));
    QVERIFY(m_form->recordset()->adding());
    QCOMPARE(m_form->windowTitle(), u"점명 주소의 등록"_s);
    // Enter moves from the name to the address to 저장, where it clicks.
    box("txtcShopn")->setFocus();
    QTest::keyClick(box("txtcShopn"), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), box("txtcAddrn"));
    QTest::keyClick(box("txtcAddrn"), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), button("cmdSave"));
    QTest::keyClick(button("cmdSave"), Qt::Key_Return);
    // The form is deleted through the event loop, so the check is repeated until the pointer is
    // null; the rows and the count are read after that.
    QTRY_VERIFY(!m_form);
    QCOMPARE(rows(), (QList<Row>{{u" "_s, u" "_s}}));
    QCOMPARE(forms::OpenWindowCount, qint16(0));
    QCOMPARE(m_window->panelText(1), u"준비"_s);
    QCOMPARE(boxes().texts(), QStringList());
}

// Without a stored row the form is adding, with one it is editing. The four rows try both ways of
// leaving against a pending add and a pending edit.
void JumjuFormTest::cancelAndCloseStoreNothing_data()
{
    QTest::addColumn<bool>("stored");
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("empty table, 취소") << false << false;
    QTest::newRow("empty table, close box") << false << true;
    QTest::newRow("stored row, 취소") << true << false;
    QTest::newRow("stored row, close box") << true << true;
}

void JumjuFormTest::cancelAndCloseStoreNothing()
{
    QFETCH(bool, stored);
    QFETCH(bool, closeBox);
    if (stored)
        addRow(u"가게"_s, u"서울"_s);
    // Read after the optional addRow(), so the later comparison expects either no row at all or
    // the one untouched row.
    const QList<Row> before = rows();
    QVERIFY(open());
    type(box("txtcShopn"), u"새 이름"_s);
    // The form's parent is the MDI child window, and that is what its close box closes; cmdCancel
    // is a button of the form itself.
    if (closeBox)
        m_form->parentWidget()->close();
    else
        button("cmdCancel")->click();
    QTRY_VERIFY(!m_form);
    QCOMPARE(rows(), before);
    QCOMPARE(forms::OpenWindowCount, qint16(0));
    QCOMPARE(boxes().texts(), QStringList());
}

// Saving writes what the boxes show, even when nothing was typed. The half-width "ABC 1" comes
// back full-width, the Null address becomes one blank, and the second row keeps its texts.
void JumjuFormTest::storedTextShownAndStoredFullWidth()
{
    addRow(u"ABC 1"_s, store::Value{}); // a Null shows an empty box
    addRow(u"둘째"_s, u"행"_s);          // only the first row is the shop
    QVERIFY(open());
    QCOMPARE(box("txtcShopn")->text(), u"ＡＢＣ　１"_s);
    QCOMPARE(box("txtcAddrn")->text(), QString());
    QCOMPARE(box("txtcShopn")->inputMode(), forms::InputMode::FullWidth);
    QCOMPARE(box("txtcShopn")->limit(), 26);
    QVERIFY(m_form->recordset()->editing() && !m_form->recordset()->adding());
    button("cmdSave")->click();
    QTRY_VERIFY(!m_form);
    QCOMPARE(rows(), (QList<Row>{{u"ＡＢＣ　１"_s, u" "_s}, {u"둘째"_s, u"행"_s}}));
}

// Tries the limit by two routes. The 27th typed character is dropped, while a paste of 30 digits
// is cut to the 26 that fit.
void JumjuFormTest::twentySeventhCharacterRefused()
{
    QVERIFY(open());
    forms::LineBox *name = box("txtcShopn");
    name->setFocus();
    QTest::keyClicks(name, QString(26, u'a'));
    QCOMPARE(name->text(), QString(26, QChar(0xFF41))); // typed full-width
    QTest::keyClicks(name, u"b"_s);
    QCOMPARE(name->text().size(), 26);
    forms::LineBox *address = box("txtcAddrn");
    address->setFocus();
    QGuiApplication::clipboard()->setText(QString(30, u'7'));
    QTest::keySequence(address, QKeySequence::Paste);
    QCOMPARE(address->text(), QString(26, QChar(0xFF17)));
    QTest::keyClick(address, Qt::Key_Backspace); // deleting always works
    QCOMPARE(address->text().size(), 25);
}

// Leaves the form in three ways. A dialog and a switch of application keep the typed text; going
// to another child window and back reads the stored row again and discards it.
void JumjuFormTest::reloadsOnlyWhenComingBackFromAnotherWindow()
{
    addRow(u"가게"_s, u"서울"_s);
    QVERIFY(open());
    QMdiSubWindow *shop = m_form->parentWidget() ? qobject_cast<QMdiSubWindow *>(m_form->parentWidget()) : nullptr;
    QVERIFY(shop);
    forms::LineBox *name = box("txtcShopn");

    // A box (a window the program does not watch) comes and goes: what was typed stays.
    name->setBoxText(u"바뀐 가게"_s);
    {
        // This local hides the box() helper up to the closing brace, where the dialog is destroyed
        // and so disappears.
        QDialog box(m_window.get());
        box.show();
        box.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&box));
    }
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    // A check that nothing was reloaded cannot poll for a change; the fixed wait gives a late
    // reload time to show itself.
    QTest::qWait(50);
    QCOMPARE(name->text(), u"바뀐 가게"_s);

    // Another application and back: the same.
    QApplication::setActiveWindow(nullptr);
    // No window of the application is active now, as when another program has the focus; the wait
    // lets the events of that change run.
    QTest::qWait(20);
    QApplication::setActiveWindow(m_window.get());
    QTest::qWait(50);
    QCOMPARE(name->text(), u"바뀐 가게"_s);

    // Another child of the program and back: the stored texts again, the menu entry bringing
    // the open form to the front.
    m_window->menuAction(u"mnu_File_Port"_s)->trigger();
    QTRY_VERIFY(m_window->mdiArea()->activeSubWindow() != shop);
    // The form must have stopped being the current one before it is called back, or there would be
    // no return to react to.
    QTRY_VERIFY(forms::Activation::instance().current() != m_form.data());
    m_window->menuAction(u"mnu_Input_Jumju"_s)->trigger();
    QTRY_COMPARE(name->text(), u"가게"_s);
    QCOMPARE(m_window->mdiArea()->activeSubWindow(), shop);
    QCOMPARE(box("txtcAddrn")->text(), u"서울"_s);
    QVERIFY(m_form->recordset()->editing());
}

// The counterpart to the reload with a stored row: the table is empty, so there is no text to put
// back and the typed name survives.
void JumjuFormTest::emptyTableKeepsTypingOverReactivation()
{
    QVERIFY(open());
    type(box("txtcShopn"), u"새 가게"_s);
    m_window->menuAction(u"mnu_File_Port"_s)->trigger();
    QTRY_VERIFY(forms::Activation::instance().current() != m_form.data());
    m_window->menuAction(u"mnu_Input_Jumju"_s)->trigger();
    // Activated again: a new recordset, adding again; what was typed stays.
    QTRY_COMPARE(forms::Activation::instance().current(), m_form.data());
    QVERIFY(m_form->recordset() && m_form->recordset()->adding());
    QCOMPARE(box("txtcShopn")->text(), u"새　가게"_s);
    button("cmdSave")->click();
    QTRY_VERIFY(!m_form);
    QCOMPARE(rows(), (QList<Row>{{u"새　가게"_s, u" "_s}}));
}

// The save ends in one box with number 3163. The form stays open with its text, and the row keeps
// the half-width name.
void JumjuFormTest::overLongTextReportedAtSave()
{
    // A received half-width name of 60 characters is 120 bytes once shown full-width.
    addRow(QString(60, u'A'), u"서울"_s);
    QVERIFY(open());
    QCOMPARE(box("txtcShopn")->text(), QString(60, QChar(0xFF21))); // shown, never cut
    button("cmdSave")->click();
    QCOMPARE(boxes().shown().size(), size_t(1));
    QVERIFY(boxes().shown()[0].text.endsWith(u"(3163) 에러입니다."_s));
    QCOMPARE(boxes().shown()[0].title, u"베르딘 전자저울"_s);
    QVERIFY(m_form);
    QCOMPARE(box("txtcShopn")->text(), QString(60, QChar(0xFF21)));
    QCOMPARE(rows(), (QList<Row>{{QString(60, u'A'), u"서울"_s}}));
    QCOMPARE(forms::OpenWindowCount, qint16(1));
}

// Does not go through open(), which waits for a recordset; here none can be opened.
void JumjuFormTest::failedOpenLeavesWindowOpen()
{
    // A file whose shop table cannot be read: the box at activation and at save, the window
    // open.
    char *error = nullptr;
    // Dropped after init() has opened the file, so the database itself is open and it is the
    // form's query that fails.
    QCOMPARE(sqlite3_exec(store::OpenDb->handle(), "DROP TABLE Jumju", nullptr, nullptr, &error), SQLITE_OK);
    m_window->menuAction(u"mnu_Input_Jumju"_s)->trigger();
    QMdiSubWindow *sub = m_window->mdiArea()->activeSubWindow();
    QVERIFY(sub);
    m_form = qobject_cast<editors::JumjuForm *>(sub->widget());
    QTRY_COMPARE(boxes().shown().size(), size_t(1));
    QCOMPARE(boxes().shown()[0].text, u"입력 테이블이나 쿼리를 찾을 수 없습니다(3078) 에러입니다."_s);
    button("cmdSave")->click();
    QCOMPARE(boxes().shown().size(), size_t(2));
    QCOMPARE(boxes().shown()[1].title, u"베르딘 전자저울"_s);
    QVERIFY(m_form);
}

// A second trigger brings the same form object forward; a second child window or a higher count
// would show that another form was made.
void JumjuFormTest::menuEntryOnOpenFormCountsNothing()
{
    QVERIFY(open());
    QPointer<editors::JumjuForm> first = m_form;
    m_window->menuAction(u"mnu_Input_Jumju"_s)->trigger();
    QCOMPARE(forms::OpenWindowCount, qint16(1));
    QCOMPARE(m_window->mdiArea()->subWindowList().size(), 1);
    QCOMPARE(qobject_cast<editors::JumjuForm *>(m_window->mdiArea()->activeSubWindow()->widget()), first.data());
}

// The recordset is closed beneath the open form, so the save runs into it: one box, and the form
// stays.
void JumjuFormTest::closedRecordSetReadsOneText()
{
    // 3420 reads the one text of its number, as in every other window.
    QVERIFY(open());
    m_form->recordset()->close();
    button("cmdSave")->click();
    QCOMPARE(boxes().texts(), QStringList{u"개체가 닫혔습니다(3420) 에러입니다."_s});
    QVERIFY(m_form);
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    forms::setUpApplication(app);
    // Created after the QApplication and so destroyed before it, as anything holding widgets must
    // be.
    JumjuFormTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "JumjuFormTest.moc"
