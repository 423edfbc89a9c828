// The receive loop over a scripted line: what the scale sends, what is stored, the kind shown
// and every end of a receive.
#include "Fixture.h"
#include "ScaleScript.h"
#include "ScriptedBoxes.h"
#include "forms/MainWindowSink.h"
#include "forms/WindowCount.h"
#include "link/SerialPort.h"
#include "transfer/ReceiveWindow.h"

#include "transfer/Receive.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <sqlite3.h>

using namespace Qt::StringLiterals;
using fixture::hex;
using fixture::kindOnTheWire;
using fixture::Row;

namespace {

QByteArray itemRecord(const char *pluBcd, const char *name)
{
    const QByteArray text(name);
    QByteArray r = hex(pluBcd) + hex("00*23") + char(0) + char(text.size() + 2) + hex("0D 06") + text;
    return r;
}

const QByteArray kEnd = fixture::commandFrame('E');
const QString kDone = u"자료를 모두 수신 저장하였습니다."_s;
const QString kBad = u"데이터 이상"_s;
const QString kTimeOut = u"데이터 있는지 없는지 모름, 에러"_s;
const QString kCancelled = u"수신이 취소되었습니다."_s;

// What an end other than the normal one adds when records were lost.
QString lostLine(int n)
{
    return u"\r\n수신한 자료 중 %1건을 저장하지 못했습니다."_s.arg(n);
}

// An item whose name length points past the buffer: it does not decode (9).
QByteArray overflowing(const char *pluBcd)
{
    return itemRecord(pluBcd, "A").replace(26, 2, hex("80 00"));
}

QByteArray ack(char letter)
{
    return fixture::answerFrame(0x31, quint8(letter));
}

QByteArray nak(char letter)
{
    return fixture::answerFrame(0x30, quint8(letter));
}

// A data block with its check byte inverted.
QByteArray damaged(QByteArray block)
{
    block.back() = char(~quint8(block.back()));
    return block;
}

// A second connection to the open file: it sees only what is committed, as another program
// would, and can change the file behind the program's back.
class SecondConnection {
public:
    SecondConnection() { sqlite3_open_v2(QFile::encodeName(store::DbPath).constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr); }
    ~SecondConnection() { close(); }
    void close()
    {
        sqlite3_close(m_db);
        m_db = nullptr;
    }
    int items()
    {
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(m_db, "SELECT count(*) FROM Item", -1, &st, nullptr);
        const int n = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : -1;
        sqlite3_finalize(st);
        return n;
    }
    bool exec(const char *sql) { return sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

private:
    sqlite3 *m_db = nullptr;
};

// The file as a closed database should stand: no log or shared-memory file beside it, and
// its header naming the rollback journal.
bool oneFile(const QString &path)
{
    QFile f(path);
    return !QFile::exists(path + u"-wal"_s) && !QFile::exists(path + u"-shm"_s) && f.open(QIODevice::ReadOnly)
        && f.read(20).mid(18) == QByteArray("\x01\x01", 2);
}

QString names(const QList<Row> &rows, const QString &field)
{
    QStringList out;
    for (const Row &r : rows)
        out.append(r.value(field));
    return out.join(u',');
}

} // namespace

class ReceiveTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void ends_data();
    void ends();
    void answers_data();
    void answers();
    void cancelWithin100ms_data();
    void cancelWithin100ms();
    void refusedThenEnds_data();
    void refusedThenEnds();
    void storedAtLaterTry();
    void paintedOnAClock();
    void everyKind();
    void cancel();
    void missingTable();
    void noPort();
};

void ReceiveTest::ends_data()
{
    QTest::addColumn<QByteArray>("wire");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("items"); // cItmn1 of the Item rows, in order

    const QByteArray apple = itemRecord("00 01 23", "APPLE");
    QTest::newRow("only the end") << kEnd << QStringList{kDone} << u"통신 END 데이터 수신중"_s << QString();
    QTest::newRow("a record before any command") << fixture::dataBlocks(apple).front() + kEnd
                                                 << QStringList{kBad + lostLine(1)} << QString() << QString();
    QTest::newRow("the same key twice rewrites")
        << kindOnTheWire('I', {apple, itemRecord("00 01 23", "PEAR"), itemRecord("00 00 05", "FIG")}) + kEnd
        << QStringList{kDone} << u"통신 END 데이터 수신중"_s << u"PEAR,FIG"_s;
    QTest::newRow("framing fault after a record keeps it") << kindOnTheWire('I', {apple}) + hex("55") << QStringList{kBad}
                                                           << u"단품 데이터 수신중"_s << u"APPLE"_s;
    QTest::newRow("block without ETX") << kindOnTheWire('I') + hex("02 31 00 02 41 42 04 00") << QStringList{kBad}
                                       << u"단품 데이터 수신중"_s << QString();
    QTest::newRow("silence inside a frame") << kindOnTheWire('M') + hex("02 31") << QStringList{kTimeOut}
                                            << u"광고문 2 데이터 수신중"_s << QString();
    QTest::newRow("two commands in a row: the second counts")
        << kindOnTheWire('I') + kindOnTheWire('M', {hex("07 00 00 03 0D 06 41")}) + hex("02 31") << QStringList{kTimeOut}
        << u"광고문 2 데이터 수신중"_s << QString();
}

