#include "store/Recordset.h"

#include "platform/Cp949.h"
#include "platform/RuntimeError.h"
#include "store/Database.h"
#include "store/Schema.h"
#include "store/Sql.h"
#include "store/TextHelpers.h"
#include "store/fields/Config.h"
#include "store/fields/Format.h"
#include "store/fields/Item.h"
#include "store/fields/Jumju.h"
#include "store/fields/Kanggo.h"
#include "store/fields/Preset.h"

#include <QByteArrayView>
#include <QHash>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

using namespace Qt::StringLiterals;
namespace err = platform::err;

namespace store {

namespace selections {
Selection item() { return {item::Table, {}, item::Pluno}; }
Selection itemByName() { return {item::Table, {}, item::Itmn1}; }
Selection kanggo() { return {kanggo::Table, {}, kanggo::Mesno}; }
Selection jumju() { return {jumju::Table, {}, {}}; }
Selection preset() { return {preset::Table, {}, preset::Preno}; }
// Compared as text, as the engine compares two texts: "9 " and " 9" are below '10'.
Selection format() { return {format::Table, format::Number.str() + u" >= '10'"_s, format::Number}; }
Selection formatByNumber() { return {format::Table, {}, format::Number}; }
Selection config() { return {config::Table, {}, {}}; }
Selection table(const QString &name) { return {name, {}, {}}; }
} // namespace selections

using sql::fail;
using sql::quoted;

namespace {

[[noreturn]] void recordDeleted()
{
    platform::raise(dberr::RecordDeleted);
}

[[noreturn]] void objectClosed()
{
    platform::raise(dberr::ObjectClosed);
}

[[noreturn]] void noSuchTable(const QString &table)
{
    fail(dberr::NoSuchTable, u"입력 테이블이나 쿼리를 찾을 수 없습니다: "_s + table);
}

// A statement kept for the life of a recordset; its text is built when first needed.
class CachedStatement {
public:
    template <typename MakeSql>
    sqlite3_stmt *get(const Database &db, MakeSql makeSql)
    {
        if (!m_stmt)
            m_stmt = sql::prepare(db.handle(), makeSql(), SQLITE_PREPARE_PERSISTENT);
        sqlite3_reset(m_stmt.get());
        sqlite3_clear_bindings(m_stmt.get());
        return m_stmt.get();
    }
    void reset() { m_stmt.reset(); }

private:
    sql::Statement m_stmt;
};

Value columnValue(sqlite3_stmt *s, int column)
{
    if (sqlite3_column_type(s, column) == SQLITE_NULL)
        return std::nullopt;
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(s, column));
    QString v = QString::fromUtf8(text, sqlite3_column_bytes(s, column));
    if (v.isNull())
        v = u""_s; // the empty text, not a missing value
    return v;
}

void bindValue(sqlite3_stmt *s, int param, const Value &v)
{
    if (!v) {
        sqlite3_bind_null(s, param);
        return;
    }
    const QByteArray utf8 = v->toUtf8();
    // A non-null pointer with length 0 stores the empty text, never NULL.
    sqlite3_bind_text(s, param, utf8.isEmpty() ? "" : utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

// val_may_equal(text, number): false only when the text certainly does not read as the number
// (no value, or a plain whole number that differs); any other text is left to the full reading
// by the caller, which alone knows whether the row is the recordset's and may raise for it.
void valMayEqual(sqlite3_context *context, int, sqlite3_value **args)
{
    if (sqlite3_value_type(args[0]) == SQLITE_NULL) {
        sqlite3_result_int(context, 0);
        return;
    }
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(args[0]));
    if (!text) {
        sqlite3_result_error_nomem(context);
        return;
    }
    const auto plain = plainVal(QByteArrayView(text, sqlite3_value_bytes(args[0])));
    sqlite3_result_int(context, !plain || *plain == sqlite3_value_double(args[1]));
}

} // namespace

void sql::addFindFunctions(sqlite3 *db)
{
    sqlite3_create_function_v2(db, "val_may_equal", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_DIRECTONLY, nullptr,
                               &valMayEqual, nullptr, nullptr, nullptr);
}

struct Recordset::Impl {
    struct Row {
        qint64 rowid;
        bool deleted = false;
    };
    enum class Mode { None, Adding, Editing };
    using NumberMap = std::map<double, std::set<int>>; // number -> row indexes in recordset order

