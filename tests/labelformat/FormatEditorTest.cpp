// The label-format editor inside the main window: the menu entry opens the form and its preview
// as one counted window, "저장" reopens the pair through the menu entry's own opener, and
// choosing the entry again brings the open pair forward.
#include "FormTestBase.h"
#include "forms/Inputs.h"
#include "forms/WindowCount.h"
#include "labelformat/FormatForm.h"
#include "labelformat/LabelWindow.h"
#include "link/SerialPort.h"
#include "platform/Paths.h"
#include "platform/Settings.h"
#include "shell/MainWindow.h"
#include "store/DataFile.h"
#include "store/FormatRecord.h"

#include <QAction>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using labelformat::FormatForm;

// Each test gets a new main window over a new temporary folder and database, because the window
// count, the open database and the working format are globals that the editor changes.
class FormatEditorTest : public QObject, private testsupport::FormTestBase<> {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void menuOpensThePairCountedOnce();
    void saveReopensOnFormatTen();
    void saveWithoutDatabaseReopensNothing();

private:
    void openEditor();
    // Looked up anew on each call, since saving deletes the form and opens another one. Null while
    // no editor is open.
    FormatForm *form() const { return m_window->findChild<FormatForm *>(); }
    QStringList openWindows() const;
    int formatRows();

    // Holds the program, settings and device folders, so it has to outlive m_window.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<shell::MainWindow> m_window;
};

void FormatEditorTest::initTestCase()
{
    // Sends Qt's standard locations to test folders, away from the user's own settings and data.
    QStandardPaths::setTestModeEnabled(true);
}

void FormatEditorTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    for (const QString &sub : {u"program"_s, u"settings"_s, u"dev"_s})
        QDir(m_dir->path()).mkpath(sub);
    // The three folders are set before the main window is built, because its start-up already
    // tries the serial port.
    platform::setProgramFolder(m_dir->filePath(u"program"_s));
    platform::setSettingsFolder(m_dir->filePath(u"settings"_s));
    scalelink::setDeviceFolder(m_dir->filePath(u"dev"_s)); // no real serial port is touched
    // The database stays closed while the main window starts and is opened below, once the
    // start-up's message is cleared.
    startForm(Open::Later);
    m_window = std::make_unique<shell::MainWindow>();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    boxes().clear(); // the port's failure box of the start-up
    openDatabase();
}

// Runs in the reverse order of init(): the window goes while its database and folders still exist.
void FormatEditorTest::cleanup()
{
    m_window->close();
    m_window.reset();
    finishForm();
    m_dir.reset();
}

// Goes through the menu action and not the form's constructor, so that the counting and the
// "already open" check of the entry are part of each test.
void FormatEditorTest::openEditor()
{
    QAction *entry = m_window->menuAction(u"mnu_Input_Format"_s);
    QVERIFY(entry);
    entry->trigger();
}

// Titles come in the order the windows were created, the form before its preview. Hidden
// sub-windows are left out, so a closed pair counts as gone.
QStringList FormatEditorTest::openWindows() const
{
    QStringList titles;
    for (QMdiSubWindow *sub : m_window->mdiArea()->subWindowList())
        if (sub->isVisible())
            titles << sub->windowTitle();
    return titles;
}

int FormatEditorTest::formatRows()
{
    return store::Recordset::openTable(*store::OpenDb, u"Format"_s)->recordCount();
}

void FormatEditorTest::menuOpensThePairCountedOnce()
{
    openEditor();
    QCOMPARE(forms::OpenWindowCount, qint16(1));
    QCOMPARE(openWindows(), (QStringList{u"라벨 포맷"_s, u"라벨지"_s}));
    FormatForm *f = form();
    QVERIFY(f);
    QVERIFY(f->preview());
    // The one row is format 10, which opening the editor writes into an empty table.
    QCOMPARE(formatRows(), 1);
    // Again: the open pair comes forward, nothing more is opened or counted.
    openEditor();
    QCOMPARE(forms::OpenWindowCount, qint16(1));
    QCOMPARE(openWindows().size(), 2);
    // The form itself has to be the active one, not the preview that was opened after it.
    QCOMPARE(m_window->mdiArea()->activeSubWindow()->widget(), f);
    // The preview refuses to close by itself; closing the form takes both.
    QVERIFY(!qobject_cast<QMdiSubWindow *>(f->preview()->parentWidget())->close());
    // Inside the MDI area a form's parent is its sub-window, so closing that is what the title
    // bar's close button does.
    QVERIFY(qobject_cast<QMdiSubWindow *>(f->parentWidget())->close());
    QCOMPARE(openWindows(), QStringList());
    QCOMPARE(forms::OpenWindowCount, qint16(0));
    QCOMPARE(m_window->panelText(1), u"준비"_s);
    QCOMPARE(boxes().texts(), QStringList());
}

// Numbers the default format 30, saves it and waits for the replacement pair, which must start
// again on format 10.
void FormatEditorTest::saveReopensOnFormatTen()
{
    openEditor();
    // Turns null when the form is deleted, which tells the old form from the new one that form()
    // finds later.
    QPointer<FormatForm> first = form();
    auto *number = first->findChild<forms::MaskedBox *>(u"mskFmtno"_s);
    number->setFocus(Qt::TabFocusReason);
    number->selectAll();
    QTest::keyClicks(number, u"30"_s);
    QTest::keyClick(number, Qt::Key_Return);
    QCOMPARE(store::WorkingFormat[0], u"30"_s);
    QTest::mouseClick(first->findChild<QPushButton *>(u"cmdSave"_s), Qt::LeftButton);
    QCOMPARE(boxes().texts(), QStringList{u"자료가 저장되었습니다. "_s});
    // Deleting the old form and opening the new one happen from the event loop after the click, so
    // both are waited for.
    QTRY_VERIFY(!first);
    QTRY_VERIFY(form());
    QCOMPARE(forms::OpenWindowCount, qint16(1));
    QCOMPARE(openWindows(), (QStringList{u"라벨 포맷"_s, u"라벨지"_s}));
    QCOMPARE(store::WorkingFormat[0], u"10"_s);
    // Row 10 comes from opening the editor, row 30 from the save.
    QCOMPARE(formatRows(), 2);
    auto rs = store::Recordset::openTable(*store::OpenDb, u"Format"_s);
    QVERIFY(rs->findFirstByNumber(u"cFmtno"_s, 30));
    QCOMPARE(rs->text(u"cFhdxp"_s), u" 600"_s);
}

void FormatEditorTest::saveWithoutDatabaseReopensNothing()
{
    openEditor();
    QPointer<FormatForm> first = form();
    // Only the flag is cleared; the database itself stays connected. So the save still succeeds
    // and reports it, and it is the reopening through the menu entry that is turned down with the
    // second message.
    store::DbIsOpen = false;
    QTest::mouseClick(first->findChild<QPushButton *>(u"cmdSave"_s), Qt::LeftButton);
    QTRY_VERIFY(!first);
    QTRY_COMPARE(boxes().texts(), (QStringList{u"자료가 저장되었습니다. "_s, u"화일이 열려있지 않습니다."_s}));
    QVERIFY(!form());
    QCOMPARE(forms::OpenWindowCount, qint16(0));
    QCOMPARE(openWindows(), QStringList());
    // The flag is global and outlives this test.
    store::DbIsOpen = true;
}

QTEST_MAIN(FormatEditorTest)
#include "FormatEditorTest.moc"
