#include "Fixture.h"
#include "Golden.h"
#include "PtyPair.h"
#include "ScriptedBoxes.h"
#include "SimulatedScale.h"

#include "editors/ItemForm.h"
#include "forms/Activation.h"
#include "forms/App.h"
#include "forms/FileDialog.h"
#include "forms/MainWindowSink.h"
#include "forms/MessageBox.h"
#include "forms/WindowCount.h"
#include "link/SerialPort.h"
#include "platform/Paths.h"
#include "platform/Settings.h"
#include "shell/AboutBox.h"
#include "shell/Editors.h"
#include "shell/Help.h"
#include "shell/MainWindow.h"
#include "shell/PortWindow.h"
#include "store/DataFile.h"
#include "transfer/ReceiveWindow.h"
#include "transfer/SendWindow.h"
#include "transfer/Transfer.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <memory>

using namespace Qt::StringLiterals;
using shell::Editor;
using shell::MainWindow;

namespace {

// Compared letter for letter with the title of recorded boxes; countPortBoxes() also needs it to
// recognise the port's own box.
const QString kTitle = u"베르딘 전자저울"_s;
const QString kNoFile = u"화일이 열려있지 않습니다."_s;
// The whole text is compared, so the \r\n pairs are part of what is expected.
const QString kBusy = u"사용중인 윈도우(Child Window)가 있습니다.\r\n\r\n모든 윈도우(Child Window)를 닫고 실행하십시오."_s;
// Expected from both the open and the receive entry when the file dialog returns no name.
const QString kCancelled = u"파일 열기가 취소 되었습니다."_s;
// Start-up shows this box whenever the port can't be opened, which is the normal case here because
// init() points the device folder at an empty one.
const QString kPortFailed = u"통신포트 열기 실패"_s;

// A modeless editor: counts itself out when it closes, as the real ones do.
class StandInEditor : public QWidget {
public:
    // The callback runs inside closeEvent(), so whatever it captures must live as long as the
    // window.
    explicit StandInEditor(const QString &caption, std::function<void()> onClose = {})
        : m_onClose(std::move(onClose))
    {
        setWindowTitle(caption);
        resize(200, 100);
    }

protected:
    void closeEvent(QCloseEvent *event) override
    {
        // An empty std::function must not be called, as it would throw. The callback comes before
        // the count goes down, so shutDownOrder() can look at the database state while the window
        // still counts as open.
        if (m_onClose)
            m_onClose();
        // Runs on each close event, so closing three counted editors takes the count from 3 to 0.
        forms::countWindowClosed();
        event->accept();
    }

private:
    std::function<void()> m_onClose;
};

// A modal editor that closes as soon as it is shown, remembering the count it saw.
class StandInDialog : public QDialog {
public:
    // seenCount is written later, from the event loop, so it must point to something that outlives
    // the dialog; the tests pass a local that outlasts the blocking trigger().
    explicit StandInDialog(QWidget *parent, int *seenCount)
        : QDialog(parent), m_seen(seenCount)
    {
        // A zero timer fires once an event loop runs, which here is the loop of the modal dialog
        // itself. With this as context object, the timer dies with the dialog.
        QTimer::singleShot(0, this, [this] {
            *m_seen = forms::OpenWindowCount;
            // Ends in done(), which counts the dialog out; the count must therefore be read first.
            reject();
        });
    }
    // QDialog routes both accept() and reject() through here, so the dialog is counted out however
    // it is answered.
    void done(int r) override
    {
        forms::countWindowClosed();
        QDialog::done(r);
    }

private:
    // Not owned; points into the test that created the dialog.
    int *m_seen;
};

// A window is placed before the window system gives it a frame, so its centre may stand off
// by the frame's margins (a few pixels offscreen).
bool centredOn(const QRect &window, const QRect &area)
{
    // Centres are compared on each axis separately. A window centred at 400,288 on an area centred
    // at 398,285 is off by 2 and 3 and passes; an offset of 4 on either axis fails.
    const QPoint d = window.center() - area.center();
    return std::abs(d.x()) <= 3 && std::abs(d.y()) <= 3;
}

QString rectText(const QRect &r)
{
    // For failure messages only: a rectangle at 3,22 of 391 by 119 reads "3,22 391x119".
    return u"%1,%2 %3x%4"_s.arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// The least width that shows the whole title: the title in the bold title-bar font, with room
// for a window manager's icon and three buttons (they took about 100 pixels of a box whose
// title was cut).
int wholeTitleWidth(const QString &title)
{
    // Asks for the font registered for that widget class; Qt falls back to the application font
    // when there is none. Bold is set by hand because it makes the text wider.
    QFont f = QApplication::font("QMdiSubWindowTitleBar");
    f.setBold(true);
    // A title measuring 150 pixels thus asks for a box of at least 250.
    return QFontMetrics(f).horizontalAdvance(title) + 100;
}

// Separators are not skipped: an unnamed one adds an empty string. A list with just one name
// therefore also proves that no separator is in the menu.
QStringList allControls(const QMenu *menu)
{
    QStringList names;
    for (const QAction *a : menu->actions())
        names << a->objectName();
    return names;
}

} // namespace

// qExec() runs the private slots in the order they are declared, except for the specially named
// set-up and clean-up slots and the _data slots, which supply the rows for the test of the same
// name. A new test needs its declaration here as well as its body, and new slots need the moc
// include at the end of the file.
class ShellTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void startUp_data();
    void startUp();
    void startUpLeavesExistingDataFolder();
    void layout();
    void menus_data();
    void menus();
    void shortcutsFire_data();
    void shortcutsFire();
    void toolbarButtons();
    void databaseCheck_data();
    void databaseCheck();
    void inputEntryOpensOnceAndBringsToFront();
    void modalEditorCountsWhileOpen();
    void sendEntries_data();
    void sendEntries();
    void refusedWhileWindowsOpen_data();
    void refusedWhileWindowsOpen();
    void openCancelledClosesDatabase();
    void receiveCancelled();
    void openOpensItemEditor();
    void openShowsTheItemForm();
    void childrenGetTheActivatedNotice();
    void receiveShowsReceiveWindow();
    void windowCountNeverBelowZero();
    void toolbarDispatch_data();
    void toolbarDispatch();
    void toolbarRespectsDisabledEntry();
    void windowList();
    void portWindowFocus_data();
    void portWindowFocus();
    void portWindowUnload_data();
    void portWindowUnload();
    void portWindowOnceAndNotCounted();
    void portFailureSays_data();
    void portFailureSays();
    void shutDownOrder();
    void shutDownWithoutPortOrDatabase();
    void aboutBox_data();
    void aboutBox();
    void help_data();
    void help();
    void desktopViewerQuery_data();
    void desktopViewerQuery();
    void receiveAndSendThroughTheMenus();
    void windowFrames_data();
    void windowFrames();
    void boxWidths_data();
    void boxWidths();
    void panelWidths_data();
    void panelWidths();

private:
    // Helpers stay out of the slots section, since QTest would run a private slot without
    // arguments as a test.
    MainWindow &start();
    void trigger(const QString &control);
    QStringList portFailureBoxesLeft();
    int countPortBoxes() const;

    // Holds the program, settings and device folders of one test; destroying it deletes them with
    // their contents.
    std::unique_ptr<QTemporaryDir> m_tmp;
    // Exists from init() to cleanup(). It gathers start-up's boxes too, so tests that count boxes
    // of a later command call clear() first.
    std::unique_ptr<testsupport::ScriptedBoxes> m_boxes;
    // Null until start() runs. trigger() uses it unchecked, so start() must come first.
    std::unique_ptr<MainWindow> m_window;
    // Counts requests to the handler that init() installs; a test that installs its own handler,
    // like toolbarDispatch(), leaves this at 0.
    int m_dialogs = 0;
    std::optional<QString> m_chosen; // the file dialog's answer; nullopt: cancelled
};

void ShellTest::initTestCase()
{
    // Sends QStandardPaths' writable locations to test folders, so the user's own files are not
    // touched.
    QStandardPaths::setTestModeEnabled(true);
}

// Runs before each data row as well, so rows can't influence one another.
void ShellTest::init()
{
    // A new folder each time, so that no stored port name or data file is carried over from the
    // test before.
    m_tmp = std::make_unique<QTemporaryDir>();
    QVERIFY(m_tmp->isValid());
    // DATA is deliberately not made below it: startUp() checks that the main window creates that
    // folder itself.
    QDir(m_tmp->path()).mkpath(u"program"_s);
    QDir(m_tmp->path()).mkpath(u"settings"_s);
    // Redirected before anything is read or written, because many tests store a port name before
    // they call start().
    platform::setProgramFolder(m_tmp->filePath(u"program"_s));
    platform::setSettingsFolder(m_tmp->filePath(u"settings"_s));
    // COM1 and the like name no real device: the machine's serial ports stay untouched.
    QDir(m_tmp->path()).mkpath(u"dev"_s);
    // The folder is empty, so opening COM1 fails and start-up raises its one failure box, which
    // startUp() counts.
    scalelink::setDeviceFolder(m_tmp->filePath(u"dev"_s));
    // Must be in place before start(), since start-up itself can raise a box.
    m_boxes = std::make_unique<testsupport::ScriptedBoxes>();
    m_dialogs = 0;
    // With no answer set, the file dialog counts as cancelled, which is what the cancel tests rely
    // on.
    m_chosen.reset();
    // Reads m_chosen when the dialog is asked for, not now, so a test may set its answer at any
    // time before the command.
    forms::setFileDialogHandler([this](const forms::FileDialogRequest &) {
        ++m_dialogs;
        return m_chosen;
    });
    // The database state, the count and the port name are globals that outlive a main window, so
    // each test has to begin from known values.
    store::closeDb();
    forms::OpenWindowCount = 0;
    scalelink::PortName.clear();
    // The previous test's functions may hold references to its local variables, which are gone by
    // now; they must be dropped before an entry can call them.
    for (shell::EditorEntry &e : shell::editorTable()) {
        e.create = nullptr;
        e.toFront = nullptr;
    }
    // An emptied table leaves the real send and receive windows in use, which
    // receiveAndSendThroughTheMenus() depends on.
    shell::transferWindows() = {};
}

