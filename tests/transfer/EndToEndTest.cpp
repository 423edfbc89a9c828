// Every kind sent from a database to the simulated scale on a pseudo-terminal and checked
// against golden records worked out by hand, then sent back by the scale into an empty
// database; and the scale's refusals, silence and bad check bytes.
#include "Fixture.h"
#include "Golden.h"
#include "PtyPair.h"
#include "ScaleScript.h"
#include "ScriptedBoxes.h"
#include "SimulatedScale.h"
#include "forms/WindowCount.h"
#include "link/SerialPort.h"
#include "store/Database.h"
#include "transfer/ReceiveWindow.h"
#include "transfer/SendFrame.h"
#include "transfer/SendWindow.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <sqlite3.h>
#include <thread>

using namespace Qt::StringLiterals;
using fixture::hex;
using fixture::Row;
using transfer::Kind;

namespace {

struct NoProgress final : transfer::SendProgress {
    void showTotal(int) override {}
    void showSent(int, float) override {}
};

Row itemRow(const Row &fields)
{
    Row r{{u"cItmn2"_s, u" "_s}, {u"cItmn3"_s, u" "_s}, {u"cItmn4"_s, u" "_s}};
    for (auto it = fields.begin(); it != fields.end(); ++it)
        r[it.key()] = it.value();
    return r;
}

const QList<Row> kItems = {
    itemRow({{u"cPluno"_s, u"   123"_s}, {u"cJunfg"_s, u"0"_s}, {u"cJupri"_s, u"  1500"_s}, {u"cJugkg"_s, u"    0"_s},
             {u"cJunsu"_s, u" 0"_s}, {u"cTarew"_s, u"  10"_s}, {u"cYuhfl"_s, u"1"_s}, {u"cYuhsu"_s, u"  3"_s},
             {u"cItmco"_s, u"    4567"_s}, {u"cKang2"_s, u" 2"_s}, {u"cItmn1"_s, u"APPLE"_s}, {u"cJunb1"_s, u"2"_s}}),
    itemRow({{u"cPluno"_s, u"  4567"_s}, {u"cJunfg"_s, u"1"_s}, {u"cJupri"_s, u"  9800"_s}, {u"cJugkg"_s, u"  500"_s},
             {u"cJunsu"_s, u" 2"_s}, {u"cTarew"_s, u"   5"_s}, {u"cYuhfl"_s, u"3"_s}, {u"cYuhsu"_s, u"120"_s},
             {u"cItmco"_s, u"12345678"_s}, {u"cKang2"_s, u" 7"_s}, {u"cItmn1"_s, u"사과"_s}, {u"cJunb1"_s, u"0"_s},
             {u"cItmn2"_s, u"할인"_s}, {u"cJunb2"_s, u"1"_s}, {u"cItmn3"_s, u"ABC"_s}, {u"cJunb3"_s, u"2"_s},
             {u"cItmn4"_s, u"점"_s}, {u"cJunb4"_s, u"0"_s}}),
};
const QList<Row> kMessages = {{{u"cMesno"_s, u" 7"_s}, {u"cMesg1"_s, u"SALE"_s}, {u"cJunb1"_s, u"1"_s}},
                              {{u"cMesno"_s, u"12"_s}, {u"cMesg1"_s, u"할인"_s}, {u"cJunb1"_s, u"0"_s}}};
const QList<Row> kShop = {{{u"cShopn"_s, u"점"_s}, {u"cAddrn"_s, u"주소"_s}}};

QList<Row> presets()
{
    QList<Row> r;
    for (int k = 1; k <= 40; ++k) {
        const QString plu = k == 1 ? u"   123"_s : k == 2 ? u"  4567"_s : u"     0"_s;
        const QString name = k == 1 ? u"APPLE"_s : k == 2 ? u"사과"_s : u" "_s;
        r.append({{u"cPreno"_s, QString::number(k).rightJustified(2, u'0')}, {u"cPretp"_s, u"01"_s},
                  {u"cPredt"_s, plu}, {u"cPreit"_s, name}});
    }
    return r;
}

struct KindCase {
    Kind kind;
    char letter;
    QList<Row> rows;
    QList<QByteArray> records; // golden, in the order sent
};

QList<KindCase> cases()
{
    // Format 11 as the default format 10 with its number: the record's first byte, in BCD.
    Row format11 = fixture::defaultFormat();
    format11[u"cFmtno"_s] = u"11"_s;
    QByteArray format11Record = hex(golden::kDefaultFormatRecord);
    format11Record[0] = char(0x11);
    QList<QByteArray> presetRecords;
    for (int k = 40; k >= 3; --k)
        presetRecords.append(QByteArray(1, char(k)) + hex("01 00 00 00"));
    presetRecords.append(hex("02 01 00 45 67"));
    presetRecords.append(hex("01 01 00 01 23"));
    return {
        {Kind::Item, 'I', kItems,
         {hex(golden::kAppleRecord),
          hex("00 45 67 01 00 98 00 00 05 00 02 00 05 03 01 20 12 34 56 78 07 00*5 00 15 "
              "0D 0F BB E7 B0 FA 0D 06 C7 D2 C0 CE 0D 05 41 42 43 0D 0F C1 A1")}},
        {Kind::Kanggo, 'M', kMessages,
         {hex("07 00 00 06 0D 06 53 41 4C 45"), hex("12 00 00 06 0D 0F C7 D2 C0 CE")}},
        {Kind::Jumju, 'S', kShop, {hex("00 01 00 04 0D 06 C1 A1 00*96 00 06 0D 06 C1 D6 BC D2 00*92")}},
        {Kind::Preset, 'P', presets(), presetRecords},
        // Two records of five blocks each: the second is built while the first one's blocks
        // are still going out.
        {Kind::Format, 'F', {fixture::defaultFormat(), format11}, {hex(golden::kDefaultFormatRecord), format11Record}},
        {Kind::Config, 'C', {fixture::defaultSwitches()}, {hex(golden::kDefaultSwitchRecord)}},
    };
}

// Rows in a fixed order (the scale sends preset keys 40 down to 1).
QList<Row> sorted(QList<Row> rows)
{
    const auto key = [](const Row &r) { return QStringList(r.values()).join(u'|'); };
    std::sort(rows.begin(), rows.end(), [&](const Row &a, const Row &b) { return key(a) < key(b); });
    return rows;
}

} // namespace

class EndToEndTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_pty = std::make_unique<testsupport::PtyPair>();
        if (!m_pty->ok())
            QSKIP(qPrintable(m_pty->error()));
        scalelink::PortName = m_pty->slavePath();
        scalelink::openPort();
        QVERIFY(scalelink::PortIsOpen);
    }
    void cleanup()
    {
        scalelink::shutDownPort();
        m_pty.reset();
    }

    void sendAndReceiveBack();
    void scaleFaults_data();
    void scaleFaults();
    void sendWindowOnScreen();
    void farEndGone_data();
    void farEndGone();
    void killedMidReceive();

private:
    std::unique_ptr<testsupport::PtyPair> m_pty;
};

void EndToEndTest::sendAndReceiveBack()
{
    const QList<KindCase> all = cases();
    QMap<QString, QList<Row>> sent;
    {
        fixture::OpenDatabase db;
        for (const KindCase &c : all)
            for (const Row &r : c.rows)
                db.add(fixture::tableOf(c.kind), r);
        testsupport::SimulatedScale scale(*m_pty);
        testsupport::ScriptedBoxes boxes;
        NoProgress progress;
        for (const KindCase &c : all) {
            scale.clearLog();
            transfer::runSend(c.kind, progress);
            const QByteArray wire = fixture::kindOnTheWire(quint8(c.letter), c.records) + fixture::commandFrame('E');
            QCOMPARE(scale.received().toHex(' '), wire.toHex(' '));
        }
        QCOMPARE(boxes.texts(), QStringList(6, u"자료를 모두 전송하였습니다.\r\n"_s));
        for (const KindCase &c : all)
            sent[fixture::tableOf(c.kind)] = db.rows(fixture::tableOf(c.kind));
    }

    fixture::OpenDatabase empty;
    testsupport::SimulatedScale scale(*m_pty);
    testsupport::ScriptedBoxes boxes;
    for (qsizetype i = 0; i < all.size(); ++i)
        scale.playSend(all[i].letter, all[i].records, i + 1 == all.size());
    transfer::ReceiveWindow window;
    window.run();
    QVERIFY(scale.waitUntilPlayed(5000));
    QVERIFY(scale.playSucceeded());
    QCOMPARE(boxes.texts(), QStringList{u"자료를 모두 수신 저장하였습니다."_s});
    for (const KindCase &c : all)
        QCOMPARE(sorted(empty.rows(fixture::tableOf(c.kind))), sorted(sent[fixture::tableOf(c.kind)]));
}

void EndToEndTest::scaleFaults_data()
{
    QTest::addColumn<QString>("behaviour");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("title");
    QTest::newRow("refused record") << u"refuse"_s
                                    << u"호출번호 :  123의 전송에 실패하였습니다.\r\n저울에서 에러가 남(NAK)"_s
                                    << u"베르딘 전자저울"_s;
    QTest::newRow("bad check bytes") << u"wrongcheck"_s << u"데이터 전송에 실패하였습니다."_s << u"베르딘 전자저울"_s;
    QTest::newRow("silence, three attempts of 3 s") << u"silent"_s << u"데이터 전송에 실패하였습니다."_s
                                                     << u"베르딘 전자저울"_s;
}

