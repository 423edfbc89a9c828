/*
 * Ties the application's commands to one frame window. Menus, toolbar and status bar are built
 * first; then the window registers itself for the lower layers, resets the shared state and tries
 * to open the stored port. A toolbar click is turned into a menu entry's trigger, and menu
 * handlers run under guarded, so a command takes the same path however it is started. Shared state
 * gates the commands: DbIsOpen must be true for editors and sending, and OpenWindowCount must be
 * zero before another file is opened. Closing ends the children first, then the port and the
 * database.
 */
#include "shell/MainWindow.h"

#include "forms/Activation.h"
#include "forms/Desktop.h"
#include "forms/FormWindow.h"
#include "forms/Guard.h"
#include "forms/MessageBox.h"
#include "forms/StatusLine.h"
#include "forms/WindowCount.h"
#include "link/SerialPort.h"
#include "platform/Paths.h"
#include "platform/RuntimeError.h"
#include "platform/Settings.h"
#include "shell/AboutBox.h"
#include "shell/DataFileDialog.h"
#include "shell/Help.h"
#include "shell/Icons.h"
#include "shell/PortWindow.h"
#include "store/DataFile.h"
#include "store/TextHelpers.h"

#include <QCloseEvent>
#include <QDate>
#include <QDialog>
#include <QLabel>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTime>
#include <QTimer>
#include <QToolBar>

using namespace Qt::StringLiterals;
using forms::guarded; // no failure of a command may leave through the event loop
using forms::twips;

namespace shell {

namespace {

const QString kTitle = forms::scaleTitle();

// Blanks only, as the stored name is judged: a tab is not a blank.
bool isBlank(const QString &s)
{
    // An empty string never enters the loop and counts as blank too, so startUp replaces it with
    // the default port.
    for (QChar c : s)
        if (c != u' ')
            return false;
    return true;
}

// The status bar panels' widths in twips: the least each one takes.
constexpr int kPanelWidths[4] = {1440, 1000, 1200, 1200};

// The system's short time form, hours and minutes only: some forms ("HH:mm:ss" of the C
// locale) carry seconds, which a clock panel updated once a second should not show.
QString hoursAndMinutes(const QLocale &locale)
{
    // The separator in front of the seconds goes with them: "h:mm:ss AP" becomes "h:mm AP" and
    // "HH:mm:ss" becomes "HH:mm". Letters and quotes are kept out of the leading part, so the
    // match cannot reach back into the minutes or a quoted text.
    static const QRegularExpression seconds(u"[^A-Za-z']*s+([.,]z+)?"_s);
    QString format = locale.timeFormat(QLocale::ShortFormat);
    format.remove(seconds);
    return format.trimmed();
}

struct ToolButton {
    const char16_t *key; // nullptr: a separator
    const char16_t *tip;
    int picture;
    const char16_t *control; // the menu entry whose command the button runs; nullptr: none
};

constexpr ToolButton kToolbar[] = {
    {u"File_Open", u"화일 열기", 1, u"mnu_File_Open"},
    {nullptr, nullptr, 0, nullptr},
    {u"File_Port", u"통신 설정", 2, u"mnu_File_Port"},
    {nullptr, nullptr, 0, nullptr},
    {u"Input_Item", u"단품 등록", 7, u"mnu_Input_Item"},
    {nullptr, nullptr, 0, nullptr},
    {u"Junsong_Total", u"전부 송신", 4, u"mnu_Junsong_Item"},
    {u"Junsong_Item_Suntaek", u"선택 송신", 5, nullptr},
    {nullptr, nullptr, 0, nullptr},
    {u"Backup_Total", u"전부 수신", 6, u"mnu_Backup_Item"},
    {nullptr, nullptr, 0, nullptr},
    {u"Exit", u"종료", 3, u"mnu_Exit"},
};

} // namespace

// One object, built on the first call and handed out by reference; what a caller changes in it is
// what send and receive use from then on.
TransferWindows &transferWindows()
{
    static TransferWindows windows;
    return windows;
}

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(u"frmMDI"_s);
    setWindowTitle(u"MOVAN"_s);
    setWindowIcon(toolbarIcon(4));
    resize(twips(11880), twips(8550));

    m_mdi = new QMdiArea(this);
    m_mdi->setObjectName(u"mdiArea"_s);
    setCentralWidget(m_mdi);
    forms::Activation::instance().watchFrame(this, m_mdi);

