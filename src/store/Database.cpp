#include "store/Database.h"

#include "platform/RuntimeError.h"
#include "store/Schema.h"
#include "store/Sql.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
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

bool hasSqliteHeader(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        fail(dberr::CannotOpen, u"파일을 열 수 없습니다: "_s + f.errorString());
    static const QByteArray magic("SQLite format 3\0", 16);
    return f.read(16) == magic;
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
    QSet<QString> names;
    int rc;
    while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
        const QByteArray type(reinterpret_cast<const char *>(sqlite3_column_text(s.get(), 0)));
        if (type == "trigger" || type == "view")
            return Verdict::NotOurs;
        if (type == "table")
            names.insert(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s.get(), 1))).toLower());
    }
    if (rc != SQLITE_DONE)
        return damagedOrRaise(db, rc);
    for (const TableDef &t : tables())
        if (!names.contains(QString::fromUtf16(t.name).toLower()))
            return Verdict::NotOurs;
    for (const TableDef &t : tables()) {
        const sql::Statement info = sql::tryPrepare(db, u"PRAGMA table_info("_s + quoted(t.name) + u')');
        if (!info)
            return damage(sqlite3_extended_errcode(db)) ? Verdict::Damaged : Verdict::NotOurs;
        QSet<QString> columns;
        while ((rc = sqlite3_step(info.get())) == SQLITE_ROW)
            columns.insert(
                QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(info.get(), 1))).toLower());
        if (rc != SQLITE_DONE)
            return damagedOrRaise(db, rc);
        for (const FieldDef &f : t.fields)
            if (!columns.contains(QString::fromUtf16(f.name).toLower()))
                return Verdict::NotOurs;
    }
    return Verdict::Ours;
}