void EndToEndTest::scaleFaults()
{
    QFETCH(QString, behaviour);
    QFETCH(QString, box);
    QFETCH(QString, title);
    fixture::OpenDatabase db;
    for (const Row &r : kItems)
        db.add(u"Item"_s, r);
    testsupport::SimulatedScale scale(*m_pty);
    if (behaviour == u"refuse")
        scale.refuseBlock(0);
    else if (behaviour == u"wrongcheck")
        scale.answerWithWrongCheckByte();
    else
        scale.staySilent();
    testsupport::ScriptedBoxes boxes;
    NoProgress progress;
    QElapsedTimer timer;
    timer.start();
    transfer::runSend(Kind::Item, progress);
    QCOMPARE(boxes.texts(), QStringList{box});
    QCOMPARE(boxes.shown().front().title, title);
    QVERIFY(!scale.received().endsWith(fixture::commandFrame('E'))); // no "E" after a failure
    // Each of the three 3-second limits is counted in whole milliseconds of the clock, so each
    // may end up to 1 ms short of 3 s of real time.
    if (behaviour == u"silent")
        QVERIFY2(timer.elapsed() >= 9000 - 3, qPrintable(QString::number(timer.elapsed())));
}

// What reaches the screen of an X server while a send runs (its ctest entry runs it under
// xvfb-run): two grabs of the status window's pixels at least 300 ms apart differ in the bar
// and in the count sent.
void EndToEndTest::sendWindowOnScreen()
{
    if (QGuiApplication::platformName() != u"xcb"_s)
        QSKIP("needs an X server: its ctest entry runs it under xvfb-run");
    fixture::OpenDatabase db;
    const int count = 300;
    for (int plu = 1; plu <= count; ++plu)
        db.add(u"Item"_s, {{u"cPluno"_s, QString::number(plu).rightJustified(6)}, {u"cItmn1"_s, u"ITEM"_s}});
    testsupport::SimulatedScale scale(*m_pty);
    scale.paceAtLineRate(true); // about 12 ms an item: the send takes some 4 s
    testsupport::ScriptedBoxes boxes;
    transfer::SendKind = Kind::Item;
    forms::OpenWindowCount = 1;
    transfer::SendQuestion dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    struct Grab {
        QImage pixels;
        QString sent;
        qint64 atMs;
    };
    QList<Grab> grabs;
    QRect bar;
    QRect sent;
    QElapsedTimer clock;
    clock.start();
    // Timers run only where the send lets the window system's events through.
    QTimer grabber;
    grabber.setInterval(400);
    connect(&grabber, &QTimer::timeout, this, [&] {
        transfer::SendWindow *w = dialog.statusWindow();
        if (!w || grabs.size() == 2)
            return;
        bar = w->findChild<QProgressBar *>(u"ProgressBar1"_s)->geometry();
        sent = w->findChild<QLabel *>(u"Label6"_s)->geometry();
        const QPoint at = w->mapToGlobal(QPoint());
        const QImage pixels = w->screen()->grabWindow(0, at.x(), at.y(), w->width(), w->height()).toImage();
        grabs.append({pixels, w->sentText(), clock.elapsed()});
    });
    grabber.start();
    dialog.findChild<QPushButton *>(u"cmdSend"_s)->click();
    grabber.stop();

    QCOMPARE(boxes.texts(), QStringList{u"자료를 모두 전송하였습니다.\r\n"_s});
    QCOMPARE(scale.recordsReceived().size(), count);
    QCOMPARE(grabs.size(), 2);
    QVERIFY(grabs[1].atMs - grabs[0].atMs >= 300);
    QVERIFY2(grabs[0].sent != grabs[1].sent, qPrintable(grabs[0].sent));
    QVERIFY2(grabs[0].pixels.copy(bar) != grabs[1].pixels.copy(bar), "the bar's pixels did not change");
    QVERIFY2(grabs[0].pixels.copy(sent) != grabs[1].pixels.copy(sent), "the count's pixels did not change");
    // The second grab shows more of the bar filled: its pixels differ from the empty groove's
    // further to the right.
    const auto filled = [&](const QImage &img) {
        const QImage row = img.copy(bar);
        const QRgb empty = row.pixel(row.width() - 3, row.height() / 2);
        int n = 0;
        for (int x = 0; x < row.width(); ++x)
            n += row.pixel(x, row.height() / 2) != empty;
        return n;
    };
    QVERIFY2(filled(grabs[1].pixels) > filled(grabs[0].pixels),
             qPrintable(u"%1 then %2 pixels filled"_s.arg(filled(grabs[0].pixels)).arg(filled(grabs[1].pixels))));
}