// The order runs from the user to the used: window, then port and database, then the box recorder
// and handlers, and last the folder that held their files.
void ShellTest::cleanup()
{
    // Goes while the box recorder, the settings and the folders it works with are still there.
    m_window.reset();
    scalelink::shutDownPort();
    store::closeDb();
    m_boxes.reset();
    // This handler captures the test object, and one set by a test may also refer to that test's
    // locals; an empty one drops both.
    forms::setFileDialogHandler({});
    shell::setHelpOpener({});
    platform::setProgramFolder({});
    scalelink::setDeviceFolder({});
    // Start-up made DATA inside the temporary folder the current directory. The process has to
    // step out before that folder is deleted, or it would be left standing in a removed directory.
    QDir::setCurrent(QDir::tempPath());
    m_tmp.reset();
}

// Anything start-up reads, such as the stored port name, must be set before this call. Start-up
// resets the window count, the send kind and the database path, so a test that wants other values
// there sets them afterwards.
MainWindow &ShellTest::start()
{
    m_window = std::make_unique<MainWindow>();
    m_window->show();
    // Only a warning, because QVERIFY returns without a value and can't be used in a function that
    // returns a reference.
    if (!QTest::qWaitForWindowExposed(m_window.get()))
        qWarning("main window not exposed");
    return *m_window;
}

// The action's slot runs before this returns, so for a modal window the call comes back only after
// that window has closed. Anything meant to act on such a window has to be queued beforehand.
void ShellTest::trigger(const QString &control)
{
    QAction *a = m_window->menuAction(control);
    // Leaves only this helper when the name is unknown; the calling test is marked failed but runs
    // on.
    QVERIFY2(a, qPrintable(control));
    a->trigger();
}

int ShellTest::countPortBoxes() const
{
    // Text and title must both match; a box with the right text under another title is listed by
    // portFailureBoxesLeft() instead.
    int n = 0;
    for (const auto &b : m_boxes->shown())
        if (b.text == kPortFailed && b.title == kTitle)
            ++n;
    return n;
}

// The port's own failure box is the one box start-up and the port window may show.
QStringList ShellTest::portFailureBoxesLeft()
{
    // Collects the boxes that are not the port's failure box, so an empty list means nothing else
    // was shown. One differing in title alone is included.
    QStringList others;
    for (const auto &b : m_boxes->shown())
        if (b.text != kPortFailed || b.title != kTitle)
            others << b.text;
    return others;
}

// Expected rule: an absent, empty or all-blank value becomes COM1, while any other value is kept
// exactly as stored, outer blanks and letter case included.
void ShellTest::startUp_data()
{
    QTest::addColumn<bool>("stored");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("portName");
    // Differs from the next row in that the key is not written at all.
    QTest::newRow("nothing stored") << false << QString() << u"COM1"_s;
    QTest::newRow("empty") << true << QString() << u"COM1"_s;
    QTest::newRow("all blanks") << true << u"    "_s << u"COM1"_s;
    QTest::newRow("COM2") << true << u"COM2"_s << u"COM2"_s;
    QTest::newRow("blanks around kept") << true << u" COM2  "_s << u" COM2  "_s;
    QTest::newRow("lower case kept") << true << u"com1"_s << u"com1"_s;
    QTest::newRow("device path") << true << u"/nonexistent/ttyX9"_s << u"/nonexistent/ttyX9"_s;
    // Only blanks make a value count as empty; a tab is kept as the name.
    QTest::newRow("a tab is no blank") << true << u"\t"_s << u"\t"_s;
    QTest::newRow("hangul") << true << u"포트"_s << u"포트"_s;
}

// Checks the port name in the four places it must agree: stored value, global, panel and the
// default rule. It also checks that start-up clears stale globals.
void ShellTest::startUp()
{
    QFETCH(bool, stored);
    QFETCH(QString, value);
    QFETCH(QString, portName);
    if (stored)
        platform::setSettingsValue(u"Port"_s, value);
    // Left-overs of an earlier run must not survive start-up.
    forms::OpenWindowCount = 3;
    // None of these left-overs is a start-up value, so a reset that was skipped shows up in the
    // checks below.
    store::DbPath = u"/somewhere/old.mdb"_s;
    transfer::SendKind = transfer::Kind::Config;

    MainWindow &w = start();
    QCOMPARE(scalelink::PortName, portName);
    QCOMPARE(platform::settingsValue(u"Port"_s, u"<none>"_s), portName);
    QCOMPARE(w.panelText(2), portName);
    QCOMPARE(w.panelText(1), u"준비"_s);
    QCOMPARE(w.caption(), u"MOVAN"_s);
    QCOMPARE(w.windowTitle(), u"MOVAN"_s);
    QCOMPARE(w.pos(), QPoint(0, 0));
    // QCOMPARE wants the same type on both sides, hence the cast to the counter's own type.
    QCOMPARE(forms::OpenWindowCount, qint16(0));
    QCOMPARE(transfer::SendKind, transfer::Kind::Item);
    QVERIFY(store::DbPath.isEmpty());
    QVERIFY(!store::DbIsOpen);
    const QString data = m_tmp->filePath(u"program/DATA"_s);
    QVERIFY(QFileInfo(data).isDir());
    // Start-up makes DATA the current directory; receiveAndSendThroughTheMenus() builds its file
    // name from that.
    QCOMPARE(QDir::currentPath(), QDir(data).absolutePath());
    QCOMPARE(portFailureBoxesLeft(), QStringList());
    QVERIFY(!scalelink::PortIsOpen);
    // Each row names a port that can't be opened here, so exactly one failure box is due, neither
    // none nor a repeat.
    QCOMPARE(countPortBoxes(), 1);
    QCOMPARE(m_boxes->unexpected(), 0);
}

// The folder is made and filled before start(), so start-up meets one that already exists; reading
// the content back proves that the file was neither replaced nor emptied.
void ShellTest::startUpLeavesExistingDataFolder()
{
    const QString data = m_tmp->filePath(u"program/DATA"_s);
    QDir().mkpath(data);
    QFile f(data + u"/shop.mdb"_s);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("keep");
    f.close();
    start();
    QFile again(data + u"/shop.mdb"_s);
    QVERIFY(again.open(QIODevice::ReadOnly));
    QCOMPARE(again.readAll(), QByteArray("keep"));
}

// Sizes are written as quotients by 15, in the same form as in the other geometry checks.
void ShellTest::layout()
{
    MainWindow &w = start();
    QCOMPARE(w.objectName(), u"frmMDI"_s);
    // Comes to 792 by 570 pixels.
    QCOMPARE(w.size(), QSize(11880 / 15, 8550 / 15));
    auto *bar = w.findChild<QStatusBar *>(u"stsStatusBar"_s);
    QVERIFY(bar);
    QCOMPARE(bar->height(), 20);
    // A lower bound of 96 pixels rather than an exact width, because a panel may grow with its
    // text.
    QVERIFY(w.findChild<QLabel *>(u"Panel1"_s)->width() >= 1440 / 15);
    // Panels 3 and 4 keep the date and the time of day themselves.
    QVERIFY(!w.panelText(3).isEmpty());
    QVERIFY(!w.panelText(4).isEmpty());
    // The minute shown is the one just before the check or, at a minute's turn, the one after.
    const QString shown = w.panelText(4);
    // Read after the panel text, so the clock may have turned in between: a panel showing 10:59
    // checked at 11:00 still passes through the minute before, 59.
    const QTime now = QTime::currentTime();
    // Padded to two digits, so minute 5 is looked for as "05".
    const auto minuteText = [](const QTime &t) { return QString::number(t.minute()).rightJustified(2, u'0'); };
    QVERIFY2(shown.contains(minuteText(now)) || shown.contains(minuteText(now.addSecs(-60))), qPrintable(shown));
    auto *toolbar = w.findChild<QToolBar *>(u"Toolbar1"_s);
    QVERIFY(toolbar);
    QCOMPARE(toolbar->height(), 420 / 15);
}

void ShellTest::menus_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("title");
    // "control|text|shortcut" in order; separators have no text.
    QTest::addColumn<QStringList>("entries");
    // Each entry has two bars even when a field is empty, because menus() reads all three fields
    // by index.
    QTest::newRow("file") << u"mnu_File"_s << u"파일관리(&F)"_s
                          << QStringList{u"mnu_File_Open|파일 열기|Ctrl+O"_s, u"mnu_File_Port|통신 설정|"_s,
                                         u"mnu_bar||"_s, u"mnu_Exit|종  료|Ctrl+Q"_s};
    QTest::newRow("input") << u"mnu_Input"_s << u"자료입력(&I)"_s
                           << QStringList{u"mnu_Input_Item|단품입력|"_s, u"mnu_Input_Kanggo|광고문|"_s,
                                          u"mnu_Input_Jumju|점명 주소|"_s, u"mnu_Input_Preset|프리세트키|"_s,
                                          u"mnu_Input_Format|라벨 포맷|"_s, u"mnu_Input_Config|롬 스위치|"_s};
    QTest::newRow("send") << u"mnu_Junsong"_s << u"자료 송신(&T)"_s
                          << QStringList{u"mnu_Junsong_Item|단품송신|"_s, u"mnu_Junsong_Kanggo|광고문|"_s,
                                         u"mnu_Junsong_Jumju|점명 주소|"_s, u"mnu_Junsong_Preset|프리세트키|"_s,
                                         u"mnu_Junsong_Format|라벨 포맷|"_s, u"mnu_Junsong_Config|롬 스위치|"_s};
    QTest::newRow("receive") << u"mnu_Backup"_s << u"자료 수신(&R)"_s << QStringList{u"mnu_Backup_Item|자료수신|"_s};
    QTest::newRow("help") << u"mnu_Help"_s << u"도움말(&H)"_s
                          << QStringList{u"mnu_Help_Menu|도움말 |F1"_s, u"mnu_bar2||"_s,
                                         u"mnu_Help_Program|프로그램 정보|"_s};
}

