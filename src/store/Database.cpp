#include "store/Database.h"

#include "platform/RuntimeError.h"
#include "store/PageScan.h"
#include "store/Schema.h"
#include "store/Sql.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QTemporaryFile>

#include <QUrl>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <bit>
#include <functional>
#include <limits>
#include <optional>

using namespace Qt::StringLiterals;

namespace store {

using sql::fail;
using sql::quoted;

namespace {

int numberFor(int rc)
{
    switch (rc & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return platform::err::DamagedDatabase;
    case SQLITE_CANTOPEN:
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return dberr::CannotOpen;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return dberr::Locked;
    default:
        break;
    }
    switch (rc) {
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY:
        return platform::err::DuplicateKey;
    case SQLITE_CONSTRAINT_NOTNULL:
        return platform::err::RequiredFieldEmpty;
    case SQLITE_CONSTRAINT_CHECK:
        return platform::err::EmptyTextRefused;
    default:
        return dberr::StorageFailure;
    }
}

} // namespace

[[noreturn]] void sql::raise(sqlite3 *db, int rc)
{
    const int number = numberFor(rc);
    if (number == platform::err::DamagedDatabase || number == platform::err::DuplicateKey
        || number == platform::err::RequiredFieldEmpty || number == platform::err::EmptyTextRefused)
        platform::raise(number);
    if (number == dberr::Locked)
        fail(number, u"다른 프로그램이 사용 중이어서 변경할 수 없습니다"_s);
    const QString message = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    fail(number, u"데이터베이스 오류: "_s + message);
}

namespace {

void exec(sqlite3 *db, const QString &sql)
{
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        sql::raise(db, rc);
}

QString literal(QStringView text)
{
    QString t = text.toString();
    t.replace(u'\'', u"''"_s);
    return u'\'' + t + u'\'';
}

// The rules the file can carry itself, so that another tool writing it keeps them.
QString createTableSql(const TableDef &t)
{
    QStringList columns;
    for (const FieldDef &f : t.fields) {
        QString c = quoted(f.name) + u" TEXT"_s;
        if (f.required)
            c += u" NOT NULL"_s;
        if (f.defaultValue)
            c += u" DEFAULT "_s + literal(f.defaultValue);
        if (!f.allowEmpty)
            c += u" CHECK ("_s + quoted(f.name) + u" <> '')"_s;
        columns << c;
    }
    return u"CREATE TABLE "_s + quoted(t.name) + u" ("_s + columns.join(u", "_s) + u')';
}

QString createIndexSql(const TableDef &t)
{
    return u"CREATE UNIQUE INDEX "_s + quoted(t.indexName) + u" ON "_s + quoted(t.name) + u'(' + quoted(t.keyField)
        + u')';
}

// Objects of the file run nothing that its author wrote: no double-quoted text taken for a
// string, no function of the schema that is not harmless.
void harden(sqlite3 *db)
{
    sqlite3_extended_result_codes(db, 1);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
}

// Whether a name is taken, by a file, a folder or a link (even one that leads nowhere).
bool nameTaken(const QString &path)
{
#ifdef Q_OS_UNIX
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
#else
    const QFileInfo fi(path);
    return fi.exists() || fi.isSymLink();
#endif
}

// Gives a file a new name without following a link there and without replacing anything:
// a name already taken, even by a dangling link, fails. Never falls back to a copy.
bool placeFile(const QString &from, const QString &to)
{
#ifdef Q_OS_UNIX
    const QByteArray f = QFile::encodeName(from);
    const QByteArray t = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, f.constData(), AT_FDCWD, t.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without the flag: a hard link refuses a taken name as well.
    if (::link(f.constData(), t.constData()) != 0)
        return false;
    ::unlink(f.constData());
    return true;
#else
    return !nameTaken(to) && QFile::rename(from, to);
#endif
}

// Copies a file byte for byte to a name that must be free (no link followed).
bool copyFile(const QString &from, const QString &to)
{
#ifdef Q_OS_UNIX
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const int fd = ::open(QFile::encodeName(to).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                          0666);
    if (fd < 0)
        return false;
    QFile out;
    if (!out.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    out.setPermissions(in.permissions());
    bool ok = true;
    while (ok && !in.atEnd()) {
        const QByteArray chunk = in.read(1 << 20);
        ok = !chunk.isEmpty() && out.write(chunk) == chunk.size();
    }
    ok = ok && out.flush();
    out.close();
    if (!ok)
        QFile::remove(to);
    return ok;
#else
    return !nameTaken(to) && QFile::copy(from, to);
#endif
}

QString nextBackupPath(const QString &path)
{
    QString candidate = path + u".bak"_s;
    for (int n = 1; nameTaken(candidate) || nameTaken(candidate + u"-journal"_s); ++n)
        candidate = path + u".bak"_s + QString::number(n);
    return candidate;
}

struct Handle {
    sqlite3 *db = nullptr;
    ~Handle()
    {
        if (db)
            sqlite3_close_v2(db);
    }
    sqlite3 *release()
    {
        sqlite3 *d = db;
        db = nullptr;
        return d;
    }
};

void removeWithJournal(const QString &path)
{
    QFile::remove(path);
    QFile::remove(path + u"-journal"_s);
}

// A fresh file under a temporary name beside target, holding the whole schema and no rows,
// left open inside a transaction so the caller may add rows before committing.
QFile::Permissions newFilePermissions()
{
    QFile::Permissions p = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser
        | QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
#ifdef Q_OS_UNIX
    const mode_t mask = ::umask(0);
    ::umask(mask);
    if (mask & S_IWGRP)
        p &= ~QFile::WriteGroup;
    if (mask & S_IRGRP)
        p &= ~QFile::ReadGroup;
    if (mask & S_IWOTH)
        p &= ~QFile::WriteOther;
    if (mask & S_IROTH)
        p &= ~QFile::ReadOther;
#endif
    return p;
}

struct NewFile {
    QString tempPath;
    Handle h;

    explicit NewFile(const QString &target)
    {
        const QFileInfo fi(target);
        QTemporaryFile tmp(fi.absolutePath() + u"/."_s + fi.fileName() + u".new-XXXXXX"_s);
        tmp.setAutoRemove(false);
        if (!tmp.open())
            fail(dberr::CannotOpen, u"파일을 만들 수 없습니다: "_s + tmp.errorString());
        tempPath = tmp.fileName();
        tmp.close();
        // A temporary file is the owner's alone; the database takes the rights of the file it
        // replaces, or those any new file of the user gets.
        QFile::setPermissions(tempPath, QFileInfo::exists(target) ? QFile::permissions(target) : newFilePermissions());
        try {
            const int rc = sqlite3_open_v2(QFile::encodeName(tempPath).constData(), &h.db,
                                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
            if (rc != SQLITE_OK)
                sql::raise(h.db, rc);
            harden(h.db);
            exec(h.db, u"PRAGMA journal_mode=DELETE"_s);
            exec(h.db, u"BEGIN"_s);
            for (const TableDef &t : tables()) {
                exec(h.db, createTableSql(t));
                if (t.indexName)
                    exec(h.db, createIndexSql(t));
            }
        } catch (...) {
            discard();
            throw;
        }
    }

    void discard()
    {
        if (h.db) {
            sqlite3_close_v2(h.release());
        }
        removeWithJournal(tempPath);
    }

    void commit()
    {
        exec(h.db, u"COMMIT"_s);
        const int rc = sqlite3_close(h.db);
        h.db = nullptr;
        if (rc != SQLITE_OK)
            fail(dberr::StorageFailure, u"데이터베이스 파일을 닫을 수 없습니다"_s);
    }
};

// How many bits two texts of one length differ in; a large number when their lengths differ.
int bitsApart(QByteArrayView a, QByteArrayView b)
{
    if (a.size() != b.size())
        return std::numeric_limits<int>::max();
    int bits = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        bits += std::popcount(unsigned(static_cast<unsigned char>(a[i] ^ b[i])));
    return bits;
}

// A header a few flipped bits away from SQLite's is a damaged file of SQLite, not another
// program's file.
bool hasSqliteHeader(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        fail(dberr::CannotOpen, u"파일을 열 수 없습니다: "_s + f.errorString());
    static const QByteArray magic("SQLite format 3\0", 16);
    return bitsApart(f.read(16), magic) <= 3;
}

QString notOursText()
{
    return u"이 프로그램의 데이터베이스 파일이 아닙니다"_s;
}

enum class Verdict { Ours, NotOurs, Damaged };

bool damage(int rc)
{
    return (rc & 0xff) == SQLITE_CORRUPT || (rc & 0xff) == SQLITE_NOTADB;
}

Verdict damagedOrRaise(sqlite3 *db, int rc)
{
    if (damage(rc))
        return Verdict::Damaged;
    sql::raise(db, rc);
}

// Ours: the six tables with every column of the schema, and nothing that could run (a
// trigger, a view). Further tables and indexes are left alone.
Verdict judge(sqlite3 *db)
{
    const sql::Statement s = sql::tryPrepare(db, u"SELECT type, name FROM sqlite_master"_s);
    if (!s)
        return damagedOrRaise(db, sqlite3_extended_errcode(db));
    QList<QByteArray> listed; // names in the file's table list
    int rc;
    while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
        const QByteArray type(reinterpret_cast<const char *>(sqlite3_column_text(s.get(), 0)));
        if (type == "trigger" || type == "view")
            return Verdict::NotOurs;
        listed << QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(s.get(), 1))).toLower();
    }
    if (rc != SQLITE_DONE)
        return damagedOrRaise(db, rc);
    // A name a bit away from ours, in the list or in a definition, is a flipped bit, not
    // another program's table or column: the file is offered for repair.
    const auto oneBitOff = [](const QByteArray &found, const char16_t *ours) {
        return bitsApart(found, QString::fromUtf16(ours).toLower().toUtf8()) == 1;
    };
    // The tables as SQLite knows them from their definitions (a table without columns is none).
    for (const TableDef &t : tables()) {
        const sql::Statement info = sql::tryPrepare(db, u"PRAGMA table_info("_s + quoted(t.name) + u')');
        if (!info)
            return damage(sqlite3_extended_errcode(db)) ? Verdict::Damaged : Verdict::NotOurs;
        QList<QByteArray> columns;
        while ((rc = sqlite3_step(info.get())) == SQLITE_ROW)
            columns << QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(info.get(), 1))).toLower();
        if (rc != SQLITE_DONE)
            return damagedOrRaise(db, rc);
        if (columns.isEmpty()) {
            const QByteArray name = QString::fromUtf16(t.name).toLower().toUtf8();
            const bool flipped = std::any_of(listed.begin(), listed.end(), [&](const QByteArray &n) {
                return n == name || oneBitOff(n, t.name);
            });
            return flipped ? Verdict::Damaged : Verdict::NotOurs;
        }
        for (size_t i = 0; i < t.fields.size(); ++i) {
            const QByteArray name = QString::fromUtf16(t.fields[i].name).toLower().toUtf8();
            if (columns.contains(name))
                continue;
            // Only in a definition of our length: a table without one of our columns is not ours.
            const bool flipped = columns.size() == qsizetype(t.fields.size()) && oneBitOff(columns[qsizetype(i)], t.fields[i].name);
            return flipped ? Verdict::Damaged : Verdict::NotOurs;
        }
    }
    return Verdict::Ours;
}

