// The ROM-switch editor behind the main window's menu, end to end: switches edited and saved
// in "롬 스위치", then the send "롬 스위치" to the simulated scale on a pseudo-terminal; the
// record on the line holds the new values in the edited switches' places.
#include "Fixture.h"
#include "Golden.h"
#include "PtyPair.h"
#include "ScriptedBoxes.h"
#include "SimulatedScale.h"

#include "forms/Activation.h"
#include "forms/App.h"
#include "forms/FileDialog.h"
#include "forms/Inputs.h"
#include "forms/WindowCount.h"
#include "link/SerialPort.h"
#include "platform/Paths.h"
#include "platform/Settings.h"
#include "romswitch/SwitchWindow.h"
#include "shell/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

class SwitchSendTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void editSavedThenSent();
};

void SwitchSendTest::editSavedThenSent()
{
    testsupport::PtyPair pty;
    if (!pty.ok())
        QSKIP(qPrintable(pty.error()));
    QTemporaryDir tmp;
    QDir(tmp.path()).mkpath(u"program"_s);
    QDir(tmp.path()).mkpath(u"settings"_s);
    platform::setProgramFolder(tmp.filePath(u"program"_s));
    platform::setSettingsFolder(tmp.filePath(u"settings"_s));
    platform::setSettingsValue(u"Port"_s, pty.slavePath());
    testsupport::ScriptedBoxes boxes;

    shell::MainWindow main;
    main.show();
    QVERIFY(QTest::qWaitForWindowActive(&main));
    QVERIFY(scalelink::PortIsOpen);
    testsupport::SimulatedScale scale(pty);
    fixture::OpenDatabase db; // an empty Config table, opened after the start-up's reset

    // "롬 스위치" of the input menu: the editor, placed at (45, 330) twips and counted.
    main.menuAction(u"mnu_Input_Config"_s)->trigger();
    auto *editor = main.findChild<romswitch::SwitchWindow *>(u"frmConfg"_s);
    QVERIFY(editor);
    QCOMPARE(forms::OpenWindowCount, qint16(1));
    QCOMPARE(qobject_cast<QMdiSubWindow *>(editor->parentWidget())->pos(), QPoint(3, 22));
    auto box = [editor](const char *name) { return editor->findChild<forms::MaskedBox *>(QLatin1StringView(name)); };
    QTRY_COMPARE(forms::Activation::instance().current(), static_cast<QWidget *>(editor));
    QCoreApplication::processEvents();
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(box("mskSW00")));

    // SW00 "5" (zero-filled to 05), SW05 "A5", SW63 "7" (stored as "7 ", sent as 70).
    QTest::keyClicks(box("mskSW00"), u"5"_s);
    QTest::keyClick(box("mskSW00"), Qt::Key_Return);
    QTRY_COMPARE(box("mskSW00")->boxText(), u"05"_s);
    for (const auto &[name, text] : {std::pair{"mskSW05", u"A5"_s}, std::pair{"mskSW63", u"7"_s}}) {
        box(name)->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(box(name), text);
    }
    QTest::mouseClick(editor->findChild<QPushButton *>(u"cmdSave"_s), Qt::LeftButton);
    QTest::mouseClick(editor->findChild<QPushButton *>(u"cmdExit"_s), Qt::LeftButton);
    QTRY_VERIFY(main.findChild<romswitch::SwitchWindow *>() == nullptr);
    QCOMPARE(boxes.texts(), QStringList());
    QCOMPARE(forms::OpenWindowCount, qint16(0));
    QCOMPARE(main.panelText(1), u"준비"_s);

    // "롬 스위치" of the send menu.
    QTimer::singleShot(0, [] {
        auto *song = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        QVERIFY(song && song->objectName() == u"frmSong1"_s);
        song->findChild<QPushButton *>(u"cmdSend"_s)->click();
    });
    main.menuAction(u"mnu_Junsong_Config"_s)->trigger();
    QCOMPARE(boxes.texts(), QStringList{u"자료를 모두 전송하였습니다.\r\n"_s});
    QCOMPARE(scale.commandsReceived(), QByteArray("CE"));
    QByteArray expected = fixture::hex(golden::kDefaultSwitchRecord);
    expected[0] = char(0x05);
    expected[5] = char(0xA5);
    expected[63] = char(0x70);
    QCOMPARE(scale.recordsReceived(), QList<QByteArray>{expected});
    QCOMPARE(boxes.unexpected(), 0);

    main.close();
    scalelink::shutDownPort();
    platform::setProgramFolder({});
    QDir::setCurrent(QDir::tempPath());
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    forms::setUpApplication(app);
    SwitchSendTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "SwitchSendTest.moc"