// Checks one menu per row, entry by entry in order, and that menuAction() hands out the very
// action that stands in the menu.
void ShellTest::menus()
{
    QFETCH(QString, menu);
    QFETCH(QString, title);
    QFETCH(QStringList, entries);
    MainWindow &w = start();
    // The menus stand in the menu bar in this order.
    QStringList bar;
    for (QAction *a : w.menuBar()->actions())
        bar << a->objectName();
    QCOMPARE(bar, (QStringList{u"mnu_File"_s, u"mnu_Input"_s, u"mnu_Junsong"_s, u"mnu_Backup"_s, u"mnu_Help"_s}));

    // Found by object name, so the comparison of the title below is a separate check.
    auto *m = w.menuBar()->findChild<QMenu *>(menu);
    QVERIFY(m);
    QCOMPARE(m->title(), title);
    const QList<QAction *> actions = m->actions();
    // Must come before the loop, which indexes both lists by the same counter.
    QCOMPARE(actions.size(), entries.size());
    for (int i = 0; i < entries.size(); ++i) {
        // split() keeps empty parts, so "mnu_bar||" yields three fields and e[2] exists; an empty
        // shortcut field gives an empty key sequence, which equals that of an action without one.
        const QStringList e = entries[i].split(u'|');
        QCOMPARE(actions[i]->objectName(), e[0]);
        // A separator is checked for name and kind only and skips the text and shortcut checks.
        if (e[1].isEmpty()) {
            QVERIFY(actions[i]->isSeparator());
            continue;
        }
        QCOMPARE(actions[i]->text(), e[1]);
        QCOMPARE(actions[i]->shortcut(), QKeySequence(e[2]));
        QVERIFY(actions[i]->isEnabled() && actions[i]->isVisible());
        QCOMPARE(w.menuAction(e[0]), actions[i]);
    }
}

void ShellTest::shortcutsFire_data()
{
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<QString>("effect");
    // Each row names the single effect allowed; a second effect fails the test as well.
    QTest::newRow("Ctrl+O") << QKeySequence(Qt::CTRL | Qt::Key_O) << u"file dialog"_s;
    QTest::newRow("F1") << QKeySequence(Qt::Key_F1) << u"help box"_s;
    QTest::newRow("Ctrl+Q") << QKeySequence(Qt::CTRL | Qt::Key_Q) << u"closed"_s;
}

void ShellTest::shortcutsFire()
{
    // Typed on the frame while a child window has the focus.
    QFETCH(QKeySequence, keys);
    QFETCH(QString, effect);
    MainWindow &w = start();
    // Opens a child window that takes the focus, so the keys are not typed straight on the main
    // window.
    trigger(u"mnu_File_Port"_s);
    QApplication::setActiveWindow(&w);
    auto *pw = w.findChild<shell::PortWindow *>(u"frmChangePort"_s);
    // Drops the failure box of start-up; only boxes caused by the key press may be examined.
    m_boxes->clear();
    // The event goes to the focused widget inside the child, and the shortcut must still reach the
    // main window's action.
    QTest::keySequence(pw->focusWidget(), keys);
    QStringList seen;
    // Effects are gathered in a list instead of tested one by one, so that an unwanted extra one
    // is caught too.
    if (m_dialogs)
        seen << u"file dialog"_s;
    // No help file exists in the temporary program folder, so F1 shows a box naming the file. The
    // box of the cancelled file dialog after Ctrl+O lacks that name and is not counted.
    for (const auto &b : m_boxes->shown())
        if (b.text.contains(u"Pelk_mov.hlp"_s))
            seen << u"help box"_s;
    if (!w.isVisible())
        seen << u"closed"_s;
    QCOMPARE(seen, QStringList{effect});
}

// Compares order, names, tool tips and separators in one list; "-" stands for a separator.
void ShellTest::toolbarButtons()
{
    MainWindow &w = start();
    auto *toolbar = w.findChild<QToolBar *>(u"Toolbar1"_s);
    const QStringList expected{u"File_Open|화일 열기"_s, u"-"_s, u"File_Port|통신 설정"_s, u"-"_s,
                               u"Input_Item|단품 등록"_s, u"-"_s, u"Junsong_Total|전부 송신"_s,
                               u"Junsong_Item_Suntaek|선택 송신"_s, u"-"_s, u"Backup_Total|전부 수신"_s, u"-"_s,
                               u"Exit|종료"_s};
    QStringList actual;
    for (QAction *a : toolbar->actions()) {
        if (a->isSeparator()) {
            actual << u"-"_s;
            continue;
        }
        actual << a->objectName() + u'|' + a->toolTip();
        QVERIFY2(!a->icon().isNull(), qPrintable(a->objectName()));
        // value(0) gives an invalid size when the icon has none, so the comparison fails instead
        // of reading past an empty list.
        QCOMPARE(a->icon().availableSizes().value(0), QSize(16, 16));
    }
    QCOMPARE(actual, expected);
}

void ShellTest::databaseCheck_data()
{
    QTest::addColumn<QString>("control");
    // Covers the six input entries and the six send entries, all of which need an open database.
    for (const char *c : {"mnu_Input_Item", "mnu_Input_Kanggo", "mnu_Input_Jumju", "mnu_Input_Preset",
                          "mnu_Input_Format", "mnu_Input_Config", "mnu_Junsong_Item", "mnu_Junsong_Kanggo",
                          "mnu_Junsong_Jumju", "mnu_Junsong_Preset", "mnu_Junsong_Format", "mnu_Junsong_Config"})
        QTest::newRow(c) << QString::fromLatin1(c);
}

// With no database open, each command must show one box and change nothing else.
void ShellTest::databaseCheck()
{
    QFETCH(QString, control);
    int created = 0;
    // Replaces every editor, so a window opened in spite of the refusal is noticed whichever entry
    // it belongs to.
    for (shell::EditorEntry &e : shell::editorTable())
        e.create = [&created](QWidget *) -> QWidget * {
            ++created;
            return new StandInEditor(u"editor"_s);
        };
    int sends = 0;
    shell::transferWindows().send = [&sends](QWidget *) { ++sends; };
    start();
    m_boxes->clear();
    // Set after start(), which resets it to Item. A send entry that stored its kind before
    // checking the database would overwrite this value.
    transfer::SendKind = transfer::Kind::Config;

    trigger(control);
    // Compares the whole list, so a second box fails too, and it guards the front() calls below
    // against an empty list.
    QCOMPARE(m_boxes->texts(), QStringList{kNoFile});
    QCOMPARE(m_boxes->shown().front().title, kTitle);
    QCOMPARE(m_boxes->shown().front().buttons, forms::Buttons::Ok);
    QCOMPARE(created, 0);
    QCOMPARE(sends, 0);
    QCOMPARE(forms::OpenWindowCount, qint16(0));
    QCOMPARE(transfer::SendKind, transfer::Kind::Config);
    QVERIFY(m_window->mdiArea()->subWindowList().isEmpty());
}

// Follows the count through one session: 1, 2, still 2 on a repeat, 3 with the label editor, 0
// after closing all, and 1 again.
void ShellTest::inputEntryOpensOnceAndBringsToFront()
{
    // "점명 주소" twice: one window, counted once; after it closes "파일 열기" runs again.
    int created = 0;
    shell::editorEntry(Editor::Jumju).create = [&created](QWidget *) -> QWidget * {
        ++created;
        return new StandInEditor(u"점명 주소의 등록"_s);
    };
    shell::editorEntry(Editor::Preset).create = [](QWidget *) -> QWidget * {
        return new StandInEditor(u"프리세트 키 입력"_s);
    };
    MainWindow &w = start();
    m_boxes->clear();
    // Setting the flag alone gets the command past its check; no file is opened. It is done after
    // start(), like all state that start-up might touch.
    store::DbIsOpen = true;

    trigger(u"mnu_Input_Jumju"_s);
    QCOMPARE(forms::OpenWindowCount, qint16(1));
    QMdiSubWindow *jumju = w.mdiArea()->activeSubWindow();
    QVERIFY(jumju);
    QCOMPARE(jumju->windowTitle(), u"점명 주소의 등록"_s);

    trigger(u"mnu_Input_Preset"_s);
    QCOMPARE(forms::OpenWindowCount, qint16(2));
    QVERIFY(w.mdiArea()->activeSubWindow() != jumju);

    trigger(u"mnu_Input_Jumju"_s);
    QCOMPARE(created, 1);
    QCOMPARE(forms::OpenWindowCount, qint16(2));
    // Compares the window itself and not its title, so a second window with the same caption would
    // fail.
    QCOMPARE(w.mdiArea()->activeSubWindow(), jumju);

    // A label-format entry with its own front handling (it reopens its preview) gets it.
    int fronts = 0;
    shell::editorEntry(Editor::Format).create = [](QWidget *) -> QWidget * { return new StandInEditor(u"라벨 포맷"_s); };
    // Called for the second trigger only: the first one creates the window, the second finds it
    // open, which gives one call and a count of 3.
    shell::editorEntry(Editor::Format).toFront = [&fronts](QWidget *) { ++fronts; };
    trigger(u"mnu_Input_Format"_s);
    trigger(u"mnu_Input_Format"_s);
    QCOMPARE(fronts, 1);
    QCOMPARE(forms::OpenWindowCount, qint16(3));

    w.mdiArea()->closeAllSubWindows();
    QCOMPARE(forms::OpenWindowCount, qint16(0));
    // Runs pending deleteLater() calls at once, since no event loop turns in between. Otherwise
    // the next command could still meet a window that is closed but not yet deleted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    trigger(u"mnu_Input_Jumju"_s);
    // A closed window must be made anew and not shown again.
    QCOMPARE(created, 2);
    QCOMPARE(forms::OpenWindowCount, qint16(1));
    QCOMPARE(m_boxes->texts(), QStringList());
}