void ReceiveTest::ends()
{
    QFETCH(QByteArray, wire);
    QFETCH(QStringList, boxes);
    QFETCH(QString, label);
    QFETCH(QString, items);

    fixture::OpenDatabase db;
    fixture::ScaleScript script;
    script.line().feed(wire);
    testsupport::ScriptedBoxes shown;
    forms::OpenWindowCount = 1; // the menu counted the window in; its close counts it out
    transfer::ReceiveWindow window;
    window.run();
    QCOMPARE(shown.texts(), boxes);
    QCOMPARE(shown.shown().back().title, u"movan"_s);
    QCOMPARE(window.kindText(), label);
    QCOMPARE(names(db.rows(u"Item"_s), u"cItmn1"_s), items);
    QVERIFY(!window.isVisible());
    QCOMPARE(forms::OpenWindowCount, qint16(0));
    QCOMPARE(forms::mainWindow().panelText(1), u"준비 "_s);
    QVERIFY(oneFile(store::DbPath));
}

void ReceiveTest::answers_data()
{
    QTest::addColumn<QByteArray>("wire");
    QTest::addColumn<bool>("refuseWrites");
    // Each answer the program wrote, with the items in the file (to another connection) as it
    // was written: "31@1" is an acceptance while one item was stored.
    QTest::addColumn<QString>("answers");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QString>("title"); // of the last box
    QTest::addColumn<QString>("items");

    const QByteArray apple = itemRecord("00 01 23", "APPLE");
    const QByteArray overflow = overflowing("00 01 24");
    const QByteArray beyond = itemRecord("00 01 25", "B").replace(26, 2, hex("0F A0"));
    // 276 bytes: block 1 of 250 and block 0 of 26, which alone would read as an item of its own.
    const QByteArray longItem = itemRecord("00 04 56", QByteArray(246, '4').constData());
    const QList<QByteArray> longBlocks = fixture::dataBlocks(longItem);
    const QString item = u"베르딘 전자저울(BackUp_Item)"_s;

    QTest::newRow("stored, then answered") << kindOnTheWire('I', {apple}) + kEnd << false << u"31@0 31@1 31@1"_s
                                           << QStringList{kDone} << u"movan"_s << u"APPLE"_s;
    QTest::newRow("the file refuses: 30, one box, nothing after it answered")
        << kindOnTheWire('I', {apple, itemRecord("00 00 05", "FIG")}) + kEnd << true << u"31@0 30@0"_s
        << QStringList{u"디스크 또는 네트워크 오류(3043) 에러입니다."_s + lostLine(1)} << item << QString();
    QTest::newRow("records that do not decode: 30, counted, no box until the end")
        << kindOnTheWire('I', {overflow, apple, beyond}) + kEnd << false << u"31@0 30@0 31@1 30@1 31@1"_s
        << QStringList{u"수신한 자료 중 2건을 저장하지 못했습니다.\r\n첨자 범위 초과(9) 에러입니다."_s} << item
        << u"APPLE"_s;
    QTest::newRow("damaged first block not sent again")
        << kindOnTheWire('I') + damaged(longBlocks[0]) + longBlocks[1] + kEnd << false << u"31@0 30@0 30@0"_s
        << QStringList{kBad + lostLine(1)} << u"movan"_s << QString();
    QTest::newRow("damaged first block sent again")
        << kindOnTheWire('I') + damaged(longBlocks[0]) + longBlocks[0] + longBlocks[1] + kEnd << false
        << u"31@0 30@0 31@0 31@1 31@1"_s << QStringList{kDone} << u"movan"_s << QString(104, u'4'); // the field keeps 104
    QTest::newRow("the end command in mid-record")
        << kindOnTheWire('I') + longBlocks[0] + kEnd << false << u"31@0 31@0 31@0"_s << QStringList{kBad}
        << u"movan"_s << QString();
    // Its 31 lost on the line, the scale sends block 0 again: the record is in the file already,
    // so the same bytes are answered 31 again and never stored as a record of their own.
    QTest::newRow("an accepted block 0 sent again")
        << kindOnTheWire('I', {longItem}) + longBlocks[1] + kEnd << false << u"31@0 31@0 31@1 31@1 31@1"_s
        << QStringList{kDone} << u"movan"_s << QString(104, u'4');
    QTest::newRow("a command in mid-record")
        << kindOnTheWire('I') + longBlocks[0] + fixture::commandFrame('M') + longBlocks[1] + kEnd << false
        << u"31@0 31@0 31@0 30@0"_s << QStringList{kBad + lostLine(1)} << u"movan"_s << QString();

    // A scale sends a refused block 0 again: the same bytes re-form the whole record, which
    // fails again; its last block alone (a complete item "BOGUS") is never stored.
    const QByteArray bogus = itemRecord("44 44 44", "BOGUS");
    QByteArray refusedLong = overflowing("00 04 56");
    refusedLong = refusedLong.leftJustified(250, '\0') + bogus;
    const QList<QByteArray> refusedBlocks = fixture::dataBlocks(refusedLong);
    // (Its length field, read against the zeros that follow, overflows: 6.)
    const QString overflowed = u"오버플로(6) 에러입니다."_s;
    const QStringList lostOne{u"수신한 자료 중 1건을 저장하지 못했습니다.\r\n"_s + overflowed};
    QTest::newRow("a refused block 0 sent again")
        << kindOnTheWire('I', {refusedLong}) + refusedBlocks[1] + kEnd << false << u"31@0 31@0 30@0 30@0 31@0"_s
        << lostOne << item << QString();
    QTest::newRow("a refused block 0 sent again three times")
        << kindOnTheWire('I', {refusedLong}) + refusedBlocks[1].repeated(3) + kEnd << false
        << u"31@0 31@0 30@0 30@0 30@0 30@0 31@0"_s << lostOne << item << QString();
    QTest::newRow("a block 0 of other bytes after a refusal is a record of its own")
        << kindOnTheWire('I', {refusedLong}) + fixture::dataBlocks(apple).front() + kEnd << false
        << u"31@0 31@0 30@0 31@1 31@1"_s << lostOne << item << u"APPLE"_s;
    QTest::newRow("a block above 0 after a refusal drops it")
        << kindOnTheWire('I', {refusedLong}) + refusedBlocks[0] + refusedBlocks[1] + refusedBlocks[1] + kEnd << false
        << u"31@0 31@0 30@0 31@0 30@0 30@0 31@0"_s
        << QStringList{u"수신한 자료 중 2건을 저장하지 못했습니다.\r\n"_s + overflowed} << item << QString();
}