// A connection that cannot change the file or anything beside it: read-only and immutable,
// so no journal is played back, no write-ahead log read or merged, no lock or -shm file made.
int openUntouched(const QString &path, Handle &h)
{
    const QString uri = u"file:"_s
        + QString::fromLatin1(QUrl::toPercentEncoding(QFileInfo(path).absoluteFilePath(), "/"))
        + u"?mode=ro&immutable=1"_s;
    const int rc = sqlite3_open_v2(uri.toUtf8().constData(), &h.db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    if (rc == SQLITE_OK)
        harden(h.db);
    return rc;
}

Verdict judgeUntouched(const QString &path)
{
    Handle h;
    const int rc = openUntouched(path, h);
    if (rc != SQLITE_OK)
        return damagedOrRaise(h.db, rc);
    return judge(h.db);
}

// A journal SQLite would play back into the file when it next reads it.
bool hotJournal(const QString &path)
{
    QFile j(path + u"-journal"_s);
    if (!j.open(QIODevice::ReadOnly) || j.size() == 0)
        return false;
    char first = 0;
    return j.getChar(&first) && first != 0;
}

// Keeps the file and its journal as they stand, before the roll-back changes the file.
QString keepBeforeRollBack(const QString &path)
{
    const QString copy = nextBackupPath(path);
    if (!copyFile(path, copy))
        fail(dberr::CannotOpen, u"파일을 복사할 수 없습니다: "_s + copy);
    if (!copyFile(path + u"-journal"_s, copy + u"-journal"_s)) {
        QFile::remove(copy);
        fail(dberr::CannotOpen, u"파일을 복사할 수 없습니다: "_s + copy + u"-journal"_s);
    }
    return copy;
}

} // namespace