void ShellTest::modalEditorCountsWhileOpen()
{
    // -1 can't be a real count, so it shows that the dialog never ran.
    int seen = -1;
    shell::editorEntry(Editor::Item).create = [&seen](QWidget *frame) -> QWidget * {
        return new StandInDialog(frame, &seen);
    };
    start();
    store::DbIsOpen = true;
    // Returns only after the dialog's own timer has rejected it, so seen is filled by the next
    // line.
    trigger(u"mnu_Input_Item"_s);
    // The command waited for the modal editor, which saw itself counted and counted itself out.
    QCOMPARE(seen, 1);
    QCOMPARE(forms::OpenWindowCount, qint16(0));
    QVERIFY(!QApplication::activeModalWidget());
}

// The kinds are plain ints, 0 to 5, in the order of the send menu's entries.
void ShellTest::sendEntries_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("kind");
    QTest::newRow("단품송신") << u"mnu_Junsong_Item"_s << 0;
    QTest::newRow("광고문") << u"mnu_Junsong_Kanggo"_s << 1;
    QTest::newRow("점명 주소") << u"mnu_Junsong_Jumju"_s << 2;
    QTest::newRow("프리세트키") << u"mnu_Junsong_Preset"_s << 3;
    QTest::newRow("라벨 포맷") << u"mnu_Junsong_Format"_s << 4;
    QTest::newRow("롬 스위치") << u"mnu_Junsong_Config"_s << 5;
}

// Checks that the kind and the count are both set before the send window is called, as that window
// reads the kind from the global.
void ShellTest::sendEntries()
{
    QFETCH(QString, control);
    QFETCH(int, kind);
    // A send may start while a modeless editor is open: it is not refused.
    shell::editorEntry(Editor::Jumju).create = [](QWidget *) -> QWidget * { return new StandInEditor(u"점명"_s); };
    int seenKind = -1;
    int seenCount = -1;
    // The kind must be read inside the call, because this is when the real window would use it.
    shell::transferWindows().send = [&](QWidget *frame) {
        // A failure here leaves only the lambda; seenKind then stays -1 and the check after the
        // command fails as well.
        QCOMPARE(frame, static_cast<QWidget *>(m_window.get()));
        seenKind = static_cast<int>(transfer::SendKind);
        seenCount = forms::OpenWindowCount;
        forms::countWindowClosed();
    };
    start();
    m_boxes->clear();
    store::DbIsOpen = true;
    trigger(u"mnu_Input_Jumju"_s);
    trigger(control);
    QCOMPARE(seenKind, kind);
    // The open editor plus the send window; once the send is over, only the editor's 1 remains.
    QCOMPARE(seenCount, 2);
    QCOMPARE(forms::OpenWindowCount, qint16(1));
    QCOMPARE(m_boxes->texts(), QStringList());
}

void ShellTest::refusedWhileWindowsOpen_data()
{
    QTest::addColumn<QString>("control");
    QTest::newRow("파일 열기") << u"mnu_File_Open"_s;
    QTest::newRow("자료수신") << u"mnu_Backup_Item"_s;
}

// The refusal must come before anything is touched: no file dialog, no receive, and the database,
// caption and panel stay as they were.
void ShellTest::refusedWhileWindowsOpen()
{
    QFETCH(QString, control);
    shell::editorEntry(Editor::Jumju).create = [](QWidget *) -> QWidget * { return new StandInEditor(u"점명"_s); };
    int receives = 0;
    shell::transferWindows().receive = [&receives](QWidget *) { ++receives; };
    MainWindow &w = start();
    store::DbIsOpen = true;
    // Set after start(), which clears the path.
    store::DbPath = u"/data/shop.mdb"_s;
    w.setCaption(u"MOVAN   /data/shop.mdb"_s);
    // Raises the count to 1, which is what makes the two commands refuse.
    trigger(u"mnu_Input_Jumju"_s);
    // A text found only here, so any rewriting of the panel by the refused command shows.
    w.setPanelText(1, u"작업 중"_s);
    m_boxes->clear();

    trigger(control);
    QCOMPARE(m_boxes->texts(), QStringList{kBusy});
    QCOMPARE(m_boxes->shown().front().title, kTitle);
    QVERIFY(store::DbIsOpen);
    QCOMPARE(w.caption(), u"MOVAN   /data/shop.mdb"_s);
    QCOMPARE(w.panelText(1), u"작업 중"_s);
    QCOMPARE(m_dialogs, 0);
    QCOMPARE(receives, 0);
    QCOMPARE(forms::OpenWindowCount, qint16(1));
}

// Cancelling is not without effect: the database that was open is closed and its path leaves the
// caption.
void ShellTest::openCancelledClosesDatabase()
{
    int editors = 0;
    shell::editorEntry(Editor::Item).create = [&editors](QWidget *) -> QWidget * {
        ++editors;
        return nullptr;
    };
    MainWindow &w = start();
    store::DbIsOpen = true;
    w.setCaption(u"MOVAN   /data/shop.mdb"_s);
    m_boxes->clear();

    // m_chosen is still unset, so the dialog reports a cancel.
    trigger(u"mnu_File_Open"_s);
    QCOMPARE(m_boxes->texts(), QStringList{kCancelled});
    QCOMPARE(m_boxes->shown().front().title, kTitle);
    QVERIFY(!store::DbIsOpen);
    // The blanks that separate the caption from the path stay behind when the path goes.
    QCOMPARE(w.caption(), u"MOVAN   "_s);
    // Ends in a blank, unlike the text start-up writes; the two are compared exactly and must not
    // be mixed up.
    QCOMPARE(w.panelText(1), u"준비 "_s);
    QCOMPARE(editors, 0);
    // Until a database opens, every input and send entry reports the missing file.
    m_boxes->clear();
    // Goes through the ordinary check, which shows that the closed state applies to later commands
    // too.
    trigger(u"mnu_Input_Item"_s);
    trigger(u"mnu_Junsong_Item"_s);
    QCOMPARE(m_boxes->texts(), (QStringList{kNoFile, kNoFile}));
}

// Receiving asks for a file in the same way as opening, so a cancel closes the database here as
// well and the receive window is never reached.
void ShellTest::receiveCancelled()
{
    int receives = 0;
    shell::transferWindows().receive = [&receives](QWidget *) { ++receives; };
    MainWindow &w = start();
    store::DbIsOpen = true;
    m_boxes->clear();
    trigger(u"mnu_Backup_Item"_s);
    QCOMPARE(m_boxes->texts(), QStringList{kCancelled});
    QVERIFY(!store::DbIsOpen);
    QCOMPARE(w.caption(), u"MOVAN   "_s);
    QCOMPARE(w.panelText(1), u"준비 "_s);
    QCOMPARE(receives, 0);
    QCOMPARE(forms::OpenWindowCount, qint16(0));
}

void ShellTest::openOpensItemEditor()
{
    int seen = -1;
    shell::editorEntry(Editor::Item).create = [&seen](QWidget *frame) -> QWidget * {
        return new StandInDialog(frame, &seen);
    };
    MainWindow &w = start();
    // Names a file that does not exist yet, in the DATA folder that start() has just made; it must
    // therefore be set after start() only in the sense that the command uses it, and carries no
    // extension.
    m_chosen = m_tmp->filePath(u"program/DATA/new"_s);
    m_boxes->clear();
    trigger(u"mnu_File_Open"_s);
    QCOMPARE(m_boxes->texts(), QStringList());
    QVERIFY(store::DbIsOpen);
    // Compared with the stored path and not with the chosen name, because opening may add an
    // extension, as the "shop" example in receiveAndSendThroughTheMenus() shows.
    QCOMPARE(w.caption(), u"MOVAN   "_s + store::DbPath);
    // The item editor opened modal at once, counted; after it closed the count is 0 again.
    QCOMPARE(seen, 1);
    QCOMPARE(forms::OpenWindowCount, qint16(0));
    QCOMPARE(w.panelText(1), u"준비 "_s);
}

void ShellTest::openShowsTheItemForm()
{
    shell::editorEntry(Editor::Item).create = [](QWidget *frame) -> QWidget * { return new editors::ItemForm(frame); };
    MainWindow &w = start();
    m_chosen = m_tmp->filePath(u"program/DATA/items"_s);
    m_boxes->clear();
    QString title;
    // Together with the empty title this makes the test fail if the timer finds no modal window.
    qint16 counted = -1;
    // Queued before the command, which blocks in the form's modal loop; that loop then runs the
    // lambda.
    QTimer::singleShot(0, &w, [&] {
        QWidget *form = QApplication::activeModalWidget();
        if (!form)
            return;
        title = form->windowTitle();
        counted = forms::OpenWindowCount;
        // Ends the modal loop and so lets trigger() return.
        form->close();
    });
    trigger(u"mnu_File_Open"_s);
    QCOMPARE(title, u"단품 등록"_s);
    QCOMPARE(counted, qint16(1));
    QCOMPARE(forms::OpenWindowCount, qint16(0));
    QCOMPARE(w.panelText(1), u"준비 "_s);
    QCOMPARE(m_boxes->texts(), QStringList());
}