    // The status bar must exist before startUp, which writes the port name into a panel, and the
    // window must be registered by then as well, so that code called from startUp can reach it
    // through forms::mainWindow().
    buildMenus();
    buildToolbar();
    buildStatusBar();

    forms::setMainWindow(this);
    startUp();
}

MainWindow::~MainWindow()
{
    // Unregisters only itself; if another window has been registered meanwhile, that one stays.
    if (&forms::mainWindow() == this)
        forms::setMainWindow(nullptr);
}

QAction *MainWindow::addEntry(QMenu *menu, const QString &control, const QString &text,
                              const QKeySequence &shortcut)
{
    QAction *a = menu->addAction(text);
    a->setObjectName(control);
    if (!shortcut.isEmpty())
        a->setShortcut(shortcut);
    // The control name is the key by which toolbarClicked finds the entry again, so it must be
    // unique among the entries and match the name in kToolbar.
    m_actions.insert(control, a);
    return a;
}

void MainWindow::buildMenus()
{
    QMenuBar *bar = menuBar();

    auto menu = [&](const QString &control, const QString &title) {
        QMenu *m = bar->addMenu(title);
        m->setObjectName(control);
        m->menuAction()->setObjectName(control);
        return m;
    };
    auto separator = [](QMenu *m, const QString &control) { m->addSeparator()->setObjectName(control); };
    // The command is copied into the connection, because the lambda passed in is gone when
    // buildMenus returns. Going through guarded here covers the menu commands in one place.
    auto onTrigger = [this](QAction *a, auto f) {
        connect(a, &QAction::triggered, this, [f] { guarded(f); });
    };

    QMenu *file = menu(u"mnu_File"_s, u"파일관리(&F)"_s);
    onTrigger(addEntry(file, u"mnu_File_Open"_s, u"파일 열기"_s, QKeySequence(Qt::CTRL | Qt::Key_O)),
              [this] { fileOpen(); });
    onTrigger(addEntry(file, u"mnu_File_Port"_s, u"통신 설정"_s), [this] { filePort(); });
    separator(file, u"mnu_bar"_s);
    onTrigger(addEntry(file, u"mnu_Exit"_s, u"종  료"_s, QKeySequence(Qt::CTRL | Qt::Key_Q)),
              [this] { close(); });

    QMenu *input = menu(u"mnu_Input"_s, u"자료입력(&I)"_s);
    for (const EditorEntry &e : editorTable()) {
        // Only the id is captured, and openEditor looks the row up again at each call. A create
        // function replaced later therefore takes effect, whereas name and text are fixed when the
        // menu is built.
        const Editor id = e.id;
        onTrigger(addEntry(input, e.control, e.text), [this, id] { openEditor(id); });
    }

    struct SendEntry {
        const char16_t *control;
        const char16_t *text;
        transfer::Kind kind;
    };
    static constexpr SendEntry sends[] = {
        {u"mnu_Junsong_Item", u"단품송신", transfer::Kind::Item},
        {u"mnu_Junsong_Kanggo", u"광고문", transfer::Kind::Kanggo},
        {u"mnu_Junsong_Jumju", u"점명 주소", transfer::Kind::Jumju},
        {u"mnu_Junsong_Preset", u"프리세트키", transfer::Kind::Preset},
        {u"mnu_Junsong_Format", u"라벨 포맷", transfer::Kind::Format},
        {u"mnu_Junsong_Config", u"롬 스위치", transfer::Kind::Config},
    };
    QMenu *sendMenu = menu(u"mnu_Junsong"_s, u"자료 송신(&T)"_s);
    for (const SendEntry &s : sends) {
        const transfer::Kind kind = s.kind;
        onTrigger(addEntry(sendMenu, QString::fromUtf16(s.control), QString::fromUtf16(s.text)),
                  [this, kind] { send(kind); });
    }

    // The frame's window list lives under the receive entry.
    m_windowMenu = menu(u"mnu_Backup"_s, u"자료 수신(&R)"_s);
    m_windowListAnchor = addEntry(m_windowMenu, u"mnu_Backup_Item"_s, u"자료수신"_s);
    onTrigger(m_windowListAnchor, [this] { receive(); });
    // The list is rebuilt each time the menu is about to show, so opening and closing children
    // needs no bookkeeping here.
    connect(m_windowMenu, &QMenu::aboutToShow, this, &MainWindow::fillWindowList);

    QMenu *help = menu(u"mnu_Help"_s, u"도움말(&H)"_s);
    onTrigger(addEntry(help, u"mnu_Help_Menu"_s, u"도움말 "_s, QKeySequence(Qt::Key_F1)), [] { showHelp(); });
    separator(help, u"mnu_bar2"_s);
    onTrigger(addEntry(help, u"mnu_Help_Program"_s, u"프로그램 정보"_s), [this] { showAbout(); });
}