void ReceiveTest::answers()
{
    QFETCH(QByteArray, wire);
    QFETCH(bool, refuseWrites);
    QFETCH(QString, answers);
    QFETCH(QStringList, boxes);
    QFETCH(QString, title);
    QFETCH(QString, items);

    fixture::OpenDatabase db;
    SecondConnection other;
    if (refuseWrites)
        QVERIFY(other.exec("CREATE TRIGGER refuse BEFORE INSERT ON Item BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    fixture::ScaleScript script;
    QStringList seen;
    bool logged = true;
    script.line().setResponder([&](QByteArrayView frame) {
        seen.append(u"%1@%2"_s.arg(quint8(frame[2]), 0, 16).arg(other.items()));
        logged = logged && QFile::exists(store::DbPath + u"-wal"_s);
        return QByteArray();
    });
    script.line().feed(wire);
    testsupport::ScriptedBoxes shown;
    forms::OpenWindowCount = 1;
    transfer::ReceiveWindow window;
    window.run();
    QCOMPARE(seen.join(u' '), answers);
    QCOMPARE(shown.texts(), boxes);
    QCOMPARE(shown.shown().back().title, title);
    QCOMPARE(names(db.rows(u"Item"_s), u"cItmn1"_s), items);
    QVERIFY(!window.isVisible());
    QCOMPARE(forms::OpenWindowCount, qint16(0));
    QCOMPARE(forms::mainWindow().panelText(1), u"준비 "_s);
    // Every answer went out with the commits in the write-ahead log; the other connection
    // holds it until it lets go, and the close then leaves one file.
    QVERIFY(logged);
    other.close();
    store::closeDb();
    QVERIFY(oneFile(store::DbPath));
}

void ReceiveTest::cancelWithin100ms_data()
{
    // What comes at once, then what follows with gapMs between bytes; the click is 4 s in.
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("gapMs");
    QTest::addColumn<int>("stored");

    QTest::newRow("a stream of damaged blocks")
        << kindOnTheWire('I') << damaged(fixture::dataBlocks(hex("AA")).front()).repeated(2000) << 1 << 0;
    QList<QByteArray> many;
    for (int i = 1; i <= 3000; ++i)
        many.append(itemRecord(QByteArray::number(i + 100000).right(6).insert(4, ' ').insert(2, ' ').constData(),
                               "ITEM"));
    QTest::newRow("a normal long receive") << QByteArray() << kindOnTheWire('I', many) + kEnd << 1 << -1;
    QTest::newRow("a byte every 2.5 s") << kindOnTheWire('I') << fixture::dataBlocks(itemRecord("00 01 23", "APPLE")).front()
                                         << 2500 << 0;
}

void ReceiveTest::cancelWithin100ms()
{
    QFETCH(QByteArray, head);
    QFETCH(QByteArray, body);
    QFETCH(int, gapMs);
    QFETCH(int, stored);

    fixture::OpenDatabase db;
    fixture::ScaleScript script;
    script.line().feed(head);
    script.line().feed(body, 0, gapMs);
    transfer::ReceiveTables tables;
    tables.open(*store::OpenDb);
    platform::Clock &clock = platform::clock();
    const qint64 click = clock.nowMs() + 4000;
    qint64 lastAsked = clock.nowMs();
    qint64 longestGap = 0;
    const transfer::ReceiveOutcome out = transfer::receiveLoop(
        tables,
        [&] {
            longestGap = std::max(longestGap, clock.nowMs() - lastAsked);
            lastAsked = clock.nowMs();
            return clock.nowMs() >= click;
        },
        [](bool, const transfer::KindInfo *) {});
    const QByteArray written = script.line().written();
    tables.close();
    QCOMPARE(out.end, transfer::ReceiveEnd::Cancelled);
    QVERIFY2(clock.nowMs() - click <= 100, qPrintable(QString::number(clock.nowMs() - click)));
    QVERIFY2(longestGap <= 50, qPrintable(QString::number(longestGap)));
    const int rows = int(db.rows(u"Item"_s).size());
    if (stored >= 0) {
        QCOMPARE(rows, stored);
    } else {
        // Every record stored was answered 31, and no other.
        QVERIFY(rows > 10);
        QCOMPARE(written.count(ack('I')), 1 + rows);
    }
    QCOMPARE(written.count(ack('I')) + written.count(nak('I')), written.size() / 6);
}

void ReceiveTest::refusedThenEnds_data()
{
    // After one record that does not decode, the receive ends another way than by "E".
    QTest::addColumn<QByteArray>("tail");
    QTest::addColumn<QString>("action"); // "hangup": the far end closes; "cancel": 취소
    QTest::addColumn<QString>("box");

    const QList<QByteArray> longBlocks = fixture::dataBlocks(itemRecord("00 04 56", QByteArray(246, '4').constData()));
    QTest::newRow("time-out") << hex("02 31") << QString() << kTimeOut + lostLine(1);
    QTest::newRow("the far end closes") << QByteArray() << u"hangup"_s << kTimeOut + lostLine(1);
    QTest::newRow("cancel") << QByteArray() << u"cancel"_s << kCancelled + lostLine(1);
    QTest::newRow("bad data") << hex("55") << QString() << kBad + lostLine(1);
    QTest::newRow("bad data refusing an incomplete record, which counts")
        << damaged(longBlocks[0]) + longBlocks[1] << QString() << kBad + lostLine(2);
}

void ReceiveTest::refusedThenEnds()
{
    QFETCH(QByteArray, tail);
    QFETCH(QString, action);
    QFETCH(QString, box);

    fixture::OpenDatabase db;
    fixture::ScaleScript script;
    script.line().feed(kindOnTheWire('I', {overflowing("00 01 24")}) + tail);
    if (action == u"hangup"_s)
        script.line().hangUp();
    testsupport::ScriptedBoxes shown;
    transfer::ReceiveWindow window;
    QTimer poll;
    if (action == u"cancel"_s) {
        poll.setInterval(0);
        QObject::connect(&poll, &QTimer::timeout, &window, [&] {
            if (script.line().written() == ack('I') + nak('I'))
                window.findChild<QPushButton *>(u"cmdCancel"_s)->click();
        });
        poll.start();
    }
    window.run();
    QCOMPARE(shown.texts(), QStringList{box});
    QCOMPARE(shown.shown().back().title, u"movan"_s);
    QVERIFY(db.rows(u"Item"_s).isEmpty());
}

void ReceiveTest::storedAtLaterTry()
{
    // A record refused at its first try and stored at its second is not lost: the file
    // refuses it (a unique name another program added) until the first 30 has gone out.
    fixture::OpenDatabase db;
    db.add(u"Item"_s, {{u"cPluno"_s, u"   999"_s}, {u"cItmn1"_s, u"APPLE"_s}});
    SecondConnection other;
    QVERIFY(other.exec("CREATE UNIQUE INDEX oneName ON Item (cItmn1)"));
    fixture::ScaleScript script;
    QStringList seen;
    script.line().setResponder([&](QByteArrayView frame) {
        seen.append(u"%1@%2"_s.arg(quint8(frame[2]), 0, 16).arg(other.items()));
        if (quint8(frame[2]) == 0x30)
            other.exec("DROP INDEX oneName");
        return QByteArray();
    });
    const QByteArray apple = itemRecord("00 01 23", "APPLE");
    script.line().feed(kindOnTheWire('I', {apple}) + fixture::dataBlocks(apple).front() + kEnd);
    testsupport::ScriptedBoxes shown;
    transfer::ReceiveWindow window;
    window.run();
    QCOMPARE(seen.join(u' '), u"31@1 30@1 31@2 31@2"_s);
    QCOMPARE(shown.texts(), QStringList{kDone});
    QCOMPARE(names(db.rows(u"Item"_s), u"cItmn1"_s), u"APPLE,APPLE"_s);
}

void ReceiveTest::paintedOnAClock()
{
    // Painted before the first wait and then on the clock, at least every 100 ms while bytes
    // trickle in or the line is silent, not after every frame: 200 records arriving at one
    // moment get no paint of their own.
    struct PaintTimes : QObject {
        QList<qint64> at;
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::Paint)
                at.append(platform::clock().nowMs());
            return false;
        }
    } paints;
    fixture::OpenDatabase db;
    fixture::ScaleScript script;
    const QByteArray apple = itemRecord("00 01 23", "APPLE");
    const qint64 start = platform::clock().nowMs();
    script.line().feed(kindOnTheWire('I', QList<QByteArray>(200, apple)));
    script.line().feed(fixture::dataBlocks(itemRecord("00 01 24", "PEAR")).front(), 0, 30);
    script.line().feed(kEnd, 700);
    testsupport::ScriptedBoxes shown;
    transfer::ReceiveWindow window;
    window.findChild<QLabel *>(u"Label6"_s)->installEventFilter(&paints);
    window.run();
    QCOMPARE(shown.texts(), QStringList{kDone});
    QVERIFY(!paints.at.isEmpty());
    QVERIFY2(paints.at.count(start) <= 2, qPrintable(QString::number(paints.at.count(start))));
    qint64 longest = 0;
    for (qsizetype i = 1; i < paints.at.size(); ++i)
        longest = std::max(longest, paints.at[i] - paints.at[i - 1]);
    const qint64 end = platform::clock().nowMs();
    QVERIFY2(end - start > 1500, qPrintable(QString::number(end - start)));
    QVERIFY2(longest <= transfer::ReceiveWindow::PaintEveryMs, qPrintable(QString::number(longest)));
    QVERIFY2(end - paints.at.back() <= transfer::ReceiveWindow::PaintEveryMs, qPrintable(QString::number(end - paints.at.back())));
}