    Database *db;
    std::weak_ptr<const bool> alive;
    const TableDef *tableDef;
    Selection selection;
    int fieldCount;

    std::vector<Row> rows;
    // Row index by rowid. While the rows stand in rowid order (a table in its own order, or a
    // sort that follows the order the rows were added in) the list itself is searched; otherwise
    // a hash is built when first needed, so opening does not pay for one.
    bool rowidsAscending = true;
    mutable QHash<qint64, int> indexOfRowid;
    mutable bool indexOfRowidBuilt = false;
    int cur = -1; // -1: BOF; rows.size(): EOF; otherwise a row, perhaps deleted
    int live = 0;
    Bookmark lastModified = -1;
    bool noMatch = false;

    Mode mode = Mode::None;
    std::vector<Value> buffer;   // the row being added or edited
    std::vector<Value> original; // its stored values when the edit began
    std::vector<bool> assigned;  // the fields set since AddNew or Edit: all that Update writes

    mutable int cachedIndex = -1;
    mutable quint64 cachedAtWrite = 0; // the database's write count when the cache was read
    mutable std::vector<Value> cachedValues;
    mutable std::vector<int> livePositions; // row index of each live position
    mutable bool livePositionsValid = false;

    std::map<int, NumberMap> numberMaps; // by field index, built on the second find
    std::set<int> scannedFields;         // fields found once by a scan since the maps were dropped
    quint64 mapsVersion = 0;             // the table's row-set version the maps reflect
    RecordsetObserver *observer = nullptr;
    bool open = true;

    mutable CachedStatement fetch;
    CachedStatement insert, del;
    std::map<std::vector<bool>, sql::Statement> updates; // by the fields they write

    void checkOpen() const
    {
        if (!open || alive.expired())
            objectClosed();
    }

    QString columnList() const
    {
        QStringList c;
        for (const FieldDef &f : tableDef->fields)
            c << quoted(f.name);
        return c.join(u", "_s);
    }

    int field(const QString &name) const
    {
        const int i = store::fieldIndex(*tableDef, name);
        if (i < 0)
            platform::raise(err::UnknownField);
        return i;
    }

    bool onRow() const { return cur >= 0 && cur < int(rows.size()); }

    void load()
    {
        rows.clear();
        rowidsAscending = true;
        indexOfRowid.clear();
        indexOfRowidBuilt = false;
        numberMaps.clear();
        scannedFields.clear();
        cachedIndex = -1;
        livePositionsValid = false;
        QString text = u"SELECT rowid FROM "_s + quoted(tableDef->name);
        if (!selection.where.isEmpty())
            text += u" WHERE "_s + selection.where;
        text += u" ORDER BY "_s;
        if (!selection.orderBy.isEmpty()) {
            const int f = field(selection.orderBy);
            text += quoted(tableDef->fields[size_t(f)].name) + u", "_s;
        }
        text += u"rowid"_s;
        const sql::Statement s = sql::tryPrepare(db->handle(), text);
        if (!s) {
            // The file's tables were checked when it opened; another tool may have dropped one since.
            if (QByteArrayView(sqlite3_errmsg(db->handle())).startsWith("no such table"))
                noSuchTable(selection.table);
            db->raiseSqlite(sqlite3_extended_errcode(db->handle()));
        }
        int rc;
        while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
            const qint64 id = sqlite3_column_int64(s.get(), 0);
            appendRow(id);
        }
        if (rc != SQLITE_DONE)
            db->raiseSqlite(rc);
        live = int(rows.size());
        cur = rows.empty() ? -1 : 0;
        mapsVersion = db->rowSetVersion(selection.table);
    }