// A connection that cannot change the file or anything beside it: read-only and immutable,
// so no journal is played back, no write-ahead log read or merged, no lock or -shm file made.
Verdict judgeUntouched(const QString &path)
{
    const QString uri = u"file:"_s
        + QString::fromLatin1(QUrl::toPercentEncoding(QFileInfo(path).absoluteFilePath(), "/"))
        + u"?mode=ro&immutable=1"_s;
    Handle h;
    const int rc = sqlite3_open_v2(uri.toUtf8().constData(), &h.db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    if (rc != SQLITE_OK)
        return damagedOrRaise(h.db, rc);
    harden(h.db);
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

// Reads the rows of one table in rowid order; past an unreadable stretch it seeks the next
// readable row, so rows behind damage are still found. Rows lost are estimated from the gap
// in rowids, which the program's own writes keep dense.
class TableSalvage {
public:
    TableSalvage(sqlite3 *from, sqlite3 *to, const TableDef &table, RepairReport &report)
        : m_from(from), m_to(to), m_table(table), m_report(report)
    {
    }

    void run()
    {
        const QString columns = columnList();
        if (columns.isEmpty()) {
            m_report.unreadableTables << QString::fromUtf16(m_table.name);
            return;
        }
        const QString select = u"SELECT rowid, "_s + columns + u" FROM "_s + quoted(m_table.name);
        m_selectAfter = select + u" WHERE rowid > ?1 ORDER BY rowid"_s;
        m_selectOne = select + u" WHERE rowid = ?1"_s;
        QStringList params;
        for (int i = 0; i < m_copied.size(); ++i)
            params << u'?' + QString::number(i + 1);
        m_insert = sql::prepare(m_to, u"INSERT INTO "_s + quoted(m_table.name) + u" ("_s + columns + u") VALUES ("_s
                                          + params.join(u',') + u')');

        qint64 after = std::numeric_limits<qint64>::min();
        bool readAny = false;
        for (;;) {
            const qint64 startedAt = after;
            if (copyFrom(after, readAny) == Step::Done)
                return;
            if (after == startedAt && startedAt != std::numeric_limits<qint64>::min() && m_resumedAt == after) {
                // The row a probe could read fails when copied: give it up and go past it.
                ++m_report.rowsLost;
                ++after;
            }
            // Unreadable from here: find the smallest bound after which reading works again.
            qint64 bad = after;
            std::optional<Probe> good;
            qint64 goodBound = 0;
            for (int k = 0; k < 63; ++k) {
                const qint64 bound = saturatingAdd(after, qint64(1) << k);
                const Probe p = probe(bound);
                if (p.ok) {
                    good = p;
                    goodBound = bound;
                    break;
                }
                bad = bound;
                if (bound == std::numeric_limits<qint64>::max())
                    break;
            }
            if (!good) {
                ++m_report.rowsLost;
                if (!readAny)
                    m_report.unreadableTables << QString::fromUtf16(m_table.name);
                return;
            }
            while (goodBound - bad > 1) {
                const qint64 mid = bad + (goodBound - bad) / 2;
                const Probe p = probe(mid);
                if (p.ok) {
                    good = p;
                    goodBound = mid;
                } else {
                    bad = mid;
                }
            }
            if (!good->hasRow) {
                // The damage reaches the end of the table.
                ++m_report.rowsLost;
                return;
            }
            // Seeking past the bound may itself start in the damage, while the row at the
            // bound is readable on its own.
            qint64 next = good->firstRow;
            if (goodBound > after && readExact(goodBound)) {
                next = goodBound;
                readAny = true;
            }
            const qint64 base = after == std::numeric_limits<qint64>::min() ? 0 : after;
            m_report.rowsLost += int(std::clamp<qint64>(next - base - 1, 1, 1'000'000));
            after = next == goodBound ? goodBound : next - 1; // the row at the bound is copied
            m_resumedAt = after;
        }
    }

private:
    enum class Step { Done, Failed };
    struct Probe {
        bool ok = false;
        bool hasRow = false;
        qint64 firstRow = 0;
    };

    static qint64 saturatingAdd(qint64 a, qint64 b)
    {
        if (a > std::numeric_limits<qint64>::max() - b)
            return std::numeric_limits<qint64>::max();
        return a + b;
    }

    QString columnList()
    {
        // Only the columns of our schema that the damaged table has, by name.
        QSet<QString> present;
        {
            const sql::Statement s = sql::tryPrepare(m_from, u"PRAGMA table_info("_s + quoted(m_table.name) + u')');
            if (!s)
                return {};
            while (sqlite3_step(s.get()) == SQLITE_ROW)
                present.insert(
                    QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s.get(), 1))).toLower());
        }
        QStringList cols;
        for (const FieldDef &f : m_table.fields)
            if (present.contains(QString::fromUtf16(f.name).toLower())) {
                cols << quoted(f.name);
                m_copied << QString::fromUtf16(f.name);
            }
        return cols.join(u", "_s);
    }

    Probe probe(qint64 after)
    {
        Probe p;
        const sql::Statement s = sql::tryPrepare(m_from, m_selectAfter);
        if (!s)
            return p;
        sqlite3_bind_int64(s.get(), 1, after);
        const int rc = sqlite3_step(s.get());
        if (rc == SQLITE_ROW) {
            p.ok = p.hasRow = true;
            p.firstRow = sqlite3_column_int64(s.get(), 0);
        } else if (rc == SQLITE_DONE) {
            p.ok = true;
        }
        return p;
    }

    // Copies the row with exactly this rowid when it can be read.
    bool readExact(qint64 rowid)
    {
        const sql::Statement s = sql::tryPrepare(m_from, m_selectOne);
        if (!s)
            return false;
        sqlite3_bind_int64(s.get(), 1, rowid);
        const bool found = sqlite3_step(s.get()) == SQLITE_ROW;
        if (found)
            insertRow(s.get());
        return found;
    }

    Step copyFrom(qint64 &after, bool &readAny)
    {
        const sql::Statement s = sql::tryPrepare(m_from, m_selectAfter);
        if (!s)
            return Step::Failed;
        sqlite3_bind_int64(s.get(), 1, after);
        int rc;
        while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
            const qint64 rowid = sqlite3_column_int64(s.get(), 0);
            // Damaged page links can lead a scan round in a circle: rowids must grow.
            if (rowid <= after) {
                rc = SQLITE_CORRUPT;
                break;
            }
            readAny = true;
            after = rowid;
            insertRow(s.get());
        }
        return rc == SQLITE_DONE ? Step::Done : Step::Failed;
    }

    void insertRow(sqlite3_stmt *row)
    {
        sqlite3_stmt *ins = m_insert.get();
        sqlite3_reset(ins);
        sqlite3_clear_bindings(ins);
        for (int i = 0; i < m_copied.size(); ++i) {
            if (sqlite3_column_type(row, i + 1) == SQLITE_NULL)
                continue; // stays NULL
            const unsigned char *text = sqlite3_column_text(row, i + 1);
            const int len = sqlite3_column_bytes(row, i + 1);
            sqlite3_bind_text(ins, i + 1, reinterpret_cast<const char *>(text), len, SQLITE_TRANSIENT);
        }
        const int rc = sqlite3_step(ins);
        if (rc == SQLITE_DONE) {
            ++m_report.rowsCopied;
        } else if ((rc & 0xff) == SQLITE_CONSTRAINT) {
            ++m_report.rowsLost; // refused by a unique index or a rule of the schema
        } else {
            sql::raise(m_to, rc);
        }
    }

    sqlite3 *m_from;
    sqlite3 *m_to;
    const TableDef &m_table;
    RepairReport &m_report;
    QStringList m_copied;
    QString m_selectAfter; // the rows past a rowid, in rowid order
    QString m_selectOne;   // the row of one rowid
    sql::Statement m_insert;
    qint64 m_resumedAt = 0;
};

} // namespace

RepairReport repairDatabase(const QString &path)
{
    RepairReport report;
    Handle damaged;
    int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &damaged.db, SQLITE_OPEN_READONLY, nullptr);
    if (rc != SQLITE_OK)
        sql::raise(damaged.db, rc);

    NewFile file(path);
    try {
        for (const TableDef &t : tables())
            TableSalvage(damaged.db, file.h.db, t, report).run();
        // An empty file in place of the damaged one would look like a successful repair.
        if (report.rowsCopied == 0 && report.unreadableTables.size() == qsizetype(tables().size()))
            fail(dberr::NothingRecovered, u"읽을 수 있는 자료가 없어 파일을 그대로 두었습니다"_s);
        file.commit();
        sqlite3_close_v2(damaged.release());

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