void ReceiveTest::everyKind()
{
    // One record of each kind into an empty database, each answered; two messages in the
    // second command's kind.
    fixture::OpenDatabase db;
    fixture::ScaleScript script;
    const QByteArray shop = hex("00 01 00 03 0D 06 41 00*97 00 03 0D 06 42 00*95");
    QByteArray sw(116, '\x01');
    script.line().feed(kindOnTheWire('S', {shop}) + kindOnTheWire('I', {itemRecord("00 01 23", "APPLE")})
                       + kindOnTheWire('P', {hex("01 01 00 01 23")}) + kindOnTheWire('M', {hex("07 00 00 03 0D 06 41"), hex("08 00 00 00")})
                       + kindOnTheWire('F', {fixture::hex("10 00 06 00 04 40") + QByteArray(1018, '\0')}) + kindOnTheWire('C', {sw})
                       + kEnd);
    testsupport::ScriptedBoxes shown;
    transfer::ReceiveWindow window;
    window.run();
    QCOMPARE(shown.texts(), QStringList{kDone});
    QCOMPARE(names(db.rows(u"Jumju"_s), u"cShopn"_s), u"A"_s);
    QCOMPARE(names(db.rows(u"Preset"_s), u"cPreit"_s), u"APPLE"_s);
    QCOMPARE(names(db.rows(u"Kanggo"_s), u"cMesno"_s), u" 7, 8"_s);
    QCOMPARE(names(db.rows(u"Format"_s), u"cFhdyp"_s), u" 440"_s);
    QCOMPARE(names(db.rows(u"Config"_s), u"cSw115"_s), u"01"_s);
    // Every frame was answered: six commands and the end, eleven blocks (the format has five).
    QCOMPARE(script.line().written().count(fixture::answerFrame(0x31, 'E')), 1);
    QCOMPARE(script.line().written().size(), (7 + 11) * 6);
}