void MainWindow::buildToolbar()
{
    m_toolbar = addToolBar(u"Toolbar1"_s);
    m_toolbar->setObjectName(u"Toolbar1"_s);
    m_toolbar->setMovable(false);
    m_toolbar->setFloatable(false);
    m_toolbar->setIconSize(QSize(16, 16));
    m_toolbar->setFixedHeight(twips(420));
    // Together with the disabled context menu this takes away the ways Qt offers the operator to
    // hide the toolbar, which would leave no entry to bring it back.
    m_toolbar->toggleViewAction()->setVisible(false);
    setContextMenuPolicy(Qt::NoContextMenu);
    for (const ToolButton &b : kToolbar) {
        if (!b.key) {
            m_toolbar->addSeparator();
            continue;
        }
        QAction *a = m_toolbar->addAction(toolbarIcon(b.picture), QString::fromUtf16(b.tip));
        a->setObjectName(QString::fromUtf16(b.key));
        a->setToolTip(QString::fromUtf16(b.tip));
    }
    // One connection serves all the buttons; the object name set above tells toolbarClicked which
    // one was pressed.
    connect(m_toolbar, &QToolBar::actionTriggered, this,
            [this](QAction *a) { guarded([&] { toolbarClicked(a->objectName()); }); });
}

void MainWindow::buildStatusBar()
{
    QStatusBar *bar = statusBar();
    bar->setObjectName(u"stsStatusBar"_s);
    bar->setSizeGripEnabled(false);
    bar->setFixedHeight(twips(300));
    for (int i = 0; i < 4; ++i) {
        auto *l = new QLabel(bar);
        l->setObjectName(u"Panel"_s + QString::number(i + 1));
        l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        l->setContentsMargins(2, 0, 2, 0);
        l->setMinimumWidth(twips(kPanelWidths[i]));
        // The first panel stretches over the free space. The others are permanent widgets, which
        // Qt keeps at the right edge and does not cover with temporary messages.
        if (i == 0)
            bar->addWidget(l, 1);
        else
            bar->addPermanentWidget(l);
        m_panels[static_cast<std::size_t>(i)] = l;
    }
    setPanelText(1, u"준비"_s);
    setPanelText(2, u"COM1"_s);
    m_clock = new QTimer(this);
    m_clock->setInterval(1000);
    connect(m_clock, &QTimer::timeout, this, &MainWindow::updateClock);
    m_clock->start();
    // Fills the date and time at once; the timer's first tick comes only after a second.
    updateClock();
}

void MainWindow::updateClock()
{
    const QLocale locale;
    setPanelText(3, locale.toString(QDate::currentDate(), QLocale::ShortFormat));
    setPanelText(4, locale.toString(QTime::currentTime(), hoursAndMinutes(locale)));
}

void MainWindow::startUp()
{
    // A failing step is skipped; only the port reports its own failure.
    move(0, 0);
    platform::enterDataFolder();
    store::closeDb();
    store::DbPath.clear();
    forms::OpenWindowCount = 0;
    transfer::SendKind = transfer::Kind::Item;

    QString name = platform::settingsValue(u"Port"_s);
    // A blank setting is replaced by COM1 and written back, so the stored value and the one in use
    // agree from the first start on.
    if (isBlank(name)) {
        name = u"COM1"_s;
        platform::setSettingsValue(u"Port"_s, name);
    }
    scalelink::PortName = name;
    setPanelText(2, name);
    // The port name is set and shown before this call. Under guarded, a port that cannot be opened
    // does not abort the constructor, and the window still comes up.
    guarded([] { openPortOrSay(); });
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (!m_shutDown) {
        // The children close first and run their own close handling.
        m_mdi->closeAllSubWindows();
        // A child that is still visible has refused to close. The event is then ignored and
        // nothing is shut down, so that child goes on working with port and database intact.
        for (QMdiSubWindow *sub : m_mdi->subWindowList()) {
            if (sub->isVisible()) {
                event->ignore();
                return;
            }
        }
        shutDown();
    }
    QMainWindow::closeEvent(event);
}

