// Repairing a damaged file: every row that can still be read goes into a new file.
#include "store/Database.h"

#include "platform/RuntimeError.h"
#include "store/FileOps.h"
#include "store/PageScan.h"
#include "store/Schema.h"
#include "store/Sql.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QTemporaryFile>

#include <algorithm>
#include <functional>
#include <limits>
#include <optional>

using namespace Qt::StringLiterals;

namespace store {

using sql::fail;
using sql::quoted;
using namespace files;

namespace {

// Reads the rows of one tree in rowid order and hands each new one to `copy`. Past an
// unreadable stretch it looks for the next bound from which reading works again, so rows
// behind damage at the start, in the middle or at the end are all found. Only a row id that a
// larger one follows is taken as the place to go on from: a damaged row id may be far off.
// And only the last such one before the damage: a damaged link may have led the scan through
// a page of later rows first.
class Walk {
public:
    using Copy = std::function<void(sqlite3_stmt *)>;
    Walk(sqlite3 *db, const QString &select, int columns, Copy copy)
        : m_select(sql::tryPrepare(db, select)), m_columns(columns), m_copy(std::move(copy))
    {
    }

    void run()
    {
        qint64 from = kStart;
        for (;;) {
            const Attempt a = attempt(from);
            if (!a.error)
                return;
            hadError = true;
            // The program's rows are numbered from 1: damage before the first of them is
            // passed from 0, never by counting up from the smallest row id there is.
            const qint64 base = from == kStart ? 0 : from;
            if (a.lastConfirmed && *a.lastConfirmed > base) {
                from = *a.lastConfirmed;
                continue;
            }
            const std::optional<Resume> resume = skip(base);
            // A bound that does not move on (the largest row id there is) would try the same
            // place for ever.
            if (!resume || resume->finished || resume->bound <= from)
                return;
            from = resume->bound;
        }
    }

    bool hadError = false;
    std::optional<qint64> frontier; // the highest row id confirmed by a larger one after it
    int rowsRead() const { return int(m_seen.size()); }

private:
    static constexpr qint64 kStart = std::numeric_limits<qint64>::min();
    // Damaged links can lead a scan round in a circle: it ends after this many rows in a row
    // that were read already.
    static constexpr int kRepeats = 1000;

    struct Attempt {
        bool error = false;
        bool newRows = false;
        int yielded = 0;
        std::optional<qint64> lastConfirmed; // in the order the scan met them
    };
    struct Resume {
        qint64 bound;
        bool finished;
    };

    static qint64 plus(qint64 a, qint64 b)
    {
        return a > std::numeric_limits<qint64>::max() - b ? std::numeric_limits<qint64>::max() : a + b;
    }

    void confirm(Attempt &a, qint64 rowid)
    {
        a.lastConfirmed = rowid;
        if (!frontier || rowid > *frontier)
            frontier = rowid;
    }

    size_t contentHash(sqlite3_stmt *s) const
    {
        size_t h = 0;
        for (int i = 1; i <= m_columns; ++i) {
            const int type = sqlite3_column_type(s, i);
            const void *bytes = type == SQLITE_NULL ? nullptr : sqlite3_column_blob(s, i);
            const int len = type == SQLITE_NULL ? 0 : sqlite3_column_bytes(s, i);
            h = qHashMulti(h, type, qHashBits(bytes, size_t(len)));
        }
        return h;
    }

    Attempt attempt(qint64 after)
    {
        Attempt a;
        sqlite3_stmt *s = m_select.get();
        if (!s) {
            a.error = true;
            return a;
        }
        sqlite3_reset(s);
        // "rowid >= after + 1", not "rowid > after": SQLite seeks the bound itself, and a bound
        // that is the last row id of a damaged page would lead into that page.
        sqlite3_bind_int64(s, 1, after == kStart ? kStart : plus(after, 1));
        std::optional<qint64> previous;
        int repeats = 0;
        int rc;
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
            const qint64 rowid = sqlite3_column_int64(s, 0);
            ++a.yielded;
            if (previous && *previous < rowid)
                confirm(a, *previous);
            previous = rowid;
            // A damaged row id may equal a sound one: a row counts as read when both match.
            const std::pair<qint64, size_t> key{rowid, contentHash(s)};
            if (m_seen.contains(key)) {
                if (++repeats > kRepeats) {
                    rc = SQLITE_CORRUPT;
                    break;
                }
                continue;
            }
            repeats = 0;
            m_seen.insert(key);
            a.newRows = true;
            m_copy(s);
        }
        if (rc == SQLITE_DONE) {
            if (previous)
                confirm(a, *previous);
        } else {
            a.error = true;
        }
        sqlite3_reset(s);
        return a;
    }

