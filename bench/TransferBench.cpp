// Transfer benchmark, run by hand (not a test): build/bench/TransferBench
//  - sending 1,000 items to the simulated scale paced at 38400 baud on a pseudo-terminal,
//    through the transfer-status window, against the line time of every byte both ways
//    (goal for short items: at most 1.02 times), and the program's own turn on the wire: from
//    reading an answer's last byte to writing the next frame's first byte (goal: a median of
//    at most 0.2 ms);
//  - receiving 1,000 items with one short name line from the simulated scale paced at 38400
//    baud, through the receive window, against the line time of every byte both ways (goal: at
//    most 1.03 times), with the program's processor time a record (goal: under 0.3 ms) and the
//    time its writes take with their synced commits;
//  - receiving 10,000 items into a database that already holds 10,000, in processor time per
//    record (goal: under 1 ms), and the same for tables of 1,000, 10,000 and 100,000 rows
//    (goal: flat).
#include "PtyPair.h"
#include "ScaleScript.h"
#include "ScriptedBoxes.h"
#include "SimulatedScale.h"
#include "link/SerialPort.h"
#include "store/DataFile.h"
#include "transfer/Receive.h"
#include "transfer/ReceiveWindow.h"
#include "transfer/SendFrame.h"
#include "transfer/SendWindow.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// The serial line with a stopwatch on the program's turns: each time the program writes
// after it has read, the time since that read is one turn.
class TurnTimer final : public scalelink::ByteLink {
public:
    bool readByte(qint64 deadlineMs, quint8 &b) override
    {
        const bool got = scalelink::serialLink().readByte(deadlineMs, b);
        if (got) {
            m_lastRead = now();
            m_afterRead = true;
        }
        return got;
    }
    bool writeByte(quint8 b) override
    {
        if (m_afterRead) {
            m_turnsUs.push_back(double(now() - m_lastRead) / 1e3);
            m_afterRead = false;
        }
        return scalelink::serialLink().writeByte(b);
    }
    void clearReceive() override { scalelink::serialLink().clearReceive(); }
    bool isOpen() const override { return scalelink::serialLink().isOpen(); }

    // The turn below which the given share of the turns lie, in milliseconds.
    double percentileMs(double share)
    {
        if (m_turnsUs.empty())
            return 0;
        std::sort(m_turnsUs.begin(), m_turnsUs.end());
        const size_t i = std::min(m_turnsUs.size() - 1, size_t(share * double(m_turnsUs.size())));
        return m_turnsUs[i] / 1e3;
    }

private:
    static qint64 now() { return std::chrono::steady_clock::now().time_since_epoch().count(); }
    qint64 m_lastRead = 0;
    bool m_afterRead = false;
    std::vector<double> m_turnsUs;
};