    void appendRow(qint64 id)
    {
        if (!rows.empty() && id <= rows.back().rowid)
            rowidsAscending = false;
        if (indexOfRowidBuilt)
            indexOfRowid.insert(id, int(rows.size()));
        rows.push_back({id});
    }

    // The index of the row with this rowid, -1 when the recordset holds none. A pass over the
    // table in rowid order names the index after the last one found as the one to try first.
    int indexOf(qint64 id, int likely = -1) const
    {
        if (rowidsAscending) {
            if (likely >= 0 && likely < int(rows.size()) && rows[size_t(likely)].rowid == id)
                return likely;
            const auto it = std::lower_bound(rows.begin(), rows.end(), id,
                                             [](const Row &r, qint64 v) { return r.rowid < v; });
            return it != rows.end() && it->rowid == id ? int(it - rows.begin()) : -1;
        }
        if (!indexOfRowidBuilt) {
            indexOfRowid.reserve(qsizetype(rows.size()));
            for (int i = 0; i < int(rows.size()); ++i)
                indexOfRowid.insert(rows[size_t(i)].rowid, i); // a reused rowid names its latest row
            indexOfRowidBuilt = true;
        }
        return indexOfRowid.value(id, -1);
    }

    QString selectRowids() const
    {
        QString text = u"SELECT rowid FROM "_s + quoted(tableDef->name);
        if (!selection.where.isEmpty())
            text += u" WHERE "_s + selection.where;
        return text;
    }