Database::Database(sqlite3 *db, QString path)
    : m_db(db), m_path(std::move(path)), m_alive(std::make_shared<const bool>(true))
{
}

Database::~Database()
{
    close();
}

void Database::close()
{
    m_alive.reset();
    if (m_db) {
        // Statements of recordsets still alive are finalized later; close_v2 waits for them.
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
}

void Database::noteWrite(const QString &table, bool rowSet)
{
    ++m_writes;
    if (rowSet)
        ++m_rowSetVersions[table.toLower()];
}

void Database::raiseSqlite(int rc) const
{
    sql::raise(m_db, rc);
}

void Database::create(const QString &path)
{
    if (nameTaken(path)) // a link that leads nowhere as well: nothing is written through it
        fail(dberr::DatabaseExists, u"데이터베이스가 이미 있습니다"_s);
    NewFile file(path);
    try {
        file.commit();
        // Never replaces a name that appeared meanwhile, nor writes through a link standing there.
        if (!placeFile(file.tempPath, path))
            fail(dberr::CannotOpen, u"파일을 만들 수 없습니다: "_s + path);
    } catch (...) {
        file.discard();
        throw;
    }
}

std::unique_ptr<Database> Database::open(const QString &path, QString *rolledBackCopy)
{
    const QFileInfo fi(path);
    if (!fi.exists() || !fi.isFile())
        fail(dberr::FileNotFound, u"파일을 찾을 수 없습니다: "_s + path);
    if (!hasSqliteHeader(path))
        fail(NotOurDatabase, notOursText());
    // SQLite needs the folder as well, for its rollback journal.
    // The owner's write bit stands for the read-only attribute, even for a superuser.
    if (!fi.isWritable() || !(fi.permissions() & QFileDevice::WriteOwner)
        || !QFileInfo(fi.absolutePath()).isWritable())
        fail(dberr::CannotOpen, u"파일을 읽기 전용으로만 열 수 있습니다"_s);

    const bool journal = hotJournal(path);
    const Verdict before = judgeUntouched(path);
    if (before == Verdict::NotOurs)
        fail(NotOurDatabase, notOursText());
    // Half-written pages may look damaged until the journal has been played back.
    if (before == Verdict::Damaged && !journal)
        platform::raise(platform::err::DamagedDatabase);
    // Ours, with a change that did not finish: whether our own crash left it or another copy
    // of the file did, the roll-back stays SQLite's, but what stood there is kept.
    if (journal) {
        const QString copy = keepBeforeRollBack(path);
        if (rolledBackCopy)
            *rolledBackCopy = copy;
    }

    Handle h;
    int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &h.db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc != SQLITE_OK)
        sql::raise(h.db, rc);
    harden(h.db);
    if (sqlite3_db_readonly(h.db, "main") != 0)
        fail(dberr::CannotOpen, u"파일을 읽기 전용으로만 열 수 있습니다"_s);
    sqlite3_busy_timeout(h.db, 2000);

    switch (judge(h.db)) {
    case Verdict::NotOurs:
        fail(NotOurDatabase, notOursText());
    case Verdict::Damaged:
        platform::raise(platform::err::DamagedDatabase);
    case Verdict::Ours:
        break;
    }

    {
        const sql::Statement s = sql::prepare(h.db, u"PRAGMA quick_check"_s);
        rc = sqlite3_step(s.get());
        if (rc != SQLITE_ROW)
            sql::raise(h.db, rc == SQLITE_DONE ? SQLITE_CORRUPT : rc);
        const QByteArray first(reinterpret_cast<const char *>(sqlite3_column_text(s.get(), 0)));
        if (first != "ok")
            platform::raise(platform::err::DamagedDatabase);
    }
    // One file when closed: no write-ahead log left beside it.
    exec(h.db, u"PRAGMA journal_mode=DELETE"_s);
    return std::unique_ptr<Database>(new Database(h.release(), path));
}

