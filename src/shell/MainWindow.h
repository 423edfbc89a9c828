#pragma once
// frmMDI: the program's frame. Building it is the program's start-up (data folder, shared
// state, port name, port); closing it is the shut-down (child windows, port, database).
#include "forms/MainWindowSink.h"
#include "shell/Editors.h"
#include "transfer/Transfer.h"

#include <QMainWindow>
#include <QMap>
#include <QPointer>

#include <array>
#include <functional>

class QAction;
class QLabel;
class QMdiArea;
class QMenu;
class QTimer;
class QToolBar;

namespace shell {

class PortWindow;

// The transfer windows the send and receive commands open; tests stand them in.
struct TransferWindows {
    std::function<void(QWidget *frame)> send = transfer::showSendWindow;
    std::function<void(QWidget *frame)> receive = transfer::showReceiveWindow;
};
TransferWindows &transferWindows();

class MainWindow final : public QMainWindow, public forms::MainWindowSink {
    Q_OBJECT
public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    // forms::MainWindowSink
    void setPanelText(int panel, const QString &text) override;
    QString panelText(int panel) const override;
    void repaintStatus() override;
    void setCaption(const QString &caption) override;
    QString caption() const override;
    void bringToFront() override;
    void addMdiChild(QWidget *window, forms::FrameKind frame) override;
    QWidget *widget() override { return this; }

    QMdiArea *mdiArea() const { return m_mdi; }
    // The menu entry of a control name ("mnu_File_Open"), or nullptr.
    QAction *menuAction(const QString &control) const { return m_actions.value(control); }

    // The commands of the menu entries.
    void fileOpen();
    void filePort();
    void openEditor(Editor editor);
    void send(transfer::Kind kind);
    void receive();
    void showAbout();

    // A toolbar button's click, by its key.
    void toolbarClicked(const QString &key);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildMenus();
    void buildToolbar();
    void buildStatusBar();
    void startUp();
    void shutDown();
    bool databaseCheck() const;
    bool refuseWhileWindowsOpen() const;
    void closeDatabaseForNewFile();
    // "파일 열기" and "자료수신": close the database, let the operator choose a file, then run
    // opened when a database is open again.
    void openFileThen(const std::function<void()> &opened, bool toFront);
    void updateClock();
    void fillWindowList();
    QAction *addEntry(QMenu *menu, const QString &control, const QString &text,
                      const QKeySequence &shortcut = {});

    QMdiArea *m_mdi = nullptr;
    QToolBar *m_toolbar = nullptr;
    QMenu *m_windowMenu = nullptr;
    QAction *m_windowListAnchor = nullptr;
    QList<QAction *> m_windowList;
    std::array<QLabel *, 4> m_panels{};
    QTimer *m_clock = nullptr;
    QMap<QString, QAction *> m_actions;
    std::array<QPointer<QWidget>, 6> m_editors;
    QPointer<PortWindow> m_portWindow;
    bool m_shutDown = false;
};

} // namespace shell