void EndToEndTest::farEndGone_data()
{
    QTest::addColumn<bool>("receive");
    QTest::addColumn<QString>("box");
    QTest::newRow("during a receive") << true << u"데이터 있는지 없는지 모름, 에러"_s;
    QTest::newRow("during a send's wait for an answer") << false << u"데이터 전송에 실패하였습니다."_s;
}

void EndToEndTest::farEndGone()
{
    // The scale's end of the line closed 300 ms in: the receive or send ends within a second
    // with its box for a missing answer.
    QFETCH(bool, receive);
    QFETCH(QString, box);
    fixture::OpenDatabase db;
    for (const Row &r : kItems)
        db.add(u"Item"_s, r);
    testsupport::ScriptedBoxes boxes;
    std::thread closer([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        m_pty->closeMaster();
    });
    QElapsedTimer timer;
    timer.start();
    if (receive) {
        transfer::ReceiveWindow window;
        window.run();
    } else {
        NoProgress progress;
        transfer::runSend(Kind::Item, progress);
    }
    const qint64 elapsed = timer.elapsed();
    closer.join();
    QCOMPARE(boxes.texts(), QStringList{box});
    QVERIFY2(elapsed < 1300, qPrintable(QString::number(elapsed)));
}

void EndToEndTest::killedMidReceive()
{
    // A receive killed in mid-stream: every record the scale saw accepted is in the file.
    testsupport::TempDatabase file;
    file.close();
    scalelink::shutDownPort(); // the receiving process opens the port itself
    QProcess child;
    child.start(QStringLiteral(RECEIVE_CHILD), {m_pty->slavePath(), file.path()});
    QVERIFY(child.waitForReadyRead(10'000));
    QCOMPARE(child.readLine().trimmed(), QByteArray("ready"));

    QList<QByteArray> records;
    for (int plu = 1; plu <= 5000; ++plu) {
        QByteArray r = QByteArray::fromHex(QByteArray::number(plu).rightJustified(6, '0'));
        r += QByteArray(24, '\0') + char(6) + hex("0D 06") + "ITEM";
        records.append(r);
    }
    testsupport::SimulatedScale scale(*m_pty);
    scale.playSend('I', records);
    QElapsedTimer timer;
    timer.start();
    while (scale.answersReceived().size() < 400 && timer.elapsed() < 30'000)
        QTest::qWait(5);
    QVERIFY(scale.answersReceived().size() >= 400);
    ::kill(pid_t(child.processId()), SIGKILL);
    QVERIFY(child.waitForFinished(5000));
    QVERIFY(scale.waitUntilPlayed(10'000));
    QVERIFY(!scale.playSucceeded());

    // The first answer is the command frame's; then one per record, in order from PLU 1.
    const QList<QByteArray> answers = scale.answersReceived();
    int accepted = 0;
    for (qsizetype i = 1; i < answers.size() && quint8(answers[i][2]) == 0x31; ++i)
        ++accepted;
    QVERIFY(accepted >= 399);
    QCOMPARE(qsizetype(accepted), answers.size() - 1); // nothing was refused

    // The receive took its commits through a write-ahead log; the program's next open takes
    // them in and leaves one file.
    QVERIFY(QFileInfo(file.path() + u"-wal"_s).size() > 0);
    QSet<int> stored;
    {
        auto db = store::Database::open(file.path());
        QVERIFY(!QFile::exists(file.path() + u"-wal"_s));
        sqlite3_stmt *st = nullptr;
        QCOMPARE(sqlite3_prepare_v2(db->handle(), "SELECT cPluno FROM Item", -1, &st, nullptr), SQLITE_OK);
        while (sqlite3_step(st) == SQLITE_ROW)
            stored.insert(QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(st, 0))).trimmed().toInt());
        sqlite3_finalize(st);
    }
    QVERIFY(!QFile::exists(file.path() + u"-wal"_s));
    QVERIFY(!QFile::exists(file.path() + u"-shm"_s));
    QFile header(file.path());
    QVERIFY(header.open(QIODevice::ReadOnly));
    QCOMPARE(header.read(20).mid(18), QByteArray("\x01\x01", 2)); // the rollback journal's file again
    for (int plu = 1; plu <= accepted; ++plu)
        QVERIFY2(stored.contains(plu), qPrintable(QString::number(plu)));
    QVERIFY(stored.size() <= accepted + 1); // at most the record being answered when killed
}

QTEST_MAIN(EndToEndTest)
#include "EndToEndTest.moc"
