// Repair benchmark, run by hand (not a test): build/bench/RepairBench [files]
// A campaign of damage on a file of every table (363 rows): random bit flips (1 to 100 a file,
// fixed seeds), another table's leaf copied over an Item leaf, an Item leaf swapped with a page
// of the table list, one index's page in another's place, two pages swapped, the file cut at
// every 1,000th byte, and the same cuts of the file after 100 items were deleted. For each
// kind: how many files open, are found damaged or are refused; the rows an independent read
// finds of each table's shape wherever they lie; what the repair copies; rows stored that are
// not that table's (must be 0); and loss counts given that are not true (must be 0). Then the
// time a repair of 100,000 items with ten zeroed pages in the middle takes.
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

struct Kind {
    const char *name;
    QList<QByteArray> files;
    int held; // rows of the file before the damage
    // SQLite's quick check does not see some damage: the repair is then run on the files that
    // open as well, to see what it would copy and count.
    bool repairAll = false;
};

QList<Kind> campaign(const damaged::Fixture &f, int flipFiles)
{
    constexpr int P = damaged::Fixture::kPage;
    const QByteArray &base = f.bytes();
    const qsizetype pages = base.size() / P;
    QList<Kind> kinds;

    Kind flips{"1 to 100 bit flips", {}, damaged::Fixture::kRows};
    for (int n = 0; n < flipFiles; ++n) {
        QRandomGenerator rng(quint32(n) + 1);
        QByteArray bytes = base;
        const int count = 1 + int(rng.bounded(100));
        for (int i = 0; i < count; ++i) {
            const qsizetype at = qsizetype(rng.bounded(quint32(bytes.size())));
            bytes[at] = char(bytes[at] ^ (1 << rng.bounded(8)));
        }
        flips.files << bytes;
    }
    kinds << flips;

    // Item's leaves: the pages holding its markers.
    QList<qsizetype> itemLeaves;
    for (int n = 1; n <= 300; ++n) {
        const qsizetype page = f.pageOf(damaged::marker(n).toLatin1());
        if (!itemLeaves.contains(page))
            itemLeaves << page;
    }
    const QList<qsizetype> others{f.pageOf("KEY1"), f.pageOf("MSG1"), f.pageOf(u"가게"_s.toUtf8())};
    Kind over{"another table's leaf over an Item leaf", {}, damaged::Fixture::kRows};
    for (const qsizetype other : others)
        for (const qsizetype leaf : itemLeaves) {
            QByteArray bytes = base;
            bytes.replace(leaf * P, P, base.mid(other * P, P));
            over.files << bytes;
        }
    kinds << over;

    QList<qsizetype> listPages; // the table list's pages after the first
    for (const char *create : {"CREATE TABLE \"Item\"", "CREATE TABLE \"Format\"", "CREATE TABLE \"Config\""})
        if (const qsizetype page = f.pageOf(create); page > 0 && !listPages.contains(page))
            listPages << page;
    Kind swapList{"an Item leaf swapped with a page of the table list", {}, damaged::Fixture::kRows};
    for (const qsizetype list : listPages)
        for (const qsizetype leaf : itemLeaves) {
            QByteArray bytes = base;
            bytes.replace(leaf * P, P, base.mid(list * P, P));
            bytes.replace(list * P, P, base.mid(leaf * P, P));
            swapList.files << bytes;
        }
    kinds << swapList;

    Kind index{"one index's root page in another's place (repaired though it opens)", {}, damaged::Fixture::kRows, true};
    QList<int> indexRoots;
    for (const store::TableDef &t : store::tables())
        if (t.indexName)
            indexRoots << f.rootOf(t.indexName);
    for (const int from : indexRoots)
        for (const int to : indexRoots)
            if (from != to) {
                QByteArray bytes = base;
                bytes.replace((to - 1) * P, P, base.mid((from - 1) * P, P));
                index.files << bytes;
            }
    kinds << index;

    Kind swaps{"two random pages swapped", {}, damaged::Fixture::kRows};
    for (int n = 0; n < 40; ++n) {
        QRandomGenerator rng(quint32(n) + 1000);
        const qsizetype a = 1 + qsizetype(rng.bounded(quint32(pages - 1)));
        const qsizetype b = 1 + qsizetype(rng.bounded(quint32(pages - 1)));
        if (a == b)
            continue;
        QByteArray bytes = base;
        bytes.replace(a * P, P, base.mid(b * P, P));
        bytes.replace(b * P, P, base.mid(a * P, P));
        swaps.files << bytes;
    }
    kinds << swaps;

    Kind cut{"cut at every 1,000th byte", {}, damaged::Fixture::kRows};
    for (qsizetype at = 2 * P; at < base.size(); at += 1000)
        cut.files << base.left(at);
    kinds << cut;

    const QByteArray deleted = f.withItemsDeleted(101, 200);
    Kind cutDeleted{"100 items deleted, then cut at every 1,000th byte", {}, damaged::Fixture::kRows - 100};
    for (qsizetype at = 2 * P; at < deleted.size(); at += 1000)
        cutDeleted.files << deleted.left(at);
    kinds << cutDeleted;
    return kinds;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int flipFiles = argc > 1 ? QByteArray(argv[1]).toInt() : 200;
    const damaged::Fixture fixture;
    QTemporaryDir dir;
    int fileNo = 0;
    for (const Kind &kind : campaign(fixture, flipFiles)) {
        int opened = 0, refused = 0, damagedFiles = 0, repairs = 0, nothing = 0, failed = 0, unknownCounts = 0, wrongCounts = 0;
        qint64 readable = 0, copied = 0, foreign = 0;
        double repairSeconds = 0;
        for (const QByteArray &bytes : kind.files) {
            const QString path = dir.filePath(u"f"_s + QString::number(++fileNo) + u".MDB"_s);
            storetest::writeFile(path, bytes);
            int number = 0;
            try {
                store::Database::open(path);
            } catch (const platform::RuntimeError &e) {
                number = e.number();
            }
            if (number == 0) {
                ++opened;
                if (!kind.repairAll)
                    continue;
            }
            if (number != 0 && number != platform::err::DamagedDatabase) {
                ++refused;
                std::printf("  %s, file %d: refused with %d\n", kind.name, fileNo, number);
                continue;
            }
            damagedFiles += number != 0;
            const QSet<QString> canRead = damaged::Fixture::readableRows(bytes);
            readable += canRead.size();
            ++repairs;
            QElapsedTimer t;
            t.start();
            try {
                const store::RepairReport report = store::repairDatabase(path);
                repairSeconds += double(t.nsecsElapsed()) / 1e9;
                const QSet<QString> got = damaged::Fixture::rowsOf(path);
                copied += got.size();
                const QSet<QString> notIn = got - canRead;
                foreign += notIn.size();
                if (!notIn.isEmpty())
                    std::printf("  %s, file %d: stored %s\n", kind.name, fileNo, qPrintable(QStringList(notIn.begin(), notIn.end()).join(u", "_s)));
                if (!report.rowsLostKnown) {
                    ++unknownCounts;
                } else if (report.rowsLost != kind.held - report.rowsCopied) {
                    ++wrongCounts;
                    std::printf("  %s, file %d: %d copied, %d lost said, %d true\n", kind.name, fileNo, report.rowsCopied,
                                report.rowsLost, kind.held - report.rowsCopied);
                }
            } catch (const platform::RuntimeError &e) {
                repairSeconds += double(t.nsecsElapsed()) / 1e9;
                if (e.number() == store::dberr::NothingRecovered)
                    ++nothing;
                else
                    ++failed;
            }
        }
        std::printf("%s: %lld files; opened as they were %d, refused %d, found damaged %d; rows readable %lld, "
                    "copied %lld, stored in a wrong table %lld; counts wrong %d, not known %d; nothing recovered %d, "
                    "repair failed %d; %.1f ms a repair\n",
                    kind.name, (long long)kind.files.size(), opened, refused, damagedFiles, (long long)readable,
                    (long long)copied, (long long)foreign, wrongCounts, unknownCounts, nothing, failed,
                    repairs ? repairSeconds * 1e3 / repairs : 0.0);
    }
    bigRepair(dir.filePath(u"big.MDB"_s));
    return 0;
}