namespace {

// Reads the rows of one tree in rowid order and hands each new one to `copy`. Past an
// unreadable stretch it looks for the next bound from which reading works again, so rows
// behind damage at the start, in the middle or at the end are all found. Only a row id that a
// larger one follows is taken as the place to go on from: a damaged row id may be far off.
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
            Attempt a = attempt(from);
            if (!a.error)
                return;
            hadError = true;
            // The program's rows are numbered from 1: damage before the first of them is
            // passed from 0, never by counting up from the smallest row id there is.
            const qint64 base = std::max(frontier.value_or(0), from == kStart ? 0 : from);
            if (base > from) {
                from = base;
                continue;
            }
            const std::optional<Resume> resume = skip(base);
            if (!resume || resume->finished)
                return;
            from = std::max(frontier.value_or(0), resume->bound);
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
    };
    struct Resume {
        qint64 bound;
        bool finished;
    };

    static qint64 plus(qint64 a, qint64 b)
    {
        return a > std::numeric_limits<qint64>::max() - b ? std::numeric_limits<qint64>::max() : a + b;
    }

    void confirm(qint64 rowid)
    {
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
                confirm(*previous);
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
                confirm(*previous);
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
    if (const sql::Statement s = sql::tryPrepare(db, u"PRAGMA table_info("_s + quoted(t.name) + u')')) {
        while (sqlite3_step(s.get()) == SQLITE_ROW)
            fileColumns << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s.get(), 1))).toLower();
    }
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
        if (nameTaken(journal))
            placeFile(journal, report.backupPath + u"-journal"_s);
        if (!placeFile(file.tempPath, path)) {
            placeFile(report.backupPath, path);
            fail(dberr::CannotOpen, u"복구한 파일을 제자리에 둘 수 없습니다: "_s + path);
        }
    } catch (...) {
        file.discard();
        throw;
    }
    return report;
}

} // namespace store