    // Another recordset of the database has added rows or changed numbers since the maps were
    // built: they are dropped, and the rows it added join this recordset's end, as its own do.
    void catchUp()
    {
        const quint64 version = db->rowSetVersion(selection.table);
        if (version == mapsVersion)
            return;
        numberMaps.clear();
        scannedFields.clear();
        const sql::Statement s = sql::prepare(db->handle(), selectRowids() + u" ORDER BY rowid"_s);
        int rc;
        while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
            const qint64 id = sqlite3_column_int64(s.get(), 0);
            if (indexOf(id) >= 0)
                continue;
            const int index = int(rows.size());
            const int position = live;
            if (observer)
                observer->rowAboutToBeAppended(position);
            appendRow(id);
            ++live;
            if (livePositionsValid)
                livePositions.push_back(index);
            if (cur == index) // at EOF, the position stays past the end
                ++cur;
            if (observer)
                observer->rowAppended(position);
        }
        if (rc != SQLITE_DONE)
            db->raiseSqlite(rc);
        mapsVersion = version;
    }

    // Counts a write of this recordset; maps that were current stay current, as the write
    // itself keeps them so.
    void noteWrite(bool rowSet)
    {
        const bool current = mapsVersion == db->rowSetVersion(selection.table);
        db->noteWrite(selection.table, rowSet);
        if (current)
            mapsVersion = db->rowSetVersion(selection.table);
    }

    // Reads the stored values of a row into the cache; false when the row is gone from the
    // table (another recordset deleted it). Fresh: as the file holds it now, so read again
    // when anything has been written since.
    bool cacheRow(int index, bool fresh = false) const
    {
        if (cachedIndex == index && (!fresh || cachedAtWrite == db->writeCount()))
            return true;
        sqlite3_stmt *s = fetch.get(*db, [this] {
            return u"SELECT "_s + columnList() + u" FROM "_s + quoted(tableDef->name) + u" WHERE rowid = ?1"_s;
        });
        sqlite3_bind_int64(s, 1, rows[size_t(index)].rowid);
        const int rc = sqlite3_step(s);
        if (rc == SQLITE_DONE)
            return false;
        if (rc != SQLITE_ROW)
            db->raiseSqlite(rc);
        cachedValues.resize(size_t(fieldCount));
        for (int i = 0; i < fieldCount; ++i)
            cachedValues[size_t(i)] = columnValue(s, i);
        sqlite3_reset(s);
        cachedIndex = index;
        cachedAtWrite = db->writeCount();
        return true;
    }

    const std::vector<Value> &currentValues(bool fresh = false) const
    {
        if (mode != Mode::None)
            return buffer;
        if (!onRow())
            platform::raise(err::NoCurrentRecord);
        if (rows[size_t(cur)].deleted)
            recordDeleted();
        if (!cacheRow(cur, fresh))
            recordDeleted();
        return cachedValues;
    }

    const std::vector<int> &positions() const
    {
        if (!livePositionsValid) {
            livePositions.clear();
            for (int i = 0; i < int(rows.size()); ++i)
                if (!rows[size_t(i)].deleted)
                    livePositions.push_back(i);
            livePositionsValid = true;
        }
        return livePositions;
    }

    int positionOf(int index) const
    {
        const auto &p = positions();
        const auto it = std::lower_bound(p.begin(), p.end(), index);
        return (it != p.end() && *it == index) ? int(it - p.begin()) : -1;
    }

    void dropEdit()
    {
        mode = Mode::None;
        buffer.clear();
        original.clear();
        assigned.clear();
    }

    void moveTo(int index)
    {
        dropEdit();
        cur = index;
        cachedIndex = -1; // a row is read afresh when it becomes current, as others may write it
    }

    int nextLive(int from) const
    {
        for (int i = from + 1; i < int(rows.size()); ++i)
            if (!rows[size_t(i)].deleted)
                return i;
        return int(rows.size());
    }

    int previousLive(int from) const
    {
        for (int i = std::min(from, int(rows.size())) - 1; i >= 0; --i)
            if (!rows[size_t(i)].deleted)
                return i;
        return -1;
    }

    static std::optional<double> numberOf(const Value &v)
    {
        if (!v)
            return std::nullopt; // a missing value equals no number
        return val(*v);
    }

    // A column's UTF-8 bytes, nullopt when it holds no value.
    std::optional<QByteArrayView> columnText(sqlite3_stmt *s, int column) const
    {
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(s, column));
        if (!text) {
            if (sqlite3_column_type(s, column) == SQLITE_NULL)
                return std::nullopt;
            db->raiseSqlite(SQLITE_NOMEM);
        }
        return QByteArrayView(text, sqlite3_column_bytes(s, column));
    }

    // numberOf(columnValue(s, column)), read from the column's bytes.
    std::optional<double> columnNumber(sqlite3_stmt *s, int column) const
    {
        const auto text = columnText(s, column);
        if (!text)
            return std::nullopt;
        return valOfUtf8(*text);
    }

    // Whether an update changes the numbers another recordset's map may hold.
    bool changesNumbers() const
    {
        for (int i = 0; i < fieldCount; ++i) {
            if (!assigned[size_t(i)])
                continue;
            try {
                if (numberOf(original[size_t(i)]) != numberOf(buffer[size_t(i)]))
                    return true;
            } catch (const platform::RuntimeError &) {
                return true; // a value val refuses: the maps must be built again to raise it
            }
        }
        return false;
    }

    sql::Statement selectNumbers(int f) const
    {
        return sql::prepare(db->handle(), u"SELECT rowid, "_s + quoted(tableDef->fields[size_t(f)].name)
                                              + u" FROM "_s + quoted(tableDef->name));
    }

    // The first row in recordset order whose field reads as number, by one pass over the
    // column: a single find need not pay for a map. Every row of the recordset that is not a
    // plain number gets the full reading, as building the map gives it, so a value val refuses
    // raises 6 here just the same. -1: no such row.
    int scanForNumber(int f, double number)
    {
        catchUp();
        int best = -1;
        const QString column = quoted(tableDef->fields[size_t(f)].name);
        // The test runs inside SQLite, so only the few rows that may match come back.
        const sql::Statement s = sql::prepare(db->handle(), u"SELECT rowid, "_s + column + u" FROM "_s
                                                  + quoted(tableDef->name) + u" WHERE val_may_equal("_s + column
                                                  + u", ?1)"_s);
        sqlite3_bind_double(s.get(), 1, number);
        int rc;
        int idx = -1;
        while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
            const auto text = columnText(s.get(), 1);
            if (!text)
                continue; // a missing value equals no number
            // A plain number that differs cannot match nor fail, whoever's row it is.
            const auto plain = plainVal(*text);
            if (plain && *plain != number)
                continue;
            idx = indexOf(sqlite3_column_int64(s.get(), 0), idx + 1);
            if (idx < 0 || rows[size_t(idx)].deleted)
                continue;
            const double n = plain ? *plain : val(QString::fromUtf8(*text));
            if (n == number && (best < 0 || idx < best))
                best = idx;
        }
        if (rc != SQLITE_DONE)
            db->raiseSqlite(rc);
        return best;
    }

    NumberMap *builtMap(int f)
    {
        catchUp();
        const auto it = numberMaps.find(f);
        return it == numberMaps.end() ? nullptr : &it->second;
    }

    NumberMap &numberMap(int f)
    {
        if (NumberMap *built = builtMap(f))
            return *built;
        // Built apart and kept only when complete: a value val refuses (6) must not leave a
        // partial map behind, in which later finds would silently miss.
        NumberMap map;
        const sql::Statement s = selectNumbers(f);
        int rc;
        int idx = -1;
        while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
            idx = indexOf(sqlite3_column_int64(s.get(), 0), idx + 1);
            if (idx < 0 || rows[size_t(idx)].deleted)
                continue;
            if (const auto n = columnNumber(s.get(), 1))
                map[*n].insert(idx);
        }
        if (rc != SQLITE_DONE)
            db->raiseSqlite(rc);
        return numberMaps.emplace(f, std::move(map)).first->second;
    }

    void mapRemove(int index, const std::vector<Value> &values)
    {
        for (auto &[f, map] : numberMaps) {
            if (const auto n = numberOf(values[size_t(f)])) {
                auto it = map.find(*n);
                if (it != map.end()) {
                    it->second.erase(index);
                    if (it->second.empty())
                        map.erase(it);
                }
            }
        }
    }

    void mapAdd(int index, const std::vector<Value> &values)
    {
        for (auto &[f, map] : numberMaps)
            if (const auto n = numberOf(values[size_t(f)]))
                map[*n].insert(index);
    }

    void validate() const
    {
        for (int i = 0; i < fieldCount; ++i) {
            const FieldDef &f = tableDef->fields[size_t(i)];
            const Value &v = buffer[size_t(i)];
            if (f.required && (!v || v->isEmpty()))
                platform::raise(err::RequiredFieldEmpty);
            if (v && v->isEmpty() && !f.allowEmpty)
                platform::raise(err::EmptyTextRefused);
        }
    }
};

