// The serial port on a pseudo-terminal pair, and whole exchanges with the simulated scale
// over it (raw mode: the bytes 00 0D 0A 11 13 03 FF pass unchanged).
#include "PtyPair.h"
#include "SimulatedScale.h"
#include "link/Frames.h"
#include "link/SerialPort.h"
#include "link/XferBuf.h"

#include "platform/Clock.h"

#include <QElapsedTimer>
#include <QSerialPort>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <termios.h>
#include <thread>

using namespace Qt::StringLiterals;
using namespace scalelink;

namespace {
// A record that holds every byte a cooked line would change or swallow.
QByteArray awkwardRecord(int size)
{
    // 02 and 03 also open and close the frames checked in sendToScale, so a record holding them
    // shows that a frame's end isn't found by searching for those bytes.
    static const char awkward[] = {'\x00', '\x0D', '\x0A', '\x11', '\x13', '\x03', '\xFF', '\x02'};
    QByteArray r(size, '\0');
    // The pattern repeats after eight bytes: a size of 500 gives 62 full rounds and then 00 0D 0A
    // 11.
    for (int i = 0; i < size; ++i)
        r[i] = awkward[i % int(sizeof awkward)];
    return r;
}
} // namespace

// The port under test is global state (PortName, PortIsOpen, serialLink(), XferBuf), so the tests
// can't run side by side. Each one that needs a port calls openPty() or sets PortName itself,
// since cleanup() closes the port but leaves the name as it was.
class SerialPortTest : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::PtyPair> m_pty;

    // Opens the slave side of a fresh pair as the port; skips where no pair can be made.
    bool openPty()
    {
        // The pair is kept even when it couldn't be made, so that a caller can still ask m_pty for
        // its error text.
        m_pty = std::make_unique<testsupport::PtyPair>();
        if (!m_pty->ok())
            return false;
        PortName = m_pty->slavePath();
        // Both the result and the global flag must report success; a disagreement between them
        // counts as not opened.
        return openPort() && PortIsOpen;
    }