void ShellTest::childrenGetTheActivatedNotice()
{
    MainWindow &w = start();
    // Children get their notice when they become active, so the main window has to be active
    // first.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    auto *a = new StandInEditor(u"가"_s);
    auto *b = new StandInEditor(u"나"_s);
    QStringList log;
    // Registered before the windows are added, so that the first activation is not missed.
    forms::onActivated(a, [&] { log << u"a"_s; });
    forms::onActivated(b, [&] { log << u"b"_s; });
    w.addMdiChild(a, forms::FrameKind::Fixed);
    // Retries while events are processed, since the notice may arrive after addMdiChild() has
    // returned.
    QTRY_COMPARE(log, QStringList{u"a"_s});
    w.addMdiChild(b, forms::FrameKind::SizableTool);
    QTRY_COMPARE(log, (QStringList{u"a"_s, u"b"_s}));
    // With just two children, going back one always returns to the first.
    w.mdiArea()->activatePreviousSubWindow();
    QTRY_COMPARE(log, (QStringList{u"a"_s, u"b"_s, u"a"_s}));
    // The fixed frame has no minimise or maximise button; the sizable one is not fixed.
    QMdiSubWindow *fixed = w.mdiArea()->subWindowList().first();
    QVERIFY(!(fixed->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QCOMPARE(fixed->minimumSize(), fixed->maximumSize());
    QVERIFY(w.mdiArea()->subWindowList().last()->minimumSize() != w.mdiArea()->subWindowList().last()->maximumSize());
}

void ShellTest::receiveShowsReceiveWindow()
{
    bool openDuringReceive = false;
    int receives = 0;
    shell::transferWindows().receive = [&](QWidget *) {
        ++receives;
        // Noted during the call, because the database has to be open by the time the receive
        // window runs, not merely at the end.
        openDuringReceive = store::DbIsOpen;
    };
    MainWindow &w = start();
    m_chosen = m_tmp->filePath(u"program/DATA/scale.mdb"_s);
    m_boxes->clear();
    trigger(u"mnu_Backup_Item"_s);
    QCOMPARE(m_boxes->texts(), QStringList());
    QCOMPARE(receives, 1);
    QVERIFY(openDuringReceive);
    QCOMPARE(forms::OpenWindowCount, qint16(0));
    QCOMPARE(w.panelText(1), u"준비 "_s);
}

void ShellTest::windowCountNeverBelowZero()
{
    // A window that closes twice, or a send window closing with nothing counted, stays at 0.
    shell::transferWindows().send = [](QWidget *) {
        // The command counted the window in, so the first call takes 1 to 0 and the second has
        // nothing left to subtract.
        forms::countWindowClosed();
        forms::countWindowClosed();
    };
    start();
    store::DbIsOpen = true;
    trigger(u"mnu_Junsong_Item"_s);
    QCOMPARE(forms::OpenWindowCount, qint16(0));
    forms::countWindowClosed();
    QCOMPARE(forms::OpenWindowCount, qint16(0));
    // And at 0 "파일 열기" runs.
    m_boxes->clear();
    trigger(u"mnu_File_Open"_s);
    QCOMPARE(m_boxes->texts(), QStringList{kCancelled});
}

// Effects are listed in the order they must happen: a file is asked for before the editor opens or
// the receive begins.
void ShellTest::toolbarDispatch_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QStringList>("effects");
    QTest::newRow("File_Open") << u"File_Open"_s << QStringList{u"file dialog"_s, u"item editor"_s};
    QTest::newRow("File_Port") << u"File_Port"_s << QStringList{u"port window"_s};
    QTest::newRow("Input_Item") << u"Input_Item"_s << QStringList{u"item editor"_s};
    // 0 is the item kind; the test sets another kind first, so this proves that the button set it.
    QTest::newRow("Junsong_Total") << u"Junsong_Total"_s << QStringList{u"send 0"_s};
    // This button is expected to do nothing at all, so the test also checks the remaining state
    // for this row.
    QTest::newRow("Junsong_Item_Suntaek") << u"Junsong_Item_Suntaek"_s << QStringList();
    QTest::newRow("Backup_Total") << u"Backup_Total"_s << QStringList{u"file dialog"_s, u"receive"_s};
    QTest::newRow("Exit") << u"Exit"_s << QStringList{u"closed"_s};
}

void ShellTest::toolbarDispatch()
{
    QFETCH(QString, key);
    QFETCH(QStringList, effects);
    QStringList seen;
    // Returns no window, which keeps the row free of a modal loop; the call alone is the effect.
    shell::editorEntry(Editor::Item).create = [&seen](QWidget *) -> QWidget * {
        seen << u"item editor"_s;
        return nullptr;
    };
    shell::transferWindows().send = [&seen](QWidget *) {
        seen << u"send "_s + QString::number(static_cast<int>(transfer::SendKind));
        forms::countWindowClosed();
    };
    shell::transferWindows().receive = [&seen](QWidget *) { seen << u"receive"_s; };
    // Replaces the handler of init() with one that always names a file. It refers to the local
    // list, and cleanup() removes it.
    forms::setFileDialogHandler([&seen, this](const forms::FileDialogRequest &) {
        seen << u"file dialog"_s;
        return std::optional<QString>(m_tmp->filePath(u"program/DATA/shop.mdb"_s));
    });
    MainWindow &w = start();
    transfer::SendKind = transfer::Kind::Config;
    store::DbIsOpen = true;
    m_boxes->clear();
    auto *toolbar = w.findChild<QToolBar *>(u"Toolbar1"_s);
    // The toolbar's actions are its children and carry the dispatch key as their object name.
    QAction *action = toolbar->findChild<QAction *>(key);
    QVERIFY(action);
    QWidget *button = toolbar->widgetForAction(action);
    QVERIFY(qobject_cast<QToolButton *>(button));
    // Clicks the button itself, so the way from toolbar to command is tested and not just the
    // action.
    QTest::mouseClick(button, Qt::LeftButton);

    if (w.findChild<shell::PortWindow *>(u"frmChangePort"_s))
        seen << u"port window"_s;
    if (!w.isVisible())
        seen << u"closed"_s;
    QCOMPARE(seen, effects);
    QCOMPARE(m_boxes->texts(), QStringList());
    // Nothing seen is not enough for the idle button: kind, count, database and child windows must
    // be untouched too.
    if (effects.isEmpty()) {
        QCOMPARE(transfer::SendKind, transfer::Kind::Config);
        QCOMPARE(forms::OpenWindowCount, qint16(0));
        QVERIFY(store::DbIsOpen);
        QVERIFY(w.mdiArea()->subWindowList().isEmpty());
    }
}

// A toolbar key goes through the state of its menu entry, so disabling the entry silences the
// button as well.
void ShellTest::toolbarRespectsDisabledEntry()
{
    MainWindow &w = start();
    w.menuAction(u"mnu_File_Port"_s)->setEnabled(false);
    w.toolbarClicked(u"File_Port"_s);
    QVERIFY(!w.findChild<shell::PortWindow *>());
    // Keys match exactly.
    w.menuAction(u"mnu_File_Port"_s)->setEnabled(true);
    // Tried with the entry enabled again, so only the lower-case spelling can be the reason that
    // nothing opens.
    w.toolbarClicked(u"file_port"_s);
    QVERIFY(!w.findChild<shell::PortWindow *>());
    w.toolbarClicked(u"File_Port"_s);
    QVERIFY(w.findChild<shell::PortWindow *>());
}

// The window list is appended to the receive menu and is built anew each time that menu is about
// to show.
void ShellTest::windowList()
{
    // An ampersand of a caption is text in the list, not a mnemonic.
    shell::editorEntry(Editor::Jumju).create = [](QWidget *) -> QWidget * { return new StandInEditor(u"점명&주소"_s); };
    MainWindow &w = start();
    store::DbIsOpen = true;
    auto *menu = w.menuBar()->findChild<QMenu *>(u"mnu_Backup"_s);
    // Emitting the signal builds the list without popping the menu up, which would wait for the
    // user.
    Q_EMIT menu->aboutToShow();
    QCOMPARE(allControls(menu), QStringList{u"mnu_Backup_Item"_s});

    trigger(u"mnu_Input_Jumju"_s);
    trigger(u"mnu_File_Port"_s);
    QMdiSubWindow *port = w.mdiArea()->activeSubWindow();
    QCOMPARE(port->windowTitle(), u"통신 포트 설정"_s);
    Q_EMIT menu->aboutToShow();
    const QList<QAction *> actions = menu->actions();
    // The menu's own entry, a separator and two windows.
    QCOMPARE(actions.size(), 4);
    QVERIFY(actions[1]->isSeparator());
    // The single ampersand makes the digit the mnemonic, while the doubled one shows as one
    // ampersand of the caption.
    QCOMPARE(actions[2]->text(), u"&1 점명&&주소"_s);
    QCOMPARE(actions[3]->text(), u"&2 통신 포트 설정"_s);
    // The check mark follows the active child, here the port window opened last.
    QVERIFY(actions[3]->isChecked());
    // Choosing an entry brings its window to the front; the raw caption, with one ampersand, is
    // compared below.
    actions[2]->trigger();
    QCOMPARE(w.mdiArea()->activeSubWindow()->windowTitle(), u"점명&주소"_s);

    // Closed windows leave the list; it is rebuilt, not appended to.
    port->close();
    Q_EMIT menu->aboutToShow();
    // Own entry, separator and the one window left; a list that was appended to would be longer.
    QCOMPARE(menu->actions().size(), 3);
}

// Only the exact text COM1 selects the first button. Other case, a leading blank or a device path
// all lead to the second.
void ShellTest::portWindowFocus_data()
{
    QTest::addColumn<QString>("portName");
    QTest::addColumn<QString>("focus");
    QTest::newRow("COM1") << u"COM1"_s << u"cmdCom1"_s;
    QTest::newRow("COM2") << u"COM2"_s << u"cmdCom2"_s;
    QTest::newRow("lower case com1") << u"com1"_s << u"cmdCom2"_s;
    QTest::newRow("blank before COM1") << u" COM1"_s << u"cmdCom2"_s;
    QTest::newRow("device path") << u"/nonexistent/ttyX9"_s << u"cmdCom2"_s;
}

void ShellTest::portWindowFocus()
{
    QFETCH(QString, portName);
    QFETCH(QString, focus);
    // Stored before start(), which copies it into the global the port window looks at.
    platform::setSettingsValue(u"Port"_s, portName);
    MainWindow &w = start();
    trigger(u"mnu_File_Port"_s);
    auto *pw = w.findChild<shell::PortWindow *>(u"frmChangePort"_s);
    QVERIFY(pw);
    QCOMPARE(pw->windowTitle(), u"통신 포트 설정"_s);
    // 391 by 119 pixels.
    QCOMPARE(pw->size(), QSize(5865 / 15, 1785 / 15));
    // Position 74,62 and size 113 by 40; the second button has the same size and row and starts at
    // 204.
    QCOMPARE(pw->cmdCom1()->geometry(), QRect(1110 / 15, 930 / 15, 1695 / 15, 600 / 15));
    QCOMPARE(pw->cmdCom2()->geometry(), QRect(3060 / 15, 930 / 15, 1695 / 15, 600 / 15));
    QCOMPARE(pw->cmdCom1()->text(), u"Com1(&1)"_s);
    QCOMPARE(pw->cmdCom2()->text(), u"Com2(&2)"_s);
    QCOMPARE(pw->findChild<QLabel *>(u"Label1"_s)->text(), u"사용하실 통신 PORT를 선택하십시오."_s);
    QCOMPARE(pw->findChild<QLabel *>(u"Label1"_s)->font().family(), u"NanumGothic"_s);
    QCOMPARE(pw->font().family(), u"NanumGothicCoding"_s);
    QVERIFY(pw->font().bold());
    QCOMPARE(pw->focusWidget()->objectName(), focus);
    // The other button follows in the tab order.
    QPushButton *first = focus == u"cmdCom1"_s ? pw->cmdCom1() : pw->cmdCom2();
    QPushButton *second = focus == u"cmdCom1"_s ? pw->cmdCom2() : pw->cmdCom1();
    // Labels and other widgets without a focus policy are part of the chain and must be stepped
    // over. The chain is a ring, so the walk can't run off its end.
    QWidget *next = first->nextInFocusChain();
    while (next && next->focusPolicy() == Qt::NoFocus)
        next = next->nextInFocusChain();
    QCOMPARE(next, second);
    // The window opens at 3,22 within the MDI area.
    QCOMPARE(w.mdiArea()->activeSubWindow()->pos(), QPoint(45 / 15, 330 / 15));
}

void ShellTest::portWindowUnload_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("result");
    QTest::newRow("Com1 button") << u"COM2"_s << u"cmdCom1"_s << u"COM1"_s;
    QTest::newRow("Com2 button") << u"COM1"_s << u"cmdCom2"_s << u"COM2"_s;
    // Closing without a choice must keep the name as it is, blanks included.
    QTest::newRow("close box keeps an odd name") << u" odd "_s << u"close"_s << u" odd "_s;
}