    // The first bound past base from which reading works again: one by one over a damaged
    // page's worth of row ids, then in growing steps, then halving back.
    std::optional<Resume> skip(qint64 base)
    {
        qint64 bad = base;
        std::optional<Resume> good;
        for (int step = 1; step <= 64 && !good; ++step) {
            const qint64 p = plus(base, step);
            const Attempt a = attempt(p);
            if (!a.error || a.newRows)
                return Resume{p, !a.error};
            bad = p;
        }
        for (int k = 7; k < 63 && !good; ++k) {
            const qint64 p = plus(base, qint64(1) << k);
            const Attempt a = attempt(p);
            if (!a.error || a.yielded > 0)
                good = Resume{p, !a.error};
            else
                bad = p;
            if (p == std::numeric_limits<qint64>::max())
                break;
        }
        if (!good)
            return std::nullopt;
        while (good->bound - bad > 1) {
            const qint64 mid = bad + (good->bound - bad) / 2;
            const Attempt a = attempt(mid);
            if (!a.error || a.yielded > 0)
                good = Resume{mid, !a.error};
            else
                bad = mid;
        }
        return good;
    }

    sql::Statement m_select;
    int m_columns;
    Copy m_copy;
    QSet<std::pair<qint64, size_t>> m_seen;
};

// Where a table of ours stands in the damaged file, as far as what is left tells.
struct TableSource {
    const TableDef *table = nullptr;
    QList<int> roots;       // table b-trees holding its rows
    int indexRoot = 0;      // its unique index, when the file's table list names a sound one
    QList<int> columnOf;    // per field of the schema, its column in the file's records
    int columns = 0;        // columns of the file's records

    // Tables listed for it in the working copy: one per tree, or one for the index alone.
    int slots() const { return std::max(int(roots.size()), indexRoot ? 1 : 0); }
};

struct MasterRow {
    QByteArray type;
    QString name;
    QString tableName;
    int root = 0;
};

// What can be read of the damaged file's own list of tables, on a connection that cannot
// change it, with errors in the stored definitions tolerated.
QList<MasterRow> readMaster(sqlite3 *db)
{
    QList<MasterRow> out;
    if (!db)
        return out; // SQLite does not take the file at all: only its pages are left
    const sql::Statement s = sql::tryPrepare(db, u"SELECT type, name, tbl_name, rootpage FROM sqlite_master"_s);
    if (!s)
        return out;
    while (sqlite3_step(s.get()) == SQLITE_ROW) {
        MasterRow r;
        r.type = QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(s.get(), 0)));
        r.name = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s.get(), 1)));
        r.tableName = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s.get(), 2)));
        r.root = sqlite3_column_int(s.get(), 3);
        out << r;
    }
    return out;
}

// The file's own column order where its definition still reads; the schema's otherwise.
void columnsOf(sqlite3 *db, TableSource &src)
{
    const TableDef &t = *src.table;
    src.columnOf.clear();
    QStringList fileColumns;
    const sql::Statement s = db ? sql::tryPrepare(db, u"PRAGMA table_info("_s + quoted(t.name) + u')') : sql::Statement();
    while (s && sqlite3_step(s.get()) == SQLITE_ROW)
        fileColumns << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s.get(), 1))).toLower();
    for (size_t i = 0; i < t.fields.size(); ++i)
        src.columnOf << int(fileColumns.indexOf(QString::fromUtf16(t.fields[i].name).toLower()));
    src.columns = int(fileColumns.size());
    // A definition that lacks a column of ours is itself damaged (a file without one is refused
    // when it opens): the program created the columns in the schema's order.
    if (src.columnOf.contains(-1)) {
        for (int i = 0; i < src.columnOf.size(); ++i)
            src.columnOf[i] = i;
        src.columns = int(t.fields.size());
    }
}

