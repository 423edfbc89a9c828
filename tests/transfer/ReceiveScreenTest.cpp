// The receive window as the screen shows it, under a real X server (xvfb-run): its kind
// label reaches the screen while the receive runs, although the receive never returns to the
// event loop. A second process grabs the label's place on the screen at intervals.
#include "Fixture.h"
#include "PtyPair.h"
#include "ScriptedBoxes.h"
#include "SimulatedScale.h"
#include "link/SerialPort.h"
#include "transfer/ReceiveWindow.h"

#include <QGuiApplication>
#include <QLabel>
#include <QProcess>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;
using fixture::hex;

class ReceiveScreenTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void kindLabelOnTheScreen();
};

void ReceiveScreenTest::kindLabelOnTheScreen()
{
    if (QGuiApplication::platformName() != u"xcb"_s)
        QSKIP("needs an X server: run under xvfb-run");
    testsupport::PtyPair pty;
    if (!pty.ok())
        QSKIP(qPrintable(pty.error()));
    scalelink::PortName = pty.slavePath();
    scalelink::openPort();
    QVERIFY(scalelink::PortIsOpen);

    fixture::OpenDatabase db;
    QList<QByteArray> items, messages;
    for (int n = 1; n <= 250; ++n) {
        items.append(QByteArray::fromHex(QByteArray::number(n).rightJustified(6, '0')) + QByteArray(24, '\0')
                     + char(14) + hex("0D 06") + "ITEM NAME " + QByteArray::number(n % 10).rightJustified(2, '0'));
        messages.append(QByteArray::fromHex(QByteArray::number(n % 100).rightJustified(2, '0')) + hex("00 00 06 0D 06")
                        + "SALE");
    }
    testsupport::SimulatedScale scale(pty);
    scale.paceAtLineRate();
    scale.playSend('I', items, false);
    scale.playSend('M', messages);

    testsupport::ScriptedBoxes boxes;
    transfer::ReceiveWindow window;
    QProcess grab;
    QTimer::singleShot(0, &window, [&] {
        const QLabel *label = window.findChild<QLabel *>(u"Label6"_s);
        const QPoint at = label->mapToGlobal(QPoint(0, 0));
        grab.start(QStringLiteral(SCREENGRAB), {QString::number(at.x()), QString::number(at.y()),
                                               QString::number(label->width()), QString::number(label->height()),
                                               u"100"_s, u"8000"_s, qEnvironmentVariable("SCREENGRAB_DIR")});
    });
    QTimer::singleShot(60'000, &window, [&] { window.close(); }); // a receive gone wrong still ends
    window.run();
    QVERIFY(scale.waitUntilPlayed(5000));
    QVERIFY(scale.playSucceeded());
    QCOMPARE(boxes.texts(), QStringList{u"자료를 모두 수신 저장하였습니다."_s});
    // waitForFinished() is false for a process that has finished already (a slow receive
    // outlasts the grabs), so ask for the wait only while it runs.
    QVERIFY(grab.state() == QProcess::NotRunning || grab.waitForFinished(15'000));
    QCOMPARE(grab.exitStatus(), QProcess::NormalExit);
    QCOMPARE(grab.exitCode(), 0);

    // Grabs that show text (more than a colour or two), as time and pixels.
    QList<std::pair<qint64, QByteArray>> painted;
    for (const QByteArray &line : grab.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> f = line.split(' ');
        if (f.size() == 3 && f[2].toInt() > 2)
            painted.append({f[0].toLongLong(), f[1]});
    }
    bool changed = false;
    for (const auto &[t1, h1] : painted)
        for (const auto &[t2, h2] : painted)
            changed = changed || (t2 - t1 >= 300 && h1 != h2);
    QVERIFY2(changed, qPrintable(u"%1 grabs showed text"_s.arg(painted.size())));
    scalelink::shutDownPort();
}

QTEST_MAIN(ReceiveScreenTest)
#include "ReceiveScreenTest.moc"