// Whichever way the window closes, it must store the name, update the panel and try the port
// again.
void ShellTest::portWindowUnload()
{
    QFETCH(QString, stored);
    QFETCH(QString, how);
    QFETCH(QString, result);
    platform::setSettingsValue(u"Port"_s, stored);
    MainWindow &w = start();
    trigger(u"mnu_File_Port"_s);
    auto *pw = w.findChild<shell::PortWindow *>(u"frmChangePort"_s);
    QMdiSubWindow *sub = w.mdiArea()->activeSubWindow();
    QVERIFY(pw && sub);
    // Something else wrote the store meanwhile: the unload saves the name again.
    platform::setSettingsValue(u"Port"_s, u"changed"_s);
    // The panel is falsified as well, so both it and the store have to be written again for the
    // checks to pass.
    w.setPanelText(2, u"changed"_s);
    // Start-up already showed one failure box; without this the count of 1 below would come out as
    // 2.
    m_boxes->clear();

    if (how == u"cmdCom1"_s)
        QTest::mouseClick(pw->cmdCom1(), Qt::LeftButton);
    else if (how == u"cmdCom2"_s)
        QTest::mouseClick(pw->cmdCom2(), Qt::LeftButton);
    else
        sub->close();
    // The window is deleted later, not on closing, so the deletion is forced before looking for
    // it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QVERIFY(!w.findChild<shell::PortWindow *>());
    QVERIFY(w.mdiArea()->subWindowList().isEmpty());
    QCOMPARE(scalelink::PortName, result);
    QCOMPARE(w.panelText(2), result);
    QCOMPARE(platform::settingsValue(u"Port"_s), result);
    // The port was opened again, and failed again: its one box.
    QCOMPARE(portFailureBoxesLeft(), QStringList());
    QVERIFY(!scalelink::PortIsOpen);
    QCOMPARE(countPortBoxes(), 1);
    QCOMPARE(forms::OpenWindowCount, qint16(0));
}

void ShellTest::portFailureSays_data()
{
    QTest::addColumn<QString>("name");
    // A placeholder word: the data function runs before init(), so the temporary path can't be
    // known here.
    QTest::newRow("plain file") << u"plain"_s;
    QTest::newRow("missing device") << u"/dev/ttyNoSuchPort"_s;
    QTest::newRow("/dev/null (not a terminal)") << u"/dev/null"_s;
    QTest::newRow("a folder") << u"/tmp"_s;
}

// Calls the opening function directly and needs no main window. None of the names is a terminal,
// so each must fail with one box.
void ShellTest::portFailureSays()
{
    QFETCH(QString, name);
    const QString plain = m_tmp->filePath(u"COM9"_s);
    {
        // The inner block closes the file before it is tried as a port.
        QFile f(plain);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("keep");
    }
    // Set directly, since no start-up runs here to read it from the settings.
    scalelink::PortName = name == u"plain"_s ? plain : name;
    m_boxes->answer(forms::Answer::Ok);
    shell::openPortOrSay();
    QVERIFY(!scalelink::PortIsOpen);
    QCOMPARE(m_boxes->shown().size(), size_t(1));
    QCOMPARE(m_boxes->shown()[0].text, u"통신포트 열기 실패"_s);
    QCOMPARE(m_boxes->shown()[0].title, u"베르딘 전자저울"_s);
    QCOMPARE(m_boxes->shown()[0].buttons, forms::Buttons::Ok);
    QCOMPARE(m_boxes->unexpected(), 0);
}

// The port window is opened at most once, and a second request brings the first window forward.
void ShellTest::portWindowOnceAndNotCounted()
{
    MainWindow &w = start();
    trigger(u"mnu_File_Port"_s);
    QMdiSubWindow *port = w.mdiArea()->activeSubWindow();
    auto *other = new StandInEditor(u"other"_s);
    // Added directly and not through a menu command, so it takes the front without being counted.
    w.addMdiChild(other, forms::FrameKind::Fixed);
    QCOMPARE(w.mdiArea()->activeSubWindow()->widget(), other);
    trigger(u"mnu_File_Port"_s);
    QCOMPARE(w.findChildren<shell::PortWindow *>().size(), 1);
    // The same window as before, active again although another child had been put in front of it.
    QCOMPARE(w.mdiArea()->activeSubWindow(), port);
    // Not counted: "파일 열기" runs while it is open (the stand-in child was not counted either).
    QCOMPARE(forms::OpenWindowCount, qint16(0));
    m_boxes->clear();
    trigger(u"mnu_File_Open"_s);
    QCOMPARE(m_boxes->texts(), QStringList{kCancelled});
}

void ShellTest::shutDownOrder()
{
    // Shop editor and port window open: both close first (their close handling runs with the
    // database still open, and the port window re-opens the port), then the port and the
    // database are closed. Were the port shut before the children, it would be left open.
    testsupport::PtyPair pty;
    // Not every environment grants a pseudo-terminal; the test is then skipped and not failed.
    if (!pty.ok())
        QSKIP(qPrintable(pty.error()));
    QStringList log;
    shell::editorEntry(Editor::Jumju).create = [&log](QWidget *) -> QWidget * {
        // Records the database state at the moment of closing, which can't be told afterwards.
        return new StandInEditor(u"점명 주소의 등록"_s, [&log] {
            log << u"editor closes, database open: %1"_s.arg(store::DbIsOpen);
        });
    };
    // A real terminal device, so here the port does open at start-up and the re-opening can
    // succeed.
    platform::setSettingsValue(u"Port"_s, pty.slavePath());
    MainWindow &w = start();
    QVERIFY(scalelink::PortIsOpen);
    store::DbIsOpen = true;
    trigger(u"mnu_Input_Jumju"_s);
    trigger(u"mnu_File_Port"_s);
    // Only the editor counts, although the port window is open too.
    QCOMPARE(forms::OpenWindowCount, qint16(1));
    // Falsified so that finding the right name again proves that the port window's close handling
    // ran.
    platform::setSettingsValue(u"Port"_s, u"changed"_s);
    m_boxes->clear();

    QVERIFY(w.close());
    QCOMPARE(log, QStringList{u"editor closes, database open: 1"_s});
    QCOMPARE(forms::OpenWindowCount, qint16(0));
    // The port window's unload ran: the name was saved again and the port opened again ...
    QCOMPARE(platform::settingsValue(u"Port"_s), pty.slavePath());
    // A failed re-opening would have raised a box.
    QCOMPARE(m_boxes->texts(), QStringList());
    // ... and then the shut-down closed the port and the database.
    QVERIFY(!scalelink::PortIsOpen);
    QVERIFY(!store::DbIsOpen);
    QVERIFY(!w.isVisible());
}