QList<TableSource> locateTables(sqlite3 *damaged, const pages::FileImage &image)
{
    const QList<MasterRow> master = readMaster(damaged);
    const QList<int> orphans = image.orphanTableRoots();
    QHash<int, int> orphanColumns;
    for (const int r : orphans)
        orphanColumns.insert(r, image.treeColumns(r));
    const auto same = [](const QString &a, const char16_t *b) { return b && a.compare(QStringView(b), Qt::CaseInsensitive) == 0; };

    QList<TableSource> out;
    for (const TableDef &t : tables()) {
        TableSource src;
        src.table = &t;
        columnsOf(damaged, src);
        for (const MasterRow &r : master) {
            if (r.type != "table" || !(same(r.name, t.name) || same(r.tableName, t.name)))
                continue;
            const int type = image.type(r.root);
            const int columns = image.treeColumns(r.root);
            if ((type == pages::InteriorTable || type == pages::LeafTable) && (columns == src.columns || columns < 0)) {
                src.roots << r.root;
                break;
            }
        }
        if (src.roots.isEmpty()) {
            // The list is damaged or points elsewhere: the trees left whose records have the
            // table's number of columns (the six tables differ in it). The file's order of
            // columns is unknown then, so the schema's is taken.
            for (int i = 0; i < src.columnOf.size(); ++i)
                src.columnOf[i] = i;
            src.columns = int(t.fields.size());
            // A damaged record header may hide a column or two; SQLite then reads the row with
            // its last columns empty. The tables' counts lie far enough apart to tell.
            for (const int r : orphans) {
                const int columns = orphanColumns.value(r);
                if (columns <= src.columns && columns >= src.columns - src.columns / 10)
                    src.roots << r;
            }
        }
        if (t.indexName)
            for (const MasterRow &r : master)
                if (r.type == "index" && same(r.name, t.indexName)) {
                    const int type = image.type(r.root);
                    if (type == pages::InteriorIndex || type == pages::LeafIndex)
                        src.indexRoot = r.root;
                    break;
                }
        out << src;
    }
    return out;
}