void MainWindow::shutDown()
{
    // Set first, so that a further close event skips the shutdown. The two steps are guarded
    // separately: a port that fails to shut down does not keep the database from being closed.
    m_shutDown = true;
    guarded([] { scalelink::shutDownPort(); });
    guarded([] { store::closeDb(); });
}

// --- status bar, caption and children, for the layers below -------------------------------

void MainWindow::setPanelText(int panel, const QString &text)
{
    // Panels are numbered from 1, so panel 3 is m_panels[2]. Other numbers are ignored here, and
    // panelText answers them with an empty string.
    if (panel < 1 || panel > 4)
        return;
    QLabel *l = m_panels[static_cast<std::size_t>(panel - 1)];
    l->setText(text);
    // The panel's own width is its least; it grows to show the whole text.
    if (panel > 1)
        l->setMinimumWidth(std::max(twips(kPanelWidths[panel - 1]), l->sizeHint().width()));
}

QString MainWindow::panelText(int panel) const
{
    if (panel >= 1 && panel <= 4)
        return m_panels[static_cast<std::size_t>(panel - 1)]->text();
    return {};
}

void MainWindow::repaintStatus()
{
    // Paints immediately instead of waiting for the event loop, so a text set just before a long
    // operation is visible while it runs.
    statusBar()->repaint();
}

void MainWindow::setCaption(const QString &caption)
{
    setWindowTitle(caption);
}

QString MainWindow::caption() const
{
    return windowTitle();
}

void MainWindow::bringToFront()
{
    raise();
    activateWindow();
}

void MainWindow::addMdiChild(QWidget *window, forms::FrameKind frame)
{
    QMdiSubWindow *sub = m_mdi->addSubWindow(window, forms::fixedFrameFlags(Qt::SubWindow));
    if (frame == forms::FrameKind::Fixed) {
        // The size is fixed before the window is shown, so the child appears at its final size at
        // once.
        sub->adjustSize();
        sub->setFixedSize(sub->sizeHint());
    }
    sub->show();
}

void MainWindow::fillWindowList()
{
    // Deleting the actions also takes them out of the menu. The separator is kept in the same
    // list, so it goes too and does not pile up with each opening.
    qDeleteAll(m_windowList);
    m_windowList.clear();
    const QList<QMdiSubWindow *> subs = m_mdi->subWindowList();
    QList<QMdiSubWindow *> open;
    for (QMdiSubWindow *s : subs)
        if (s->isVisible())
            open << s;
    if (open.isEmpty())
        return;
    m_windowList << m_windowMenu->addSeparator();
    for (int i = 0; i < open.size(); ++i) {
        QMdiSubWindow *sub = open[i];
        QString caption = sub->windowTitle();
        caption.replace(u'&', u"&&"_s); // a caption's '&' is no mnemonic
        // The number is the mnemonic: the third open child reads "&3 " followed by its caption and
        // can be chosen with the 3 key.
        QAction *a = m_windowMenu->addAction(u"&"_s + QString::number(i + 1) + u' ' + caption);
        a->setObjectName(u"windowList"_s + QString::number(i + 1));
        a->setCheckable(true);
        a->setChecked(sub == m_mdi->activeSubWindow());
        // The child may be destroyed between the filling of the menu and the click; the guarded
        // pointer is then null and the click does nothing.
        QPointer<QMdiSubWindow> target = sub;
        connect(a, &QAction::triggered, this, [this, target] {
            if (target) {
                if (target->isMinimized())
                    target->showNormal();
                m_mdi->setActiveSubWindow(target);
            }
        });
        m_windowList << a;
    }
}

// --- commands ---------------------------------------------------------------------------

bool MainWindow::databaseCheck() const
{
    if (store::DbIsOpen)
        return true;
    forms::messageBox(u"화일이 열려있지 않습니다."_s, kTitle);
    return false;
}

bool MainWindow::refuseWhileWindowsOpen() const
{
    if (forms::OpenWindowCount <= 0)
        return false;
    forms::messageBox(u"사용중인 윈도우(Child Window)가 있습니다.\r\n\r\n모든 윈도우(Child Window)를 닫고 실행하십시오."_s,
                         kTitle);
    return true;
}