Recordset::Recordset(std::unique_ptr<Impl> impl) : d(std::move(impl)) {}
Recordset::~Recordset() = default;

std::unique_ptr<Recordset> Recordset::open(Database &db, const Selection &selection)
{
    if (!db.isOpen())
        objectClosed();
    const TableDef *tableDef = findTable(selection.table);
    if (!tableDef)
        noSuchTable(selection.table);
    auto impl = std::make_unique<Impl>();
    impl->db = &db;
    impl->alive = db.aliveToken();
    impl->tableDef = tableDef;
    impl->selection = selection;
    impl->fieldCount = int(tableDef->fields.size());
    impl->load();
    return std::unique_ptr<Recordset>(new Recordset(std::move(impl)));
}

std::unique_ptr<Recordset> Recordset::openTable(Database &db, const QString &table)
{
    return open(db, selections::table(table));
}

const TableDef &Recordset::table() const
{
    return *d->tableDef;
}

QStringList Recordset::fieldNames() const
{
    QStringList names;
    for (const FieldDef &f : d->tableDef->fields)
        names << QString::fromUtf16(f.name);
    return names;
}

int Recordset::fieldIndex(const QString &field) const
{
    return store::fieldIndex(*d->tableDef, field);
}

bool Recordset::eof() const
{
    // A deleted last row stays current, with neither end set, until the next move.
    return d->cur >= int(d->rows.size()) || (d->live == 0 && !d->onRow());
}