// A copy of the damaged file whose first page lists the trees found, as tables s<k> (and
// indexes i<k>) with plain columns c0, c1 ..., so that SQLite reads them whatever became of
// the file's own list. Removed when it goes.
class WorkingCopy {
public:
    WorkingCopy(const QString &near, const pages::FileImage &image, const QList<TableSource> &sources)
    {
        const QFileInfo fi(near);
        QTemporaryFile tmp(fi.absolutePath() + u"/."_s + fi.fileName() + u".read-XXXXXX"_s);
        tmp.setAutoRemove(false);
        if (!tmp.open())
            fail(dberr::CannotOpen, u"파일을 만들 수 없습니다: "_s + tmp.errorString());
        m_path = tmp.fileName();
        QByteArray bytes = image.bytes();
        const QByteArray first = firstPage(image, sources);
        bytes.replace(0, first.size(), first);
        const bool written = tmp.write(bytes) == bytes.size() && tmp.flush();
        tmp.close();
        if (!written)
            fail(dberr::StorageFailure, u"파일을 쓸 수 없습니다: "_s + m_path);
        if (sqlite3_open_v2(QFile::encodeName(m_path).constData(), &m_h.db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
            sql::raise(m_h.db, sqlite3_errcode(m_h.db));
        harden(m_h.db);
    }
    ~WorkingCopy()
    {
        if (m_h.db)
            sqlite3_close_v2(m_h.release());
        QFile::remove(m_path);
    }
    WorkingCopy(const WorkingCopy &) = delete;
    WorkingCopy &operator=(const WorkingCopy &) = delete;

    sqlite3 *db() const { return m_h.db; }

    static QString tableName(int k) { return u"s"_s + QString::number(k); }
    static QString indexName(int k) { return u"i"_s + QString::number(k); }
    static QString column(int c) { return u"c"_s + QString::number(c); }

private:
    static QByteArray firstPage(const pages::FileImage &image, const QList<TableSource> &sources)
    {
        Handle mem;
        if (sqlite3_open_v2(":memory:", &mem.db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            fail(dberr::StorageFailure, u"메모리가 부족합니다"_s);
        exec(mem.db, u"PRAGMA page_size="_s + QString::number(image.pageSize()));
        QList<std::pair<QString, int>> roots;
        int k = 0;
        for (const TableSource &src : sources) {
            for (int r = 0; r < src.slots(); ++r, ++k) {
                QStringList columns;
                for (int c = 0; c < src.columns; ++c)
                    columns << column(c);
                exec(mem.db, u"CREATE TABLE "_s + tableName(k) + u'(' + columns.join(u',') + u')');
                // A table whose own tree is gone still lists its index, on a tree never read.
                roots.append({tableName(k), r < src.roots.size() ? src.roots[r] : src.indexRoot});
                const int key = src.table->keyField ? src.columnOf.value(fieldIndex(*src.table, QString::fromUtf16(src.table->keyField)), -1) : -1;
                if (r == 0 && src.indexRoot && key >= 0) {
                    exec(mem.db, u"CREATE INDEX "_s + indexName(k) + u" ON "_s + tableName(k) + u'(' + column(key) + u')');
                    roots.append({indexName(k), src.indexRoot});
                }
            }
        }
        sqlite3_db_config(mem.db, SQLITE_DBCONFIG_DEFENSIVE, 0, nullptr);
        exec(mem.db, u"PRAGMA writable_schema=ON"_s);
        for (const auto &[name, root] : roots)
            exec(mem.db, u"UPDATE sqlite_master SET rootpage = "_s + QString::number(root) + u" WHERE name = '"_s + name + u'\'');
        sqlite3_int64 size = 0;
        unsigned char *data = sqlite3_serialize(mem.db, "main", &size, 0);
        if (!data || size < image.pageSize())
            fail(dberr::StorageFailure, u"메모리가 부족합니다"_s);
        QByteArray page(reinterpret_cast<const char *>(data), image.pageSize());
        sqlite3_free(data);
        // The list must fit the one page: its other pages would be the template's, not the file's.
        if (static_cast<unsigned char>(page[100]) != pages::LeafTable)
            fail(dberr::StorageFailure, u"테이블 목록이 너무 깁니다"_s);
        // The file's own length in pages, and no free list, which may be damaged as well.
        const quint32 count = quint32(image.pageCount());
        for (int i = 0; i < 4; ++i) {
            page[28 + i] = char(count >> (24 - 8 * i));
            page[32 + i] = 0;
            page[36 + i] = 0;
        }
        return page;
    }

    QString m_path;
    Handle m_h;
};

// Copies the rows of one table from every tree found for it, counting what could not be.
struct TableCopy {
    int copied = 0;
    std::optional<int> expected; // rows the file held, as far as what survives tells
};

TableCopy copyTable(sqlite3 *from, sqlite3 *to, const TableSource &src, int &k)
{
    TableCopy result;
    const TableDef &t = *src.table;
    QStringList targets, selected, params;
    QList<int> fileColumn;
    for (int i = 0; i < src.columnOf.size(); ++i) {
        targets << quoted(t.fields[size_t(i)].name);
        selected << WorkingCopy::column(src.columnOf[i]);
        params << u'?' + QString::number(params.size() + 1);
    }
    const sql::Statement insert = sql::prepare(to, u"INSERT INTO "_s + quoted(t.name) + u" ("_s + targets.join(u", "_s)
                                                       + u") VALUES ("_s + params.join(u',') + u')');
    const auto copy = [&](sqlite3_stmt *row) {
        sqlite3_stmt *ins = insert.get();
        sqlite3_reset(ins);
        sqlite3_clear_bindings(ins);
        for (int i = 0; i < selected.size(); ++i) {
            if (sqlite3_column_type(row, i + 1) == SQLITE_NULL)
                continue; // stays NULL
            const unsigned char *text = sqlite3_column_text(row, i + 1);
            sqlite3_bind_text(ins, i + 1, reinterpret_cast<const char *>(text), sqlite3_column_bytes(row, i + 1),
                              SQLITE_TRANSIENT);
        }
        const int rc = sqlite3_step(ins);
        if (rc == SQLITE_DONE)
            ++result.copied;
        else if ((rc & 0xff) != SQLITE_CONSTRAINT) // refused by a unique index or a rule: lost
            sql::raise(to, rc);
    };

    bool complete = true;
    int rowsRead = 0;
    std::optional<qint64> highest;
    for (int r = 0; r < src.slots(); ++r, ++k) {
        if (r < src.roots.size()) { // else only the index's count below tells what was lost
            const QString select = u"SELECT rowid, "_s + (selected.isEmpty() ? u"NULL"_s : selected.join(u", "_s))
                + u" FROM "_s + WorkingCopy::tableName(k) + u" WHERE rowid >= ?1 ORDER BY rowid"_s;
            Walk walk(from, select, int(selected.size()), copy);
            walk.run();
            complete = complete && !walk.hadError;
            rowsRead += walk.rowsRead();
            if (walk.frontier && (!highest || *walk.frontier > *highest))
                highest = walk.frontier;
        }
        if (r == 0 && src.indexRoot) {
            // The unique index holds one entry per row: its count is the table's, when it reads.
            const sql::Statement count = sql::tryPrepare(
                from, u"SELECT count(*) FROM "_s + WorkingCopy::tableName(k) + u" INDEXED BY "_s + WorkingCopy::indexName(k));
            if (count && sqlite3_step(count.get()) == SQLITE_ROW)
                result.expected = sqlite3_column_int(count.get(), 0);
        }
    }
    if (src.roots.isEmpty())
        complete = false;
    if (!result.expected) {
        if (complete)
            result.expected = rowsRead;
        else if (highest)
            result.expected = int(std::clamp<qint64>(std::max<qint64>(*highest, rowsRead), 0, 1'000'000'000));
    }
    return result;
}

} // namespace

RepairReport repairDatabase(const QString &path)
{
    RepairReport report;
    QByteArray bytes;
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            fail(dberr::CannotOpen, u"파일을 열 수 없습니다: "_s + f.errorString());
        bytes = f.readAll();
    }
    const pages::FileImage image(std::move(bytes));
    QList<TableSource> sources;
    {
        // The file's own list of tables, read without changing the file, errors tolerated.
        Handle damaged;
        if (openUntouched(path, damaged) == SQLITE_OK) {
            sqlite3_db_config(damaged.db, SQLITE_DBCONFIG_DEFENSIVE, 0, nullptr);
            exec(damaged.db, u"PRAGMA writable_schema=ON"_s);
        }
        sources = locateTables(damaged.db, image);
    }
    const auto nothing = [] { fail(dberr::NothingRecovered, u"읽을 수 있는 자료가 없어 파일을 그대로 두었습니다"_s); };
    if (std::all_of(sources.begin(), sources.end(), [](const TableSource &t) { return t.roots.isEmpty(); }))
        nothing();
    const WorkingCopy work(path, image, sources);

    NewFile file(path);
    bool keepRepaired = false;
    try {
        int k = 0;
        for (const TableSource &src : sources) {
            const TableCopy t = copyTable(work.db(), file.h.db, src, k);
            report.rowsCopied += t.copied;
            if (t.expected)
                report.rowsLost += std::max(0, *t.expected - t.copied);
            else
                report.rowsLostKnown = false;
            if (t.copied == 0 && (!t.expected || *t.expected > 0 || src.roots.isEmpty()))
                report.unreadableTables << QString::fromUtf16(src.table->name);
        }
        // An empty file in place of the damaged one would look like a successful repair.
        if (report.rowsCopied == 0 && report.unreadableTables.size() == qsizetype(tables().size()))
            nothing();
        file.commit();

        report.backupPath = nextBackupPath(path);
        if (!placeFile(path, report.backupPath))
            fail(dberr::CannotOpen, u"손상된 파일을 옮길 수 없습니다: "_s + path);
        // A journal left by a crash belongs to the damaged file; beside the new one it would
        // be played back into it.
        const QString journal = path + u"-journal"_s;
        const bool journalMoved = nameTaken(journal) && placeFile(journal, report.backupPath + u"-journal"_s);
        if (!placeFile(file.tempPath, path)) {
            // The damaged file goes back with its journal; where even that fails, the repaired
            // copy is kept and named, so that no file is lost.
            if (!placeFile(report.backupPath, path)) {
                keepRepaired = true;
                fail(dberr::CannotOpen, u"복구한 파일을 제자리에 둘 수 없습니다: "_s + path + u"\r\n복구한 파일: "_s
                                            + file.tempPath + u"\r\n원래 파일: "_s + report.backupPath);
            }
            if (journalMoved)
                placeFile(report.backupPath + u"-journal"_s, journal);
            fail(dberr::CannotOpen, u"복구한 파일을 제자리에 둘 수 없습니다: "_s + path);
        }
    } catch (...) {
        if (!keepRepaired)
            file.discard();
        throw;
    }
    return report;
}

} // namespace store
