// Store benchmark: creating a file, opening it, filling table Item, opening a recordset over
// it and finding by number. Finds go through the recordset's map, so their time must not grow
// with the table: the run compares 10,000 finds on tables of 1,000 and 10,000 items.
// Built with the program, run by hand: ./StoreBench
#include "store/Database.h"
#include "store/Recordset.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

struct Timing {
    double createMs, openMs, fillMs, recordsetMs, findUs;
};

Timing run(int items)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"bench.MDB"_s);
    Timing t{};
    QElapsedTimer clock;

    clock.start();
    store::Database::create(path);
    t.createMs = clock.nsecsElapsed() / 1e6;

    clock.restart();
    auto db = store::Database::open(path);
    t.openMs = clock.nsecsElapsed() / 1e6;

    clock.restart();
    {
        auto rs = store::Recordset::openTable(*db, u"Item"_s);
        for (int n = 1; n <= items; ++n) {
            rs->addNew();
            rs->setValue(u"cPluno"_s, QString::number(n).rightJustified(6, u' '));
            rs->setValue(u"cItmn1"_s, u"상품 "_s + QString::number(n));
            rs->update();
        }
    }
    t.fillMs = clock.nsecsElapsed() / 1e6;

    clock.restart();
    auto rs = store::Recordset::open(*db, store::selections::item());
    rs->findFirstByNumber(u"cPluno"_s, 1); // reads the column
    rs->findFirstByNumber(u"cPluno"_s, 1); // builds the map
    t.recordsetMs = clock.nsecsElapsed() / 1e6;

    const int finds = 10'000;
    clock.restart();
    int hits = 0;
    for (int i = 0; i < finds; ++i)
        hits += rs->findFirstByNumber(u"cPluno"_s, double((i * 7919) % items + 1)) ? 1 : 0;
    t.findUs = clock.nsecsElapsed() / 1e3 / finds;
    if (hits != finds)
        std::fprintf(stderr, "expected %d hits, got %d\n", finds, hits);
    return t;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    std::printf("%8s %10s %10s %10s %14s %12s\n", "items", "create ms", "open ms", "fill ms", "recordset ms",
                "find us");
    Timing last{};
    Timing first{};
    for (int items : {1'000, 10'000}) {
        const Timing t = run(items);
        std::printf("%8d %10.1f %10.1f %10.1f %14.1f %12.2f\n", items, t.createMs, t.openMs, t.fillMs, t.recordsetMs,
                    t.findUs);
        (items == 1'000 ? first : last) = t;
    }
    // Ten times the rows may cost a little for a deeper map, never ten times the time.
    const bool flat = last.findUs < first.findUs * 3 + 1;
    std::printf("finds %s with the table's size\n", flat ? "do not grow" : "GROW");
    return flat ? 0 : 1;
}