// Closing must also work when there is nothing to shut down, and must not raise a box over it.
void ShellTest::shutDownWithoutPortOrDatabase()
{
    platform::setSettingsValue(u"Port"_s, u"/nonexistent/ttyX9"_s);
    MainWindow &w = start();
    QVERIFY(!scalelink::PortIsOpen);
    m_boxes->clear();
    QVERIFY(w.close());
    QCOMPARE(m_boxes->texts(), QStringList());
    QVERIFY(!store::DbIsOpen);
}

void ShellTest::aboutBox_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Enter") << u"enter"_s;
    QTest::newRow("Esc") << u"esc"_s;
    QTest::newRow("click") << u"click"_s;
}

// The box is modal, so it is examined and closed by a timer queued before the command.
void ShellTest::aboutBox()
{
    QFETCH(QString, how);
    start();
    QString seen;
    bool closedByThen = false;
    QTimer::singleShot(0, this, [&] {
        // Gives null both when no modal window is up and when it is some other window.
        auto *box = qobject_cast<shell::AboutBox *>(QApplication::activeModalWidget());
        if (!box) {
            seen = u"no modal About box"_s;
            return;
        }
        auto *ok = box->findChild<QPushButton *>(u"cmdOK"_s);
        // Everything is gathered into one string and compared after the command. A failing
        // QCOMPARE in here would leave the lambda with the box still open.
        seen = box->objectName() + u'|' + box->windowTitle() + u'|'
               + box->findChild<QLabel *>(u"lblVersion"_s)->text() + u'|' + ok->text() + u'|'
               + QString::number(ok->isDefault()) + u'|' + QString::number(box->width()) + u'x'
               + QString::number(box->height());
        if (how == u"enter"_s)
            QTest::keyClick(box, Qt::Key_Return);
        else if (how == u"esc"_s)
            QTest::keyClick(box, Qt::Key_Escape);
        else
            QTest::mouseClick(ok, Qt::LeftButton);
        closedByThen = !box->isVisible();
        // If the key or click had no effect, this still ends the modal loop, so the test fails
        // instead of waiting forever.
        if (!closedByThen)
            box->reject();
    });
    trigger(u"mnu_Help_Program"_s);
    // The title begins with a blank, the 1 means that the button is the default one, and the size
    // comes to 349x237.
    QCOMPARE(seen, u"frmAbout| 프로그램 정보|버전 1.0|확인(&C)|1|%1x%2"_s.arg(5235 / 15).arg(3555 / 15));
    QVERIFY(closedByThen);
    QCOMPARE(forms::OpenWindowCount, qint16(0));
}

void ShellTest::help_data()
{
    QTest::addColumn<bool>("fileThere");
    QTest::addColumn<bool>("viewerOpens");
    QTest::addColumn<bool>("box");
    // A viewer is ready in this row, but it must not be asked: the missing file alone leads to the
    // box.
    QTest::newRow("file missing") << false << true << true;
    QTest::newRow("no viewer") << true << false << true;
    QTest::newRow("shown") << true << true << false;
}