bool Recordset::bof() const
{
    return d->cur < 0 || (d->live == 0 && !d->onRow());
}

int Recordset::recordCount() const
{
    d->checkOpen();
    return d->live;
}

void Recordset::moveFirst()
{
    d->checkOpen();
    if (d->live == 0)
        platform::raise(err::NoCurrentRecord);
    d->moveTo(d->nextLive(-1));
}

void Recordset::moveLast()
{
    d->checkOpen();
    if (d->live == 0)
        platform::raise(err::NoCurrentRecord);
    d->moveTo(d->previousLive(int(d->rows.size())));
}

void Recordset::moveNext()
{
    d->checkOpen();
    if (eof())
        platform::raise(err::NoCurrentRecord);
    d->moveTo(d->nextLive(d->cur));
}

void Recordset::movePrevious()
{
    d->checkOpen();
    if (bof())
        platform::raise(err::NoCurrentRecord);
    d->moveTo(d->previousLive(d->cur));
}

Recordset::Bookmark Recordset::bookmark() const
{
    d->checkOpen();
    if (!d->onRow())
        platform::raise(err::NoCurrentRecord);
    if (d->rows[size_t(d->cur)].deleted)
        recordDeleted();
    return d->cur;
}

void Recordset::setBookmark(Bookmark bookmark)
{
    d->checkOpen();
    if (bookmark < 0 || bookmark >= qint64(d->rows.size()) || d->rows[size_t(bookmark)].deleted)
        platform::raise(dberr::InvalidBookmark);
    d->moveTo(int(bookmark));
}

Recordset::Bookmark Recordset::lastModified() const
{
    d->checkOpen();
    if (d->lastModified < 0 || d->rows[size_t(d->lastModified)].deleted)
        platform::raise(err::NoCurrentRecord);
    return d->lastModified;
}

int Recordset::absolutePosition() const
{
    if (!d->onRow() || d->rows[size_t(d->cur)].deleted)
        return -1;
    return d->positionOf(d->cur);
}

Value Recordset::value(const QString &field) const
{
    d->checkOpen();
    const int f = d->field(field);
    return d->currentValues()[size_t(f)];
}

QString Recordset::text(const QString &field) const
{
    const Value v = value(field);
    if (!v)
        platform::raise(err::InvalidUseOfNull);
    return *v;
}

QString Recordset::textOrEmpty(const QString &field) const
{
    return value(field).value_or(QString());
}

void Recordset::setValue(const QString &field, const Value &value)
{
    d->checkOpen();
    const int f = d->field(field);
    if (d->mode == Impl::Mode::None)
        platform::raise(err::UpdateWithoutEdit);
    if (value && platform::toCp949(*value).size() > d->tableDef->fields[size_t(f)].size)
        platform::raise(err::FieldTooLong);
    d->buffer[size_t(f)] = value;
    d->assigned[size_t(f)] = true;
}

Value Recordset::valueAt(int position, int field) const
{
    d->checkOpen();
    const auto &p = d->positions();
    if (position < 0 || position >= int(p.size()) || field < 0 || field >= d->fieldCount)
        platform::raise(err::IndexOutOfRange);
    if (!d->cacheRow(p[size_t(position)]))
        recordDeleted();
    return d->cachedValues[size_t(field)];
}

void Recordset::addNew()
{
    d->checkOpen();
    d->dropEdit();
    d->buffer.assign(size_t(d->fieldCount), std::nullopt);
    for (int i = 0; i < d->fieldCount; ++i)
        if (const char16_t *def = d->tableDef->fields[size_t(i)].defaultValue)
            d->buffer[size_t(i)] = QString::fromUtf16(def);
    d->assigned.assign(size_t(d->fieldCount), false);
    d->mode = Impl::Mode::Adding;
}