private Q_SLOTS:
    void cleanup()
    {
        // Qt Test runs this after each test and each data row, failed ones included. The port goes
        // first, while its far end still exists; tests that opened nothing also pass through here,
        // so both steps must bear having nothing to close.
        shutDownPort();
        m_pty.reset();
    }

    void devicePath_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("path");
        // COM numbers count from 1 and ttyS numbers from 0, so COM12 becomes ttyS11.
        QTest::newRow("COM1") << u"COM1"_s << u"/dev/ttyS0"_s;
        QTest::newRow("COM2") << u"COM2"_s << u"/dev/ttyS1"_s;
        QTest::newRow("COM12") << u"COM12"_s << u"/dev/ttyS11"_s;
        QTest::newRow("/dev/pts/3") << u"/dev/pts/3"_s << u"/dev/pts/3"_s;
        QTest::newRow("ttyUSB0") << u"ttyUSB0"_s << u"/dev/ttyUSB0"_s;
        // Names that don't match COM and a number from 1 up just get /dev/ in front: a leading
        // blank or lower case is enough to miss the rule, and COM0 has no ttyS number below it to
        // map to.
        QTest::newRow(" COM1 (blank kept)") << u" COM1"_s << u"/dev/ COM1"_s;
        QTest::newRow("com1 (not COM)") << u"com1"_s << u"/dev/com1"_s;
        QTest::newRow("COM0") << u"COM0"_s << u"/dev/COM0"_s;
    }
    void devicePath()
    {
        QFETCH(QString, name);
        QFETCH(QString, path);
        // The qualifier is needed because the test slot has the same name and would hide the
        // function.
        QCOMPARE(scalelink::devicePath(name), path);
    }

    void opensPtyRaw38400()
    {
        // Tells two reasons for skipping apart: a pair that was made but refused as a port, and a
        // pair that couldn't be made at all.
        if (!openPty())
            QSKIP(m_pty->ok() ? "the pseudo-terminal did not open as a port" : qPrintable(m_pty->error()));
        // The pair shares one termios; read it from the master side.
        termios t{};
        QCOMPARE(::tcgetattr(m_pty->masterFd(), &t), 0);
        QCOMPARE(::cfgetospeed(&t), speed_t(B38400));
        QCOMPARE(::cfgetispeed(&t), speed_t(B38400));
        QCOMPARE(t.c_cflag & CSIZE, tcflag_t(CS8));
        // All three bits clear means no parity, one stop bit and no hardware flow control.
        QCOMPARE(t.c_cflag & (PARENB | CSTOPB | CRTSCTS), tcflag_t(0));
        // IXON and IXOFF would take 11 and 13 as flow control, ICRNL and INLCR would swap 0D and
        // 0A, and ISTRIP would cut FF down to 7F.
        QCOMPARE(t.c_iflag & (IXON | IXOFF | ICRNL | INLCR | ISTRIP), tcflag_t(0));
        // With ICANON set, input would wait for a line end; with ECHO, the scale would get its own
        // bytes back; with ISIG, 03 could raise an interrupt instead of arriving as data.
        QCOMPARE(t.c_lflag & (ICANON | ECHO | ISIG), tcflag_t(0));
        QCOMPARE(t.c_oflag & OPOST, tcflag_t(0));
    }

    void refusesWhatIsNoSerialTerminal_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("plain file") << u"plain"_s;
        QTest::newRow("missing device") << u"/dev/ttyNoSuchPort"_s;
        QTest::newRow("/dev/null (not a terminal)") << u"/dev/null"_s;
        QTest::newRow("a folder") << u"/tmp"_s;
    }
    void refusesWhatIsNoSerialTerminal()
    {
        QFETCH(QString, name);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString plain = dir.filePath(u"COM9"_s);
        {
            // The inner scope closes the file, and so writes its content out, before openPort() is
            // tried on it.
            QFile f(plain);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("keep");
        }
        PortName = name == u"plain"_s ? plain : name;
        // The failure is reported, not shown: the shell says it (ShellTest::portFailureSays).
        QVERIFY(!openPort());
        QVERIFY(!PortIsOpen);
        // With no port open a write must report failure; the content check at the end shows that
        // neither it nor the attempt to open changed the file.
        QVERIFY(!writeByte(0x41));
        clearReceive(); // harmless without a port
        QFile f(plain);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("keep"));
    }

    void readByteWaitingAndWritten()
    {
        if (!openPty())
            QSKIP("no pseudo-terminal port");
        // The length is given because the text starts with 00, where a plain C string would end.
        QVERIFY(m_pty->write(QByteArray("\x00\xFF", 2)));
        QElapsedTimer t;
        t.start();
        // Starts as neither expected value, so a read that reports success without storing the 00
        // is noticed.
        quint8 b = 0x55;
        QVERIFY(readByte(3, b));
        QCOMPARE(b, quint8(0x00));
        QVERIFY(readByte(3, b));
        QCOMPARE(b, quint8(0xFF));
        // Both bytes were already on their way, so neither call may use up its 3-second limit.
        QVERIFY(t.elapsed() < 1000);
        QVERIFY(writeByte(0x0D));
        QVERIFY(writeByte(0x11));
        QCOMPARE(m_pty->read(1000), QByteArray("\x0D\x11"));
    }

    void readByteNoneWaitsTheLimit()
    {
        if (!openPty())
            QSKIP("no pseudo-terminal port");
        QElapsedTimer t;
        t.start();
        quint8 b = 0x55;
        QVERIFY(!readByte(1, b));
        // On a time-out the caller's byte stays as it was.
        QCOMPARE(b, quint8(0x55));
        // No sooner than the limit, counted in milliseconds.
        QVERIFY2(t.elapsed() >= 1000, qPrintable(QString::number(t.elapsed())));
        QVERIFY2(t.elapsed() < 1500, qPrintable(QString::number(t.elapsed())));
    }

    void clearReceiveDropsWhatArrived()
    {
        if (!openPty())
            QSKIP("no pseudo-terminal port");
        QVERIFY(m_pty->write("abc"));
        quint8 b = 0;
        QVERIFY(readByte(3, b)); // one byte taken, two still waiting
        // Gives the rest of "abc" time to arrive; a byte coming in after clearReceive() would be
        // read below in place of 'z'.
        QTest::qWait(20);
        clearReceive();
        QVERIFY(m_pty->write("z"));
        QVERIFY(readByte(3, b));
        QCOMPARE(b, quint8('z'));
    }

    void reopensAfterClose()
    {
        if (!openPty())
            QSKIP("no pseudo-terminal port");
        // PortName survives closing, so openPort() finds the same device again without being told.
        closePort();
        QVERIFY(!PortIsOpen);
        QVERIFY(openPort());
        QVERIFY(PortIsOpen);
        shutDownPort();
        QVERIFY(!PortIsOpen);
        shutDownPort(); // again, harmless
    }

    void openIsExclusive()
    {
        if (!openPty())
            QSKIP("no pseudo-terminal port");
        QSerialPort other;
        other.setPortName(m_pty->slavePath());
        QVERIFY(!other.open(QIODevice::ReadWrite));
    }

    void oneDeviceUnderTwoNames()
    {
        // Opened under a roundabout spelling, the device is still the one locked device.
        m_pty = std::make_unique<testsupport::PtyPair>();
        if (!m_pty->ok())
            QSKIP(qPrintable(m_pty->error()));
        QString odd = m_pty->slavePath();
        // For example /dev/pts/3 becomes /dev/../dev/pts/3. openPty() can't be used here, as it
        // sets the plain path.
        odd.replace(u"/dev/"_s, u"/dev/../dev/"_s);
        PortName = odd;
        QVERIFY(openPort());
        QVERIFY(PortIsOpen);
        // The second opener uses the plain spelling, so a lock that went by the text of PortName
        // would let it in.
        QSerialPort other;
        other.setPortName(m_pty->slavePath());
        QVERIFY(!other.open(QIODevice::ReadWrite));
    }

    // The far end closed 300 ms into a wait: every routine ends within a second with the
    // outcome of no answer, and so does every wait after it.
    void farEndGone_data()
    {
        QTest::addColumn<int>("routine");
        QTest::newRow("ReceiveFrame waiting for a frame") << 0;
        QTest::newRow("ReceiveFrame inside a frame") << 1;
        QTest::newRow("SendCommand waiting for its answer") << 2;
        QTest::newRow("SendBlocks waiting for its answers") << 3;
    }
    void farEndGone()
    {
        QFETCH(int, routine);
        if (!openPty())
            QSKIP("no pseudo-terminal port");
        // The start of a frame is sent before the wait begins, so that receiveFrame is already
        // inside it when the line goes dead.
        if (routine == 1)
            QVERIFY(m_pty->write(QByteArray("\x02\x31\x00\x05", 4)));
        // Closing must come from another thread, because run() blocks this one while it waits for
        // the scale.
        std::thread closer([this] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            m_pty->closeMaster();
        });
        QElapsedTimer t;
        t.start();
        ReceiveState st{CommandLetter::Item};
        qint16 length = 0;
        XferBuf.fill(0);
        // Called twice: once with the far end closing during the wait, and once with it already
        // gone.
        const auto run = [&] {
            switch (routine) {
            case 0:
            case 1: return int(receiveFrame(serialLink(), st, length, XferBuf, [] { return false; }));
            case 2: return int(sendCommand(serialLink(), CommandLetter::Item));
            default: return int(sendBlocks(serialLink(), CommandLetter::Item, 600, XferBuf));
            }
        };
        // No answer looks different in each routine: receiveFrame gives TimeOut, sendCommand 0 and
        // sendBlocks 99.
        const int expected = routine < 2 ? int(FrameResult::TimeOut) : routine == 2 ? 0 : 99;
        QCOMPARE(run(), expected);
        closer.join();
        // 300 ms until the close plus the one second allowed after it.
        QVERIFY2(t.elapsed() < 1300, qPrintable(QString::number(t.elapsed())));
        t.restart();
        QCOMPARE(run(), expected);
        // Once the line is known to be dead, a new wait must give up at once instead of running
        // through its limit again.
        QVERIFY2(t.elapsed() < 100, qPrintable(QString::number(t.elapsed())));
        QVERIFY(!serialLink().isOpen());
    }

    void failedPortWaitsItsLimitOnTheClock()
    {
        PortName = u"/dev/ttyNoSuchPort"_s;
        QVERIFY(!openPort());
        // The wait is measured on a clock that the test supplies, so the full 3 seconds can be
        // checked as exactly 3000 ms.
        platform::ManualClock clock;
        platform::setClock(&clock);
        const qint64 start = clock.nowMs();
        quint8 b = 0;
        const bool read = readByte(3, b);
        const qint64 waited = clock.nowMs() - start;
        // Comes before the checks because a failed one returns from the test at once, which would
        // leave the global clock pointing at a destroyed local object.
        platform::setClock(nullptr);
        QVERIFY(!read);
        QCOMPARE(waited, qint64(3000));
    }

    void timeLimitInWholeSeconds()
    {
        setTimeLimit(2);
        const qint16 left = timeLeft();
        // Either value is right: a fraction of the first second may already have passed when the
        // time left is taken.
        QVERIFY(left == 1 || left == 2);
        setTimeLimit(0);
        QCOMPARE(timeLeft(), qint16(0));
    }

    void sendToScale()
    {
        if (!openPty())
            QSKIP("no pseudo-terminal port");
        testsupport::SimulatedScale scale(*m_pty);
        const QByteArray record = awkwardRecord(500);
        std::copy(record.begin(), record.end(), XferBuf.begin());
        QCOMPARE(sendCommand(serialLink(), CommandLetter::Item), qint16(49));
        QCOMPARE(sendBlocks(serialLink(), CommandLetter::Item, 500, XferBuf), qint16(49));
        // The second of the record's two blocks is turned down, and sendBlocks reports that as 48
        // instead of 49.
        scale.refuseBlock(1);
        QCOMPARE(sendBlocks(serialLink(), CommandLetter::Item, 500, XferBuf), qint16(48));
        scale.sendGarbageFirst();
        scale.paceAtLineRate();
        QCOMPARE(sendCommand(serialLink(), CommandLetter::End), qint16(49));
        const QList<QByteArray> frames = scale.framesReceived();
        // One command, two blocks, two blocks again and the closing command. A refused block isn't
        // sent a second time, and the garbage before the last answer causes no repeat either.
        QCOMPARE(frames.size(), 6);
        // The last byte is the exclusive or of those after 02: 31 ^ 49 ^ 03 = 7B, and for the
        // letter E 31 ^ 45 ^ 03 = 77.
        QCOMPARE(frames[0], QByteArray("\x02\x31\x49\x03\x7B"));
        QCOMPARE(frames[5], QByteArray("\x02\x31\x45\x03\x77"));
        QCOMPARE(scale.commandsReceived(), QByteArray("IE"));
        QCOMPARE(scale.recordsReceived(), (QList<QByteArray>{record, record}));
    }

    void scaleFaultsSeenOverTheLine()
    {
        if (!openPty())
            QSKIP("no pseudo-terminal port");
        testsupport::SimulatedScale scale(*m_pty);
        scale.answerWithWrongCheckByte();
        QCOMPARE(sendCommand(serialLink(), CommandLetter::Preset), qint16(0));
        // An answer with a bad check byte counts as none; the command goes out three times before
        // sendCommand gives up with 0.
        QCOMPARE(scale.framesReceived().size(), 3);
        // One real 3-second limit: block 0 unanswered.
        scale.staySilent();
        XferBuf.fill(0);
        QElapsedTimer t;
        t.start();
        QCOMPARE(sendBlocks(serialLink(), CommandLetter::Preset, 30, XferBuf), qint16(99));
        QVERIFY2(t.elapsed() >= 3000 && t.elapsed() < 4000, qPrintable(QString::number(t.elapsed())));
        // A late answer within the limit is still accepted, which also shows that the port stays
        // usable after a time-out.
        scale.answerSlowly(400);
        QCOMPARE(sendCommand(serialLink(), CommandLetter::Preset), qint16(49));
    }

    void receiveFromScale()
    {
        if (!openPty())
            QSKIP("no pseudo-terminal port");
        testsupport::SimulatedScale scale(*m_pty);
        const QList<QByteArray> records{awkwardRecord(274), awkwardRecord(7).replace('\x02', '\x41'),
                                        awkwardRecord(1024)};
        scale.paceAtLineRate();
        scale.playSend('F', records);
        // Starts with no letter; receiveFrame fills it in from the command frame, and the answers
        // to the records carry it back.
        ReceiveState st;
        qint16 length = 0;
        QCOMPARE(receiveFrame(serialLink(), st, length, XferBuf), FrameResult::Command);
        QCOMPARE(st.letter, CommandLetter::Format);
        for (const QByteArray &record : records) {
            QCOMPARE(receiveFrame(serialLink(), st, length, XferBuf), FrameResult::Record);
            QCOMPARE(length, qint16(record.size()));
            QCOMPARE(QByteArray(reinterpret_cast<const char *>(XferBuf.data()), length), record);
            // receiveFrame leaves the last block of a record unanswered, so that the caller can
            // accept or refuse the whole record.
            sendAnswer(serialLink(), AnswerStatus::Ack, st.letter);
        }
        QCOMPARE(receiveFrame(serialLink(), st, length, XferBuf), FrameResult::Command);
        QCOMPARE(st.letter, CommandLetter::End);
        // The scale must have finished before its answers are counted, or the last one might not
        // be in yet.
        QVERIFY(scale.waitUntilPlayed(5000));
        QVERIFY(scale.playSucceeded());
        // Command, 274 bytes in two blocks, 7 in one, 1024 in five, then End. Of these ten answers
        // the loop sends three and receiveFrame the other seven.
        QCOMPARE(scale.answersReceived().size(), 1 + 2 + 1 + 5 + 1);
    }

    void receiveTimeOutInsideFrame()
    {
        if (!openPty())
            QSKIP("no pseudo-terminal port");
        testsupport::SimulatedScale scale(*m_pty);
        scale.sendRaw(QByteArray("\x02\x31\x00", 3));
        ReceiveState st{CommandLetter::Item};
        qint16 length = 0;
        QElapsedTimer t;
        t.start();
        // Three bytes of a frame and then silence: the part already received must not turn into a
        // result.
        QCOMPARE(receiveFrame(serialLink(), st, length, XferBuf), FrameResult::TimeOut);
        QVERIFY2(t.elapsed() >= 3000 && t.elapsed() < 4000, qPrintable(QString::number(t.elapsed())));
    }
};

// Needs no display, as it runs on a QCoreApplication. The moc file is included below because the
// Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(SerialPortTest)
#include "SerialPortTest.moc"