void ReceiveTest::cancel()
{
    // "취소" during the wait for a frame ends the receive; what arrived stays stored.
    fixture::OpenDatabase db;
    fixture::ScaleScript script;
    script.line().feed(kindOnTheWire('I', {itemRecord("00 01 23", "APPLE")}));
    testsupport::ScriptedBoxes shown;
    transfer::ReceiveWindow window;
    bool modal = false;
    // Once the record is answered, the close box does what the button does.
    QTimer poll;
    poll.setInterval(0);
    QObject::connect(&poll, &QTimer::timeout, &window, [&] {
        if (script.line().written() != ack('I') + ack('I'))
            return;
        modal = window.isModal() || window.windowModality() == Qt::ApplicationModal;
        window.close();
        poll.stop();
    });
    poll.start();
    window.run();
    QVERIFY(modal);
    QCOMPARE(shown.texts(), QStringList{u"수신이 취소되었습니다."_s});
    QCOMPARE(names(db.rows(u"Item"_s), u"cItmn1"_s), u"APPLE"_s);
    QVERIFY(!window.isVisible());

    shown.clear();
    QTimer::singleShot(0, &window, [&] { window.findChild<QPushButton *>(u"cmdCancel"_s)->click(); });
    window.run();
    QCOMPARE(shown.texts(), QStringList{u"수신이 취소되었습니다."_s});

    // Esc neither hides the window nor ends the receive; the button still does.
    shown.clear();
    bool visibleAfterEsc = false;
    bool runningAfterEsc = false;
    QTimer::singleShot(0, &window, [&] {
        QTest::keyClick(&window, Qt::Key_Escape);
        visibleAfterEsc = window.isVisible();
        runningAfterEsc = window.running();
        window.findChild<QPushButton *>(u"cmdCancel"_s)->click();
    });
    window.run();
    QVERIFY(visibleAfterEsc);
    QVERIFY(runningAfterEsc);
    QCOMPARE(shown.texts(), QStringList{u"수신이 취소되었습니다."_s});
}

