// Repair benchmark, run by hand (not a test): build/bench/RepairBench [files]
// A campaign of random bit flips (1 to 100 a file, fixed seeds) on a file of every table
// (363 rows). For each file: whether it opens, is found damaged or is refused; what SQLite
// itself can read of it row by row with the table definitions put back; what the repair
// copies; and the files of which nothing was recovered. Then the time a repair of 100,000
// items with ten zeroed pages in the middle takes.
#include "RepairFixture.h"
#include "platform/RuntimeError.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// 100,000 items named by their markers (written in one transaction: set-up only), ten of
// their pages zeroed.
void bigRepair(const QString &path)
{
    constexpr int kItems = 100000;
    damaged::makeManyItems(path, kItems);
    QByteArray bytes = storetest::readAll(path);
    int zeroed = 0;
    for (int k = 1; k <= 10; ++k) {
        const QByteArray name = QStringLiteral("ITEM%1").arg(k * 9000, 6, 10, QLatin1Char('0')).toLatin1();
        const qsizetype page = bytes.indexOf(name) / damaged::Fixture::kPage;
        bytes.replace(page * damaged::Fixture::kPage, damaged::Fixture::kPage, QByteArray(damaged::Fixture::kPage, '\0'));
        ++zeroed;
    }
    storetest::writeFile(path, bytes);
    QElapsedTimer t;
    t.start();
    const store::RepairReport report = store::repairDatabase(path);
    std::printf("100,000 items, %d pages zeroed: %d copied, %d lost (%s), %.2f s\n", zeroed, report.rowsCopied,
                report.rowsLost, report.rowsLostKnown ? "counted" : "not known", double(t.nsecsElapsed()) / 1e9);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int files = argc > 1 ? QByteArray(argv[1]).toInt() : 200;
    const damaged::Fixture fixture;
    QTemporaryDir dir;

    int opened = 0, refused = 0, damagedFiles = 0, nothing = 0, short_ = 0, unknownCounts = 0;
    qint64 readable = 0, copied = 0;
    int fewestReadable = damaged::Fixture::kRows, mostReadable = 0;
    double repairSeconds = 0;
    for (int n = 0; n < files; ++n) {
        QRandomGenerator rng(quint32(n) + 1);
        QByteArray bytes = fixture.bytes();
        const int flips = 1 + int(rng.bounded(100));
        for (int i = 0; i < flips; ++i) {
            const qsizetype at = qsizetype(rng.bounded(quint32(bytes.size())));
            bytes[at] = char(bytes[at] ^ (1 << rng.bounded(8)));
        }
        const QString path = dir.filePath(u"f"_s + QString::number(n) + u".MDB"_s);
        storetest::writeFile(path, bytes);
        int number = 0;
        try {
            store::Database::open(path);
        } catch (const platform::RuntimeError &e) {
            number = e.number();
        }
        if (number == 0) {
            ++opened;
            continue;
        }
        if (number != platform::err::DamagedDatabase) {
            ++refused;
            continue;
        }
        ++damagedFiles;
        const int canRead = int(fixture.readableRows(bytes).size());
        readable += canRead;
        fewestReadable = std::min(fewestReadable, canRead);
        mostReadable = std::max(mostReadable, canRead);
        QElapsedTimer t;
        t.start();
        store::RepairReport report;
        int got = 0;
        try {
            report = store::repairDatabase(path);
            got = report.rowsCopied;
            if (!report.rowsLostKnown)
                ++unknownCounts;
        } catch (const platform::RuntimeError &e) {
            if (e.number() == store::dberr::NothingRecovered)
                ++nothing;
            else
                std::printf("file %d: repair failed with %d %s\n", n, e.number(), qPrintable(e.description()));
        }
        repairSeconds += double(t.nsecsElapsed()) / 1e9;
        copied += got;
        if (got < canRead) {
            ++short_;
            std::printf("file %d (%d flips): %d readable, %d copied\n", n, flips, canRead, got);
        }
    }
    std::printf("files: %d (1 to 100 bit flips each); opened as they were: %d; refused as not ours: %d; "
                "found damaged: %d\n",
                files, opened, refused, damagedFiles);
    std::printf("damaged files: rows readable %lld (%d to %d a file of %d), rows copied %lld; "
                "files copied short of what was readable: %d; files with nothing recovered: %d; "
                "lost count not known: %d; %.1f ms a repair\n",
                (long long)readable, damagedFiles ? fewestReadable : 0, mostReadable, damaged::Fixture::kRows,
                (long long)copied, short_, nothing, unknownCounts,
                damagedFiles ? repairSeconds * 1e3 / damagedFiles : 0.0);
    bigRepair(dir.filePath(u"big.MDB"_s));
    return 0;
}