void ShellTest::help()
{
    QFETCH(bool, fileThere);
    QFETCH(bool, viewerOpens);
    QFETCH(bool, box);
    const QString path = m_tmp->filePath(u"program/Pelk_mov.hlp"_s);
    if (fileThere) {
        QFile f(path);
        // Opening for writing creates an empty file, which is enough, as only its existence
        // matters here.
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    QList<QUrl> opened;
    // Replaces the desktop's own opener, so no program is started; its return value plays the
    // viewer's success or failure.
    shell::setHelpOpener([&](const QUrl &url) {
        opened << url;
        return viewerOpens;
    });
    MainWindow &w = start();
    m_boxes->clear();
    QCOMPARE(w.menuAction(u"mnu_Help_Menu"_s)->shortcut(), QKeySequence(Qt::Key_F1));
    trigger(u"mnu_Help_Menu"_s);
    // The opener is called once with the file's URL if the file exists and not at all otherwise.
    QCOMPARE(opened, fileThere ? QList<QUrl>{QUrl::fromLocalFile(path)} : QList<QUrl>());
    QCOMPARE(int(m_boxes->shown().size()), box ? 1 : 0);
    if (box) {
        QVERIFY2(m_boxes->shown().front().text.contains(path), qPrintable(m_boxes->shown().front().text));
        QCOMPARE(m_boxes->shown().front().title, kTitle);
    }
}

void ShellTest::desktopViewerQuery_data()
{
    QTest::addColumn<QString>("script"); // body of a stand-in xdg-mime; empty: none on PATH
    QTest::addColumn<bool>("viewer");
    QTest::newRow("application named") << u"echo winhelp.desktop"_s << true;
    QTest::newRow("nothing named") << u"exit 0"_s << false;
    // A name is printed, but the exit status is not zero, so the answer must not count.
    QTest::newRow("query fails") << u"echo x.desktop; exit 4"_s << false;
    QTest::newRow("no xdg-mime") << QString() << false;
}

void ShellTest::desktopViewerQuery()
{
    QFETCH(QString, script);
    QFETCH(bool, viewer);
    // Serves as the only folder on PATH. It stays empty in the row without a script, so nothing is
    // found there.
    QTemporaryDir bin;
    if (!script.isEmpty()) {
        QFile f(bin.filePath(u"xdg-mime"_s));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The interpreter is given by its full path and the script bodies use only shell
        // built-ins, so they work with PATH reduced to this folder.
        f.write("#!/bin/sh\n" + script.toUtf8() + "\n");
        f.close();
        // Without the execute permission the script would not be found as a program.
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", bin.path().toLocal8Bit());
    const bool found = shell::hasDesktopViewer(m_tmp->filePath(u"program/Pelk_mov.hlp"_s));
    // Put back before the comparison, because a failing QCOMPARE returns at once and later tests
    // would inherit the reduced PATH.
    qputenv("PATH", path);
    QCOMPARE(found, viewer);
}

void ShellTest::receiveAndSendThroughTheMenus()
{
    // The real send and receive windows behind the menus, against the simulated scale: an item
    // received into a new file goes out again byte for byte.
    testsupport::PtyPair pty;
    if (!pty.ok())
        QSKIP(qPrintable(pty.error()));
    // Stored before start(), so that start-up opens the simulated line as its port.
    platform::setSettingsValue(u"Port"_s, pty.slavePath());
    MainWindow &w = start();
    QVERIFY(scalelink::PortIsOpen);
    testsupport::SimulatedScale scale(pty);
    const QByteArray apple = fixture::hex(golden::kAppleRecord);

    m_chosen = QDir::current().filePath(u"shop"_s); // the dialog gives a full path
    // The receive waits for the scale's first frame; the scale starts once it does.
    QTimer::singleShot(300, [&] { scale.playSend('I', {apple}); });
    // Blocks until the receive is over; the timer set above fires meanwhile and starts the scale.
    trigger(u"mnu_Backup_Item"_s);
    QVERIFY(scale.waitUntilPlayed(5000));
    QVERIFY(scale.playSucceeded());
    QVERIFY(store::DbIsOpen);
    // The chosen name "shop" has no extension; the store adds ".MDB", in capitals.
    QCOMPARE(store::DbPath, QDir::current().filePath(u"shop.MDB"_s));
    QCOMPARE(m_boxes->texts(), QStringList{u"자료를 모두 수신 저장하였습니다."_s});
    QCOMPARE(forms::OpenWindowCount, qint16(0));
    QCOMPARE(w.panelText(1), u"준비 "_s);

    m_boxes->clear();
    // Clears the log of the receive, so that the checks below see only what the send wrote.
    scale.clearLog();
    // The question before the send is modal, so its button is pressed from a timer queued before
    // the command.
    QTimer::singleShot(0, [] {
        auto *song = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        QVERIFY(song && song->objectName() == u"frmSong1"_s);
        song->findChild<QPushButton *>(u"cmdSend"_s)->click();
    });
    trigger(u"mnu_Junsong_Item"_s);
    QCOMPARE(m_boxes->texts(), QStringList{u"자료를 모두 전송하였습니다.\r\n"_s});
    QCOMPARE(scale.commandsReceived(), QByteArray("IE"));
    // The same bytes that were received, after passing through the database and back.
    QCOMPARE(scale.recordsReceived(), QList<QByteArray>{apple});
    QCOMPARE(forms::OpenWindowCount, qint16(0));
    QCOMPARE(m_boxes->unexpected(), 0);
}

// Every window the program draws with a fixed single border: a title and a close button only,
// a fixed size, and the place the window opens at.
void ShellTest::windowFrames_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("placedOn");
    QTest::newRow("frmSong1") << u"frmSong1"_s << u"전송 ?"_s << int(Qt::Dialog) << u"owner"_s;
    QTest::newRow("frmJunsong") << u"frmJunsong"_s << u"전송 현황"_s << int(Qt::Dialog) << u"owner"_s;
    QTest::newRow("frmSusin") << u"frmSusin"_s << u"자료 수신"_s << int(Qt::Window) << u"screen"_s;
    QTest::newRow("frmAbout") << u"frmAbout"_s << u" 프로그램 정보"_s << int(Qt::Dialog) << u"owner"_s;
    // An empty place skips the centring check; this window sits in the MDI area, and
    // portWindowFocus() checks where.
    QTest::newRow("frmChangePort") << u"frmChangePort"_s << u"통신 포트 설정"_s << int(Qt::SubWindow) << QString();
}

// Some of these windows exist only while a modal call runs, so their properties are copied by
// look() at that moment and compared after the branch is done.
void ShellTest::windowFrames()
{
    QFETCH(QString, window);
    QFETCH(QString, caption);
    QFETCH(int, type);
    QFETCH(QString, placedOn);
    MainWindow &w = start();
    fixture::OpenDatabase db;

    // The window as it stands while the program shows it, and the area it belongs centred on.
    struct Seen {
        // Stays false if the window never appeared, which fails the test before the empty values
        // are compared.
        bool shown = false;
        QString caption;
        Qt::WindowFlags flags;
        QRect geometry;
        QSize min, max;
        QRect area;
    } got;
    auto look = [&](QWidget *shown, QWidget *owner) {
        // The values follow the order of the struct's members; both must be changed together.
        got = {true,
               shown->windowTitle(),
               shown->windowFlags(),
               shown->frameGeometry(),
               shown->minimumSize(),
               shown->maximumSize(),
               placedOn == u"screen"_s ? w.screen()->availableGeometry() : owner->frameGeometry()};
    };
    // Deletes the dialog at the end of the test, ahead of the main window that is its parent.
    std::unique_ptr<QWidget> owned;
    if (window == u"frmSong1"_s || window == u"frmJunsong"_s) {
        // One item, so that the send has something to work on.
        db.add(u"Item"_s, {{u"cPluno"_s, u"     1"_s}, {u"cItmn1"_s, u"A"_s}});
        transfer::SendKind = transfer::Kind::Item;
        auto *dialog = new transfer::SendQuestion(&w);
        owned.reset(dialog);
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        if (window == u"frmSong1"_s) {
            look(dialog, &w);
        } else {
            // No port: the send's failure box stands over the status window.
            forms::setMessageBoxHandler([&](const forms::ShownBox &) {
                // The status window is there only during the send, and the failure box is raised
                // in its midst. Only the first box is used, so a later one can't overwrite what
                // was seen.
                if (!got.shown && dialog->statusWindow())
                    look(dialog->statusWindow(), dialog);
                return forms::Answer::Ok;
            });
            dialog->findChild<QPushButton *>(u"cmdSend"_s)->click();
        }
    } else if (window == u"frmSusin"_s) {
        transfer::ReceiveWindow receive(&w);
        forms::setMessageBoxHandler([&](const forms::ShownBox &) {
            // Same approach for the receive: run() blocks, so the window is looked at when it
            // raises its first box.
            if (!got.shown)
                look(&receive, &w);
            return forms::Answer::Ok;
        });
        receive.run();
    } else if (window == u"frmAbout"_s) {
        auto *box = new shell::AboutBox(&w);
        owned.reset(box);
        box->show();
        QVERIFY(QTest::qWaitForWindowExposed(box));
        look(box, &w);
    } else {
        trigger(u"mnu_File_Port"_s);
        auto *port = w.findChild<shell::PortWindow *>();
        QVERIFY(port);
        // The frame belongs to the MDI sub-window around the port window, so that parent is
        // examined.
        look(port->parentWidget(), &w);
    }
    // The handlers above refer to locals of this test. They are removed before the checks, any of
    // which may return early.
    forms::setMessageBoxHandler({});
    QVERIFY(got.shown);
    QCOMPARE(got.caption, caption);
    // The mask strips the hint bits and leaves the window type.
    QCOMPARE(int(got.flags & Qt::WindowType_Mask), type);
    // A title and a close button, no minimise or maximise button, and Qt passes that on.
    QVERIFY(got.flags & Qt::CustomizeWindowHint);
    QVERIFY(got.flags & Qt::WindowTitleHint);
    QVERIFY(got.flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(got.flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    // Equal least and greatest sizes mean the window can't be resized. The sub-window is left out
    // here; childrenGetTheActivatedNotice() checks a fixed one.
    if (type != Qt::SubWindow)
        QCOMPARE(got.min, got.max);
    if (!placedOn.isEmpty()) {
        const QRect &g = got.geometry;
        QVERIFY2(centredOn(g, got.area), qPrintable(rectText(g) + u" on "_s + rectText(got.area)));
    }
}

// A box is at least as wide as its whole title, and stands centred on the main window.
void ShellTest::boxWidths_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::newRow("send result") << u"베르딘 전자저울(Junsong)"_s << u"자료를 모두 전송하였습니다.\r\n"_s;
    QTest::newRow("port failure") << kTitle << kPortFailed;
    QTest::newRow("decoder error") << u"베르딘 전자저울(BackUp_Preset)"_s << u"오버플로(6) 에러입니다."_s;
    // The empty title stands for a box without one, for which the test puts in "movan".
    QTest::newRow("receive result") << QString() << u"자료를 모두 수신 저장하였습니다."_s;
    // Sixty wide letters, so here the text and not the title decides the width.
    QTest::newRow("text wider than title") << kTitle << QString(60, u'가');
}

void ShellTest::boxWidths()
{
    QFETCH(QString, title);
    QFETCH(QString, text);
    MainWindow &w = start();
    const forms::ShownBox shown{text, title.isEmpty() ? u"movan"_s : title};
    // Builds the box without running it, so no handler answers it and its real geometry can be
    // measured.
    const std::unique_ptr<QMessageBox> box = forms::makeMessageBox(shown, &w);
    box->show();
    QVERIFY(QTest::qWaitForWindowExposed(box.get()));
    QApplication::processEvents(); // Qt sizes a box again on every layout request
    QCOMPARE(box->windowTitle(), shown.title);
    QVERIFY(box->windowFlags() & Qt::CustomizeWindowHint);
    QVERIFY(!(box->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QVERIFY2(box->width() >= wholeTitleWidth(shown.title),
             qPrintable(u"%1 < %2"_s.arg(box->width()).arg(wholeTitleWidth(shown.title))));
    // Widening for the title leaves the text whole.
    auto *label = box->findChild<QLabel *>(u"qt_msgbox_label"_s);
    QVERIFY(label);
    // With word wrap the height needed depends on the width the box ended up with; without it the
    // size hint is enough.
    QVERIFY(label->height() >= (label->wordWrap() ? label->heightForWidth(label->width()) : label->sizeHint().height()));
    QVERIFY2(centredOn(box->frameGeometry(), w.frameGeometry()),
             qPrintable(rectText(box->frameGeometry()) + u" on "_s + rectText(w.frameGeometry())));
    box->close();
}

// The status panels keep their widths as their least and grow to show their whole text; the
// clock shows hours and minutes without seconds in the locale's short form.
void ShellTest::panelWidths_data()
{
    // Locales that differ in the order and separators of their short dates and times.
    QTest::addColumn<QString>("locale");
    QTest::newRow("C") << u"C"_s;
    QTest::newRow("en_US") << u"en_US"_s;
    QTest::newRow("en_GB") << u"en_GB"_s;
    QTest::newRow("de_DE") << u"de_DE"_s;
    QTest::newRow("ko_KR") << u"ko_KR"_s;
}

void ShellTest::panelWidths()
{
    QFETCH(QString, locale);
    const QLocale before;
    // Set before start(), since the window takes the date and time format from the default locale.
    QLocale::setDefault(QLocale(locale));
    MainWindow &w = start();
    // Restored straight away, before any check can return, so other tests keep their locale.
    QLocale::setDefault(before);
    // Longer than COM1, so the panel has to grow with a text set after start-up.
    w.setPanelText(2, u"/dev/ttyUSB0"_s);
    QApplication::processEvents();
    // Divided by 15 in whole numbers: 96, 66, 80 and 80 pixels.
    const int least[4] = {1440, 1000, 1200, 1200};
    for (int panel = 1; panel <= 4; ++panel) {
        auto *l = w.findChild<QLabel *>(u"Panel"_s + QString::number(panel));
        QVERIFY(l);
        const QString why = u"panel %1 \"%2\" is %3 wide"_s.arg(panel).arg(l->text()).arg(l->width());
        QVERIFY2(l->width() >= least[panel - 1] / 15, qPrintable(why));
        const QMargins m = l->contentsMargins();
        // The width needed is the text plus the label's margins and its frame on both sides;
        // anything less would cut the text.
        QVERIFY2(l->width() >= l->fontMetrics().horizontalAdvance(l->text()) + m.left() + m.right() + 2 * l->frameWidth(),
                 qPrintable(why));
    }
    const QString time = w.panelText(4);
    // Accepts a colon or a point between hours and minutes, so "9:05" and "9.05" both match.
    QVERIFY2(QRegularExpression(u"\\d[:.]\\d\\d"_s).match(time).hasMatch(), qPrintable(time));
    // A further separator followed by a digit, as in "9:05:30", would mean that seconds are shown.
    QVERIFY2(!QRegularExpression(u"\\d[:.]\\d\\d[:.]\\d"_s).match(time).hasMatch(), qPrintable(time));
    // The default locale is already restored, so the expected text names the row's locale; the
    // panel must have kept the one it started with.
    QCOMPARE(w.panelText(3), QLocale(locale).toString(QDate::currentDate(), QLocale::ShortFormat));
}

// Written out instead of using the QTest macro, because the application needs its own set-up
// before a window is made.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // Needs the QApplication to exist, and must precede qExec(), which creates the first windows.
    forms::setUpApplication(app);
    ShellTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ShellTest.moc"