void ReceiveTest::missingTable()
{
    fixture::OpenDatabase db;
    db.dropTable(u"Config"_s);
    fixture::ScaleScript script;
    script.line().feed(kEnd);
    testsupport::ScriptedBoxes shown;
    forms::OpenWindowCount = 1; // the menu counted the window in; its close counts it out
    transfer::ReceiveWindow window;
    window.run();
    QCOMPARE(shown.shown().size(), size_t(1));
    QVERIFY(shown.shown().front().text.endsWith(u") 에러입니다."_s));
    QCOMPARE(shown.shown().front().title, u"베르딘 전자저울(frmSusin)"_s);
    QCOMPARE(script.line().written(), QByteArray()); // nothing answered: nothing received
    QVERIFY(store::DbIsOpen);
    QCOMPARE(forms::OpenWindowCount, qint16(0));
}

void ReceiveTest::noPort()
{
    // The serial port did not open: the receive ends at once with the time-out message.
    fixture::OpenDatabase db;
    scalelink::PortIsOpen = false;
    testsupport::ScriptedBoxes shown;
    transfer::ReceiveWindow window;
    window.run();
    QCOMPARE(shown.texts(), QStringList{kTimeOut});
    QVERIFY(!window.isVisible());
}

QTEST_MAIN(ReceiveTest)
#include "ReceiveTest.moc"