void Recordset::edit()
{
    d->checkOpen();
    d->dropEdit();
    // The row as the file holds it now: another recordset may have written it since it was read.
    std::vector<Value> values = d->currentValues(true);
    d->buffer = values;
    d->original = std::move(values);
    d->assigned.assign(size_t(d->fieldCount), false);
    d->mode = Impl::Mode::Editing;
}

void Recordset::update()
{
    d->checkOpen();
    if (d->mode == Impl::Mode::None)
        platform::raise(err::UpdateWithoutEdit);
    d->validate();
    Database &db = *d->db;
    if (d->mode == Impl::Mode::Adding) {
        sqlite3_stmt *s = d->insert.get(db, [this] {
            QStringList params;
            for (int i = 0; i < d->fieldCount; ++i)
                params << u'?' + QString::number(i + 1);
            return u"INSERT INTO "_s + quoted(d->tableDef->name) + u" ("_s + d->columnList() + u") VALUES ("_s
                + params.join(u',') + u')';
        });
        for (int i = 0; i < d->fieldCount; ++i)
            bindValue(s, i + 1, d->buffer[size_t(i)]);
        const int rc = sqlite3_step(s);
        sqlite3_reset(s);
        if (rc != SQLITE_DONE)
            db.raiseSqlite(rc); // the unique index: 3022
        const int index = int(d->rows.size());
        const int position = d->live;
        if (d->observer)
            d->observer->rowAboutToBeAppended(position);
        const qint64 id = sqlite3_last_insert_rowid(db.handle());
        d->appendRow(id);
        ++d->live;
        if (d->livePositionsValid)
            d->livePositions.push_back(index); // the new row is the last, so the list stays sorted
        d->mapAdd(index, d->buffer);
        d->noteWrite(true);
        d->lastModified = index;
        d->dropEdit();
        // At EOF the position stays past the end; so it does on a recordset that was empty,
        // which leaves BOF and keeps EOF, so a loop "until EOF" reads no row that is not current.
        if (d->cur >= index || position == 0)
            d->cur = index + 1;
        if (d->observer)
            d->observer->rowAppended(position);
        return;
    }

    // Only the fields set since Edit are written: another recordset's change to the others stays.
    const std::vector<bool> &assigned = d->assigned;
    const int count = int(std::count(assigned.begin(), assigned.end(), true));
    if (count == 0) {
        if (!d->cacheRow(d->cur, true))
            recordDeleted();
        d->lastModified = d->cur;
        d->dropEdit();
        return;
    }
    sql::Statement &stmt = d->updates[assigned];
    if (!stmt) {
        QStringList sets;
        int param = 0;
        for (int i = 0; i < d->fieldCount; ++i)
            if (assigned[size_t(i)])
                sets << quoted(d->tableDef->fields[size_t(i)].name) + u" = ?"_s + QString::number(++param);
        stmt = sql::prepare(db.handle(), u"UPDATE "_s + quoted(d->tableDef->name) + u" SET "_s + sets.join(u", "_s)
                                             + u" WHERE rowid = ?"_s + QString::number(count + 1),
                            SQLITE_PREPARE_PERSISTENT);
    }
    sqlite3_stmt *s = stmt.get();
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    int param = 0;
    for (int i = 0; i < d->fieldCount; ++i)
        if (assigned[size_t(i)])
            bindValue(s, ++param, d->buffer[size_t(i)]);
    sqlite3_bind_int64(s, count + 1, d->rows[size_t(d->cur)].rowid);
    const int rc = sqlite3_step(s);
    sqlite3_reset(s);
    if (rc != SQLITE_DONE)
        db.raiseSqlite(rc);
    if (sqlite3_changes(db.handle()) == 0)
        recordDeleted();
    d->mapRemove(d->cur, d->original);
    d->mapAdd(d->cur, d->buffer);
    d->noteWrite(d->changesNumbers());
    d->cachedIndex = -1;
    d->lastModified = d->cur;
    d->dropEdit();
    if (d->observer)
        d->observer->rowChanged(d->positionOf(d->cur));
}

