// Opening the item form and moving to its last record, over 1,000 and 100,000 items. The grid
// reads only the rows it shows, so the cost should stay flat: the 100,000 figure within three
// times the 1,000 one. Then printing the item list of 10,000 and 100,000 items through the
// form's 인쇄 button into a PDF: the time, the time a page, the memory it adds over the open
// form at its peak, and the longest time the form went unpainted. Not a test: run by hand,
// figures in the README.
#include "editors/ItemForm.h"
#include "forms/DataControl.h"
#include "forms/MessageBox.h"
#include "forms/Print.h"
#include "store/DataFile.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// Items 1 to n in one transaction (set-up only).
void fillItems(store::Database &db, int n)
{
    sqlite3_exec(db.handle(), "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db.handle(), "INSERT INTO Item (cPluno, cItmn1, cItmn2) VALUES (?, ?, ?)", -1, &st, nullptr);
    for (int i = 1; i <= n; ++i) {
        const QByteArray plu = QString::number(i).rightJustified(6).toUtf8();
        const QByteArray name = (u"상품 "_s + QString::number(i)).toUtf8();
        sqlite3_bind_text(st, 1, plu.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, name.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 3, "국내산", -1, SQLITE_STATIC);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(db.handle(), "COMMIT", nullptr, nullptr, nullptr);
}

struct Figures {
    double open = 1e300; // building, showing and activating the form (its number-0 search included)
    double last = 1e300; // moving to the last record, with the grid and the inputs drawn
    double total() const { return open + last; }
};

// Best of five runs, in milliseconds.
Figures openAndMoveLast(int n)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"bench.mdb"_s);
    store::Database::create(path);
    store::OpenDb = store::Database::open(path);
    store::DbIsOpen = true;
    fillItems(*store::OpenDb, n);
    Figures best;
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer t;
        t.start();
        editors::ItemForm form;
        form.show();
        QWidget *plu = form.findChild<QWidget *>(u"mskcPluno"_s);
        while (!plu->isEnabled()) // the activation enables the PLU box
            QCoreApplication::processEvents();
        form.repaint();
        const double opened = double(t.nsecsElapsed()) / 1e6;
        auto *dta = form.findChild<forms::DataControl *>(u"dtaItem"_s);
        dta->moveLast();
        form.repaint(); // the grid paints its rows around the last one
        const double total = double(t.nsecsElapsed()) / 1e6;
        if (!dta->caption().endsWith(QString::number(n)))
            std::fprintf(stderr, "not on the last record: %s\n", qPrintable(dta->caption()));
        best.open = std::min(best.open, opened);
        best.last = std::min(best.last, total - opened);
        form.done(0);
    }
    store::closeDb();
    return best;
}

// A figure of /proc/self/status in MB ("VmRSS", "VmHWM").
double statusMb(const char *key)
{
    QFile f(u"/proc/self/status"_s);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key)) + 1).trimmed().split(' ').front().toDouble() / 1024.0;
    return 0;
}

// The peak resident size starts again from the present one.
void resetPeak()
{
    QFile f(u"/proc/self/clear_refs"_s);
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

// The longest time between two paints of a window, while it is watched.
class PaintGaps final : public QObject {
public:
    explicit PaintGaps(QWidget *w) { w->installEventFilter(this); m_clock.start(); }
    qint64 longestMs() const { return std::max(m_longest, m_clock.elapsed() - m_last); }
    int paints = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            ++paints;
            m_longest = std::max(m_longest, m_clock.elapsed() - m_last);
            m_last = m_clock.elapsed();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longest = 0;
};

void printList(int n)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"bench.mdb"_s);
    store::Database::create(path);
    store::OpenDb = store::Database::open(path);
    store::DbIsOpen = true;
    fillItems(*store::OpenDb, n);
    const QString pdf = dir.filePath(u"list.pdf"_s);
    forms::setPrinterHandler([pdf](forms::PrintTarget) { return forms::pdfPrinter(pdf); });
    {
        editors::ItemForm form;
        form.show();
        QWidget *plu = form.findChild<QWidget *>(u"mskcPluno"_s);
        while (!plu->isEnabled())
            QCoreApplication::processEvents();
        form.repaint();
        const double before = statusMb("VmRSS:");
        resetPeak();
        PaintGaps gaps(&form);
        QElapsedTimer t;
        t.start();
        form.findChild<QPushButton *>(u"cmdPrint"_s)->click();
        const double ms = double(t.nsecsElapsed()) / 1e6;
        const double peak = statusMb("VmHWM:");
        const int pages = (n + 65) / 66;
        std::printf("print %d items (%d pages): %.2f s, %.2f ms a page; %.1f MB over the open form at the peak "
                    "(open form %.1f MB); painted %d times, at most %lld ms apart; PDF %.1f MB\n",
                    n, pages, ms / 1000, ms / pages, peak - before, before, gaps.paints,
                    static_cast<long long>(gaps.longestMs()), double(QFile(pdf).size()) / 1e6);
        form.done(0);
    }
    forms::setPrinterHandler({});
    store::closeDb();
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    forms::setMessageBoxHandler([](const forms::ShownBox &) { return forms::Answer::Ok; });
    // One print in this process, so that its memory is measured from a fresh heap.
    if (argc > 2 && qstrcmp(argv[1], "print-one") == 0) {
        printList(QByteArray(argv[2]).toInt());
        return 0;
    }
    const auto printBoth = [&] {
        for (const char *n : {"10000", "100000"})
            QProcess::execute(QCoreApplication::applicationFilePath(), {u"print-one"_s, QString::fromLatin1(n)});
    };
    if (argc > 1 && qstrcmp(argv[1], "print") == 0) {
        printBoth();
        return 0;
    }
    const Figures small = openAndMoveLast(1'000);
    const Figures large = openAndMoveLast(100'000);
    std::printf("open the item form and move to the last record: 1,000 items %.1f ms, 100,000 items %.1f ms "
                "(ratio %.2f, goal at most 3)\n",
                small.total(), large.total(), large.total() / small.total());
    std::printf("  opening with its activation: %.1f ms / %.1f ms (ratio %.2f)\n", small.open, large.open,
                large.open / small.open);
    std::printf("  moving to the last record and drawing it: %.2f ms / %.2f ms (ratio %.2f)\n", small.last,
                large.last, large.last / small.last);
    // "open": the opening alone; "print": the prints alone.
    if (argc < 2 || qstrcmp(argv[1], "open") != 0)
        printBoth();
    return 0;
}