void MainWindow::closeDatabaseForNewFile()
{
    if (store::DbIsOpen) {
        store::closeDb();
        setCaption(u"MOVAN   "_s);
    }
}

void MainWindow::openFileThen(const std::function<void()> &opened, bool toFront)
{
    // Refusing comes before closing, since windows still counted as open may be working on the
    // current database.
    if (refuseWhileWindowsOpen())
        return;
    // The old database has to be closed before the dialog. A cancelled dialog leaves DbIsOpen as
    // it was, and a flag still true would run the follow-up on the old file as if a new one had
    // been opened.
    closeDatabaseForNewFile();
    openDataFile();
    if (toFront)
        bringToFront();
    if (store::DbIsOpen)
        opened();
    else
        forms::messageBox(u"파일 열기가 취소 되었습니다."_s, kTitle);
    // Restores the ready text on both outcomes; showDbError, for one, leaves the status line
    // empty.
    forms::showStatus(u"준비 "_s, false);
}

void MainWindow::fileOpen()
{
    openFileThen([this] { openEditor(Editor::Item); }, false);
}

void MainWindow::receive()
{
    openFileThen([this] { transferWindows().receive(this); }, true);
}

void MainWindow::filePort()
{
    // A port window that is already there is activated, so there is never a second one made here.
    if (m_portWindow) {
        if (QMdiSubWindow *sub = forms::mdiFrameOf(m_portWindow))
            m_mdi->setActiveSubWindow(sub);
        return;
    }
    auto *w = new PortWindow;
    m_portWindow = w;
    addMdiChild(w, forms::FrameKind::Fixed);
    // The frame is looked up after addMdiChild, because that call is what puts the window into
    // one.
    QMdiSubWindow *sub = forms::mdiFrameOf(w);
    sub->setWindowIcon(toolbarIcon(2));
    sub->move(twips(45), twips(330));
    // The focus rule of the window: the chosen button holds it once the child is active.
    if (QWidget *first = w->focusWidget())
        first->setFocus();
}

void MainWindow::openEditor(Editor editor)
{
    if (!databaseCheck())
        return;
    EditorEntry &entry = editorEntry(editor);
    // A reference into the member array, so the assignment further down is what makes the next
    // call find the open window instead of building another.
    QPointer<QWidget> &open = m_editors[static_cast<std::size_t>(editor)];
    if (open) {
        if (entry.toFront) {
            entry.toFront(open);
        } else if (QMdiSubWindow *sub = forms::mdiFrameOf(open)) {
            m_mdi->setActiveSubWindow(sub);
        } else {
            open->raise();
            open->activateWindow();
        }
        return;
    }
    QWidget *window = entry.create ? entry.create(this) : nullptr;
    if (!window)
        return;
    // Counted only once a window really exists; a row that yields nullptr would otherwise raise a
    // count that no closing editor lowers again.
    forms::countWindowOpened();
    open = window;
    // A modal editor is a dialog; the command waits until it has closed.
    if (auto *dialog = entry.modal ? qobject_cast<QDialog *>(window) : nullptr) {
        dialog->exec();
        // The guarded pointer is null if the dialog deleted itself on closing. Deleting through it
        // only when it is still set avoids a double delete and leaves no hidden dialog behind.
        if (open)
            delete window;
    } else {
        addMdiChild(window, entry.frame);
    }
}

void MainWindow::send(transfer::Kind kind)
{
    if (!databaseCheck())
        return;
    // The send call is given only the frame, so the kind travels in the shared SendKind and must
    // be set before it.
    transfer::SendKind = kind;
    forms::countWindowOpened();
    transferWindows().send(this);
}

void MainWindow::showAbout()
{
    AboutBox box(this);
    box.exec();
}

void MainWindow::toolbarClicked(const QString &key)
{
    // The first exact match runs its menu entry's command while that entry is enabled.
    for (const ToolButton &b : kToolbar) {
        // Separators and buttons without a menu entry are passed over. For "Backup_Total" the
        // match leads to mnu_Backup_Item, whose trigger ends in receive.
        if (!b.key || !b.control || key != QStringView(b.key))
            continue;
        QAction *entry = m_actions.value(QString::fromUtf16(b.control));
        if (entry && entry->isEnabled())
            entry->trigger();
        return;
    }
}

} // namespace shell