void Recordset::cancelUpdate()
{
    d->checkOpen();
    if (d->mode == Impl::Mode::None)
        platform::raise(err::UpdateWithoutEdit);
    d->dropEdit();
}

void Recordset::remove()
{
    d->checkOpen();
    d->dropEdit();
    const std::vector<Value> values = d->currentValues(); // 3021 / 3167
    sqlite3_stmt *s =
        d->del.get(*d->db, [this] { return u"DELETE FROM "_s + quoted(d->tableDef->name) + u" WHERE rowid = ?1"_s; });
    sqlite3_bind_int64(s, 1, d->rows[size_t(d->cur)].rowid);
    const int rc = sqlite3_step(s);
    sqlite3_reset(s);
    if (rc != SQLITE_DONE)
        d->db->raiseSqlite(rc);
    const int position = d->observer ? d->positionOf(d->cur) : -1;
    if (d->observer)
        d->observer->rowAboutToBeRemoved(position);
    d->mapRemove(d->cur, values);
    d->noteWrite(false); // other recordsets pass over a row that is gone
    d->rows[size_t(d->cur)].deleted = true;
    --d->live;
    d->livePositionsValid = false;
    d->cachedIndex = -1;
    if (d->observer)
        d->observer->rowRemoved(position);
}

bool Recordset::editing() const
{
    return d->mode != Impl::Mode::None;
}

bool Recordset::adding() const
{
    return d->mode == Impl::Mode::Adding;
}

bool Recordset::findFirstByNumber(const QString &field, double number)
{
    d->checkOpen();
    const int f = d->field(field);
    if (!d->builtMap(f) && d->scannedFields.insert(f).second) {
        // A first find (the activation's clean-up, a single look-up) scans; the map is built
        // when the field is looked up again.
        const int index = d->scanForNumber(f, number);
        d->noMatch = index < 0;
        if (index >= 0) {
            d->moveTo(index);
            d->cacheRow(index); // read now, as a find by the map reads it: an edit that follows need not
        }
        return index >= 0;
    }
    const Impl::NumberMap &map = d->numberMap(f);
    const auto it = map.find(number);
    if (it != map.end()) {
        // The map knows this recordset's writes; a row another recordset has since deleted
        // or renumbered is passed over.
        for (const int index : it->second) {
            if (!d->cacheRow(index, true))
                continue;
            const auto n = Impl::numberOf(d->cachedValues[size_t(f)]);
            if (!n || *n != number)
                continue;
            d->noMatch = false;
            d->moveTo(index);
            d->cachedIndex = index; // just read afresh: an edit that follows need not read it again
            return true;
        }
    }
    d->noMatch = true;
    return false;
}

bool Recordset::noMatch() const
{
    return d->noMatch;
}

void Recordset::requery()
{
    d->checkOpen();
    if (d->observer)
        d->observer->aboutToReset();
    d->dropEdit();
    d->load();
    d->lastModified = -1;
    if (d->observer)
        d->observer->reset();
}

void Recordset::setObserver(RecordsetObserver *observer)
{
    d->observer = observer;
}

void Recordset::close()
{
    d->dropEdit();
    d->fetch.reset();
    d->insert.reset();
    d->updates.clear();
    d->del.reset();
    d->open = false;
}

bool Recordset::isOpen() const
{
    return d->open && !d->alive.expired();
}

EditScope::~EditScope()
{
    if (m_committed || !m_rs.isOpen() || !m_rs.editing())
        return;
    try {
        m_rs.cancelUpdate();
    } catch (...) {
        // The error that ended the work is the one reported.
    }
}

void EditScope::commit()
{
    m_rs.update();
    m_committed = true;
}

} // namespace store
