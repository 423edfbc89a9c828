// Repairing a damaged file: every row that can still be read goes into a new file.
#include "store/Database.h"

#include "platform/Cp949.h"
#include "platform/RuntimeError.h"
#include "store/FileOps.h"
#include "store/PageScan.h"
#include "store/Schema.h"
#include "store/Sql.h"
#include "store/TextHelpers.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;

namespace store {

using sql::fail;
using sql::quoted;
using namespace files;

namespace {

// Where a table of ours stands in the damaged file, as far as what is left tells.
struct TableSource {
    const TableDef *table = nullptr;
    QList<int> roots;       // table b-trees holding its rows
    int indexRoot = 0;      // its unique index, when the file's table list names a sound one
    QList<int> columnOf;    // per field of the schema, its column in the file's records
    int columns = 0;        // columns of the file's records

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

QList<TableSource> locateTables(sqlite3 *damaged, const QList<MasterRow> &master, const pages::FileImage &image)
{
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

// Whether a row has a table's shape: its number of columns, each value a text or a Null; and,
// where widths matter, no value longer than its field.
bool fits(const TableSource &src, const pages::Row &row, bool checkWidths)
{
    if (row.values.size() != src.columns || !row.textOnly)
        return false;
    if (!checkWidths)
        return true;
    for (size_t i = 0; i < src.table->fields.size(); ++i) {
        const std::optional<QByteArray> &v = row.values[src.columnOf[qsizetype(i)]];
        if (v && platform::ansiLen(QString::fromUtf8(*v)) > src.table->fields[i].size)
            return false;
    }
    return true;
}

// The rows found for one table and what tells how many it held.
struct Found {
    QList<pages::Row> rows;
    QSet<qint64> rowids;
    QSet<QByteArray> keys;
    bool walkWhole = true; // its tree met no damaged, foreign or missing page
    bool pastEnd = false;  // its tree leads past the file's end
    int walked = 0;        // rows its own tree gave

    int keyColumn(const TableSource &src) const
    {
        const int f = src.table->keyField ? fieldIndex(*src.table, QString::fromUtf16(src.table->keyField)) : -1;
        return f < 0 ? -1 : src.columnOf[f];
    }
    // A row already found, by row id or key, is not taken twice; on the table's own tree, a
    // row id met twice is damage, and the second row is taken when its key is new.
    bool take(const TableSource &src, const pages::Row &row, bool ownTree)
    {
        const int key = keyColumn(src);
        const std::optional<QByteArray> k = key >= 0 ? row.values[key] : std::nullopt;
        if (ownTree && rowids.contains(row.rowid))
            walkWhole = false;
        if ((rowids.contains(row.rowid) && !(ownTree && k)) || (k && keys.contains(*k)))
            return false;
        rowids.insert(row.rowid);
        if (k)
            keys.insert(*k);
        rows << row;
        return true;
    }
};

// The trees of the file's other tables (another tool may add its own): their rows are theirs,
// whatever shape they have.
QList<int> otherTableRoots(const QList<MasterRow> &master, const QList<TableSource> &sources)
{
    QSet<int> ours;
    for (const TableSource &src : sources)
        for (const int root : src.roots)
            ours.insert(root);
    QList<int> out;
    for (const MasterRow &r : master)
        if (r.type == "table" && r.root > 1 && !ours.contains(r.root) && !findTable(r.name))
            out << r.root;
    return out;
}

// Every row of each table: from its own trees (rows of its shape, whatever their widths), then
// from the table leaves no tree reaches (or reaches with none of its rows) and the free list
// does not hold: pages whose rows all have one table's shape and fit its fields. Leaves of the
// file's other tables holding rows of their tree's shape are theirs.
QList<Found> collect(const pages::FileImage &image, const QList<TableSource> &sources, const QList<int> &otherRoots)
{
    QList<Found> found(sources.size());
    QSet<int> reached;
    for (const int root : otherRoots) {
        const int columns = image.treeColumns(root);
        for (const int leaf : image.walkTable(root).leaves) {
            QList<pages::Row> rows;
            image.leafRows(leaf, rows);
            if (std::all_of(rows.begin(), rows.end(), [&](const pages::Row &r) { return r.values.size() == columns; }))
                reached.insert(leaf);
        }
    }
    for (qsizetype s = 0; s < sources.size(); ++s) {
        const TableSource &src = sources[s];
        Found &f = found[s];
        f.walkWhole = !src.roots.isEmpty();
        for (const int root : src.roots) {
            const pages::TreeWalk walk = image.walkTable(root);
            f.walkWhole = f.walkWhole && !walk.damaged && !walk.pastEnd;
            f.pastEnd = f.pastEnd || walk.pastEnd;
            for (const int leaf : walk.leaves) {
                QList<pages::Row> rows;
                if (!image.leafRows(leaf, rows))
                    f.walkWhole = false;
                bool own = false;
                for (const pages::Row &row : rows) {
                    if (!fits(src, row, false)) {
                        f.walkWhole = false; // a page of another table in this one's place
                        continue;
                    }
                    own = true;
                    if (f.take(src, row, true))
                        ++f.walked;
                }
                // A page none of whose rows is this table's is read as a page no tree reaches:
                // two pages swapped put each in the other's tree.
                if (own || rows.isEmpty())
                    reached.insert(leaf);
            }
        }
    }
    const QSet<int> free = image.freePages();
    for (int n = 2; n <= image.pageCount(); ++n) {
        if (reached.contains(n) || free.contains(n) || image.type(n) != pages::LeafTable)
            continue;
        QList<pages::Row> rows;
        image.leafRows(n, rows);
        qsizetype owner = -1;
        for (qsizetype s = 0; s < sources.size() && !rows.isEmpty(); ++s)
            if (std::all_of(rows.begin(), rows.end(), [&](const pages::Row &r) { return fits(sources[s], r, true); })) {
                owner = owner < 0 ? s : -2; // a page that fits two tables is no one's
            }
        if (owner >= 0)
            for (const pages::Row &row : rows)
                found[owner].take(sources[owner], row, false);
    }
    for (Found &f : found)
        std::stable_sort(f.rows.begin(), f.rows.end(), [](const pages::Row &a, const pages::Row &b) { return a.rowid < b.rowid; });
    return found;
}

int rowsOf(const QList<Found> &found)
{
    int n = 0;
    for (const Found &f : found)
        n += int(f.rows.size());
    return n;
}

// Copies the rows found for one table, counting what could not be.
struct TableCopy {
    int copied = 0;
    std::optional<int> expected; // rows the file held, where what survives tells
};

TableCopy copyTable(const pages::FileImage &image, sqlite3 *to, const TableSource &src, const Found &found)
{
    TableCopy result;
    const TableDef &t = *src.table;
    QStringList targets, params;
    for (int i = 0; i < src.columnOf.size(); ++i) {
        targets << quoted(t.fields[size_t(i)].name);
        params << u'?' + QString::number(params.size() + 1);
    }
    const sql::Statement insert = sql::prepare(to, u"INSERT INTO "_s + quoted(t.name) + u" ("_s + targets.join(u", "_s)
                                                       + u") VALUES ("_s + params.join(u',') + u')');
    const int key = found.keyColumn(src);
    QList<QByteArray> copiedKeys;
    for (const pages::Row &row : found.rows) {
        sqlite3_stmt *ins = insert.get();
        sqlite3_reset(ins);
        sqlite3_clear_bindings(ins);
        for (int i = 0; i < src.columnOf.size(); ++i) {
            const std::optional<QByteArray> &v = row.values[src.columnOf[i]];
            if (v) // else stays NULL
                sqlite3_bind_text(ins, i + 1, v->constData(), int(v->size()), SQLITE_TRANSIENT);
        }
        const int rc = sqlite3_step(ins);
        if (rc == SQLITE_DONE) {
            ++result.copied;
            if (key >= 0)
                copiedKeys << row.values[key].value_or(QByteArray());
        } else if ((rc & 0xff) != SQLITE_CONSTRAINT) { // refused by a unique index or a rule: lost
            sql::raise(to, rc);
        }
    }

    // A tree that leads past the file's end held rows that no count can tell.
    if (found.pastEnd)
        return result;
    if (found.walkWhole) {
        result.expected = found.walked;
    } else if (src.indexRoot) {
        // A unique index read whole holds one entry per row: it tells when it knows every row
        // copied, so it is this table's and not another's.
        const pages::IndexRead index = image.readIndex(src.indexRoot);
        const QSet<QByteArray> keys(index.keys.begin(), index.keys.end());
        if (index.whole && index.entries >= result.copied
            && std::all_of(copiedKeys.begin(), copiedKeys.end(), [&](const QByteArray &k) { return keys.contains(k); }))
            result.expected = index.entries;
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
    // The file's own list of tables, read without changing the file, errors tolerated.
    Handle damaged;
    if (openUntouched(path, damaged) == SQLITE_OK) {
        sqlite3_db_config(damaged.db, SQLITE_DBCONFIG_DEFENSIVE, 0, nullptr);
        exec(damaged.db, u"PRAGMA writable_schema=ON"_s);
    }
    std::optional<pages::FileImage> image(std::in_place, bytes);
    const QList<MasterRow> master = readMaster(damaged.db);
    QList<TableSource> sources = locateTables(damaged.db, master, *image);
    QList<Found> found = collect(*image, sources, otherTableRoots(master, sources));
    // A header whose page size is not the one the program writes may be what is damaged: the
    // file is read with ours as well, and the reading that finds more rows is taken.
    constexpr int kOurPageSize = 4096;
    if (image->pageSize() != kOurPageSize) {
        std::optional<pages::FileImage> ours(std::in_place, bytes, kOurPageSize);
        QList<TableSource> s = locateTables(damaged.db, master, *ours);
        QList<Found> f = collect(*ours, s, otherTableRoots(master, s));
        if (rowsOf(f) > rowsOf(found)) {
            image.swap(ours);
            sources = std::move(s);
            found = std::move(f);
        }
    }
    if (damaged.db)
        sqlite3_close_v2(damaged.release());
    const auto nothing = [] { platform::raise(dberr::NothingRecovered); };
    if (rowsOf(found) == 0)
        nothing();

    NewFile file(path);
    bool keepRepaired = false;
    try {
        for (qsizetype s = 0; s < sources.size(); ++s) {
            const TableSource &src = sources[s];
            const TableCopy t = copyTable(*image, file.h.db, src, found[s]);
            report.rowsCopied += t.copied;
            if (t.expected)
                report.rowsLost += std::max(0, *t.expected - t.copied);
            else
                report.rowsLostKnown = false;
            if (t.copied == 0 && (!t.expected || *t.expected > 0 || src.roots.isEmpty()))
                report.unreadableTables << QString::fromUtf16(src.table->name);
        }
        // An empty file in place of the damaged one would look like a successful repair.
        if (report.rowsCopied == 0)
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