double cpuSeconds(clockid_t which = CLOCK_PROCESS_CPUTIME_ID)
{
    timespec ts{};
    clock_gettime(which, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

// The time the statements that write take, their commits included (each runs on its own).
// SQLite's own figure counts in its clock's milliseconds, so the bench times from the
// statement's start to its end itself.
struct WriteTimer {
    std::vector<qint64> ns;
    qint64 startedNs = 0;
    static int traced(unsigned what, void *self, void *stmt, void *)
    {
        auto *t = static_cast<WriteTimer *>(self);
        if (sqlite3_stmt_readonly(static_cast<sqlite3_stmt *>(stmt)))
            return 0;
        const qint64 now = std::chrono::steady_clock::now().time_since_epoch().count();
        if (what == SQLITE_TRACE_STMT)
            t->startedNs = now;
        else if (t->startedNs)
            t->ns.push_back(now - std::exchange(t->startedNs, 0));
        return 0;
    }
    double meanMs() const
    {
        double sum = 0;
        for (const qint64 n : ns)
            sum += double(n);
        return ns.empty() ? 0 : sum / double(ns.size()) / 1e6;
    }
    double medianMs()
    {
        if (ns.empty())
            return 0;
        std::nth_element(ns.begin(), ns.begin() + qsizetype(ns.size() / 2), ns.end());
        return double(ns[ns.size() / 2]) / 1e6;
    }
};

// A new database file holding items 1 to n (written in one transaction: set-up only), their
// names either one short line or four lines of 104 bytes.
std::unique_ptr<store::Database> databaseWithItems(const QString &path, int n, bool longNames = false)
{
    store::Database::create(path);
    auto db = store::Database::open(path);
    sqlite3_exec(db->handle(), "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db->handle(), "INSERT INTO Item (cPluno, cItmn1, cItmn2, cItmn3, cItmn4) VALUES (?, ?, ?, ?, ?)",
                       -1, &st, nullptr);
    const QByteArray line = longNames ? QString(52, u'가').toUtf8() : QByteArray("ITEM");
    for (int i = 1; i <= n; ++i) {
        const QByteArray plu = QString::number(i).rightJustified(6).toUtf8();
        sqlite3_bind_text(st, 1, plu.constData(), -1, SQLITE_TRANSIENT);
        for (int k = 2; k <= 5; ++k)
            sqlite3_bind_text(st, k, k == 2 || longNames ? line.constData() : " ", -1, SQLITE_TRANSIENT);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(db->handle(), "COMMIT", nullptr, nullptr, nullptr);
    return db;
}

QByteArray itemRecord(int plu)
{
    const QByteArray digits = QString::number(plu).rightJustified(6, u'0').toLatin1();
    QByteArray r = QByteArray::fromHex(digits);
    r += QByteArray(23, '\0');
    r += '\0';
    r += char(2 + 10);
    r += "\x0D\x06";
    r += "RECEIVED " + QByteArray::number(plu % 10);
    return r;
}

void sendBench(bool longNames)
{
    testsupport::PtyPair pty;
    if (!pty.ok()) {
        std::printf("send: no pseudo-terminal (%s)\n", qPrintable(pty.error()));
        return;
    }
    QTemporaryDir dir;
    store::OpenDb = databaseWithItems(QDir(dir.path()).filePath(u"send.mdb"_s), 1000, longNames);
    scalelink::PortName = pty.slavePath();
    scalelink::openPort();
    testsupport::SimulatedScale scale(pty);
    scale.paceAtLineRate(true);
    // A real line gives the program the frame's whole line time to clear its input; on a
    // pseudo-terminal the frame arrives at once, so keep a small turnaround of our own.
    scale.setTurnaroundFloorMicros(1000);
    testsupport::ScriptedBoxes boxes;
    TurnTimer timer;
    scalelink::setCurrentLink(&timer);
    // The window the operator watches, shown as the send shows it.
    transfer::SendWindow window;
    window.show();
    QElapsedTimer t;
    t.start();
    transfer::runSend(transfer::Kind::Item, window);
    const double seconds = double(t.nsecsElapsed()) / 1e9;
    scalelink::setCurrentLink(nullptr);
    const qsizetype frames = scale.framesReceived().size();
    const qsizetype bytes = scale.received().size() + 6 * frames; // every frame gets a 6-byte answer
    const double lineSeconds = double(bytes) * 10.0 / 38400.0;
    std::printf("send: 1,000 items (%s names), %lld frames, %lld bytes both ways, %.3f s; line time %.3f s; "
                "ratio %.3f (goal <= %s); the program's turn %.3f ms median, %.3f ms 99th percentile "
                "(goal: median <= 0.2 ms)\n",
                longNames ? "four 104-byte" : "one short", (long long)frames, (long long)bytes, seconds, lineSeconds,
                seconds / lineSeconds, longNames ? "1.05" : "1.02", timer.percentileMs(0.5), timer.percentileMs(0.99));
    scalelink::shutDownPort();
    store::closeDb();
}

// 1,000 short items from the paced scale into an empty file, through the receive window as the
// operator sees it: the whole receive against the line time of its bytes.
void receiveWindowBench()
{
    testsupport::PtyPair pty;
    if (!pty.ok()) {
        std::printf("receive: no pseudo-terminal (%s)\n", qPrintable(pty.error()));
        return;
    }
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(u"window.mdb"_s);
    store::Database::create(path);
    store::OpenDb = store::Database::open(path);
    WriteTimer writes;
    sqlite3_trace_v2(store::OpenDb->handle(), SQLITE_TRACE_STMT | SQLITE_TRACE_PROFILE, &WriteTimer::traced, &writes);
    scalelink::PortName = pty.slavePath();
    scalelink::openPort();
    testsupport::SimulatedScale scale(pty);
    scale.paceAtLineRate(true);
    constexpr int count = 1000;
    QList<QByteArray> records;
    qsizetype sent = 2 * 5; // the command frame and the end
    for (int i = 1; i <= count; ++i) {
        records.append(itemRecord(i));
        sent += records.back().size() + 6;
    }
    testsupport::ScriptedBoxes boxes;
    transfer::ReceiveWindow window;
    const double cpuStart = cpuSeconds(CLOCK_THREAD_CPUTIME_ID); // the program's thread, not the scale's
    QElapsedTimer t;
    t.start();
    scale.playSend('I', records);
    window.run();
    const double seconds = double(t.nsecsElapsed()) / 1e9;
    const double cpuPerRecord = (cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - cpuStart) / count;
    const bool played = scale.waitUntilPlayed(5000) && scale.playSucceeded();
    const qsizetype bytes = sent + scale.received().size();
    const double lineSeconds = double(bytes) * 10.0 / 38400.0;
    if (!played || boxes.texts() != QStringList{u"자료를 모두 수신 저장하였습니다."_s})
        std::printf("receive: the scale's play %s; boxes: %s\n", played ? "ended" : "failed",
                    qPrintable(boxes.texts().join(u" | "_s)));
    const double writeMs = writes.meanMs();
    std::printf("receive window: 1,000 items (one short name), %lld bytes both ways, %.3f s; line time %.3f s; "
                "ratio %.3f (goal <= 1.03); processor time %.3f ms a record (goal < 0.3 ms); a write with its "
                "synced commit %.3f ms mean (%.3f ms median), %.1f %% of the line time a record\n",
                (long long)bytes, seconds, lineSeconds, seconds / lineSeconds, cpuPerRecord * 1e3, writeMs,
                writes.medianMs(), writeMs * 1e-3 * count / lineSeconds * 100.0);
    sqlite3_trace_v2(store::OpenDb->handle(), 0, nullptr, nullptr);
    scalelink::shutDownPort();
    store::closeDb();
}

// Processor time per received item record: count records for items already in the table.
double receivePerRecord(int existing, int count)
{
    QTemporaryDir dir;
    store::OpenDb = databaseWithItems(QDir(dir.path()).filePath(u"receive.mdb"_s), existing);
    fixture::ScaleScript script;
    QList<QByteArray> records;
    for (int i = 0; i < count; ++i)
        records.append(itemRecord(existing / 2 + i));
    script.line().feed(fixture::kindOnTheWire('I', records) + fixture::commandFrame('E'));

    transfer::ReceiveTables tables;
    tables.open(*store::OpenDb);
    // The first find reads the key column, the second builds the recordset's map of key
    // numbers, once per open: part of opening, not of each record.
    tables[transfer::Kind::Item].findFirstByNumber(u"cPluno"_s, -1);
    tables[transfer::Kind::Item].findFirstByNumber(u"cPluno"_s, -1);

    // The receive window's own loop, without the window; a decoder's failure shows a box.
    testsupport::ScriptedBoxes boxes;
    const double start = cpuSeconds();
    const transfer::ReceiveOutcome out = transfer::receiveLoop(tables, {}, [](bool, const transfer::KindInfo *) {});
    const double perRecord = (cpuSeconds() - start) / count;
    if (out.end != transfer::ReceiveEnd::Complete || out.lost != 0)
        std::printf("receive: ended %d with %d failed records\n", int(out.end), out.lost);
    tables.close();
    store::closeDb();
    return perRecord;
}

} // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // "receive" skips the two sends, which take about two and a half minutes; "send" runs the
    // short-item send alone; "window" the receive through its window alone.
    const QByteArray only = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    if (only != "receive" && only != "window") {
        sendBench(false);
        if (only == "send")
            return 0;
        sendBench(true);
    }
    receiveWindowBench();
    if (only == "window")
        return 0;
    std::printf("receive: 10,000 items into 10,000: %.3f ms processor time a record (goal < 1 ms)\n",
                receivePerRecord(10000, 10000) * 1e3);
    for (int rows : {1000, 10000, 100000})
        std::printf("receive: 1,000 items into a table of %d rows: %.3f ms a record\n", rows,
                    receivePerRecord(rows, 1000) * 1e3);
    return 0;
}
