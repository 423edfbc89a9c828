#include "store/Database.h"

#include "platform/RuntimeError.h"
#include "store/FileOps.h"
#include "store/Schema.h"
#include "store/Sql.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <bit>
#include <limits>

using namespace Qt::StringLiterals;

namespace store {

using sql::fail;
using sql::quoted;
using namespace files;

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
        || number == platform::err::RequiredFieldEmpty || number == platform::err::EmptyTextRefused
        || number == dberr::Locked)
        platform::raise(number);
    const QString message = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    fail(number, u"데이터베이스 오류: "_s + message);
}

namespace {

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

enum class Verdict { Ours, NotOurs, Damaged };

// How long a write waits for another program's lock on the file.
constexpr int BusyLimitMs = 2000;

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

// A column that keeps texts as texts (SQLite's text affinity). A declared type that opens with
// "TEXT", or a bit away from it, is ours whatever follows: a damaged definition runs the words
// after it into the type.
bool textColumn(const QByteArray &type)
{
    if (bitsApart(type.split(' ').constFirst(), "TEXT") <= 1)
        return true;
    return !type.contains("INT") && (type.contains("TEXT") || type.contains("CHAR") || type.contains("CLOB"));
}

// A table with row ids and without strict types, as the program creates them.
bool plainRowidTable(sqlite3 *db, const char16_t *name)
{
    const sql::Statement s = sql::tryPrepare(db, u"SELECT wr, strict FROM pragma_table_list WHERE schema = 'main' AND name = "_s
                                                     + u'\'' + QString::fromUtf16(name).replace(u'\'', u"''"_s) + u'\'');
    if (!s || sqlite3_step(s.get()) != SQLITE_ROW)
        return true; // the table list says nothing more than table_info did
    return sqlite3_column_int(s.get(), 0) == 0 && sqlite3_column_int(s.get(), 1) == 0;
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
        bool typed = false; // a column of ours declared other than as text
        while ((rc = sqlite3_step(info.get())) == SQLITE_ROW) {
            columns << QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(info.get(), 1))).toLower();
            const QByteArray type = QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(info.get(), 2))).toUpper();
            typed = typed || !textColumn(type);
        }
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
        // Another engine's kinds of table (no row ids, or strict types) are not the program's.
        if (typed || !plainRowidTable(db, t.name))
            return Verdict::NotOurs;
    }
    return Verdict::Ours;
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

// Drops the copy kept before a roll-back when the roll-back left the file as it was (a journal
// SQLite found nothing in to play back): nothing was undone, so nothing is told.
class RollBackCopy {
public:
    RollBackCopy(QString path, QString *named) : m_path(std::move(path)), m_named(named) {}
    ~RollBackCopy()
    {
        if (m_copy.isEmpty() || !sameBytes(m_copy, m_path))
            return;
        QFile::remove(m_copy);
        QFile::remove(m_copy + u"-journal"_s);
        if (m_named)
            m_named->clear();
    }
    RollBackCopy(const RollBackCopy &) = delete;
    RollBackCopy &operator=(const RollBackCopy &) = delete;

    void keep()
    {
        m_copy = keepBeforeRollBack(m_path);
        if (m_named)
            *m_named = m_copy;
    }

private:
    QString m_path;
    QString *m_named;
    QString m_copy;
};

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
        // One file when closed, wherever it can be done.
        endLoggedCommits();
        // Statements of recordsets still alive are finalized later; close_v2 waits for them.
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
}

namespace {

// The journal mode the file is in after the pragma; empty when SQLite refused the change.
QByteArray setJournalMode(sqlite3 *db, const char *mode)
{
    sqlite3_stmt *s = nullptr;
    QByteArray result;
    if (sqlite3_prepare_v2(db, (QByteArray("PRAGMA journal_mode=") + mode).constData(), -1, &s, nullptr) == SQLITE_OK
        && sqlite3_step(s) == SQLITE_ROW)
        result = QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(s, 0))).toLower();
    sqlite3_finalize(s);
    return result;
}

} // namespace

void Database::beginLoggedCommits()
{
    if (!m_db || m_logged)
        return;
    // FULL: the log is synced at every commit, so each commit is on the disk once it returns.
    exec(m_db, u"PRAGMA synchronous=FULL"_s);
    m_logged = setJournalMode(m_db, "WAL") == "wal";
    // In place of SQLite's checkpoint inside the commit that passes its limit.
    if (m_logged)
        sqlite3_wal_hook(
            m_db,
            [](void *self, sqlite3 *, const char *, int pages) {
                static_cast<Database *>(self)->m_logPages = pages;
                return SQLITE_OK;
            },
            this);
}

void Database::checkpointLog()
{
    // A log that grows makes every sync write the file's size as well; a short one is
    // written over from its start after each checkpoint.
    constexpr int pagesPerCheckpoint = 100;
    if (!m_db || !m_logged || m_logPages < pagesPerCheckpoint)
        return;
    sqlite3_wal_checkpoint_v2(m_db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    m_logPages = 0;
}

void Database::endLoggedCommits()
{
    if (!m_db || !m_logged)
        return;
    // Another connection holding the log would make this wait for the busy limit; the close
    // or the next open tries again.
    sqlite3_busy_timeout(m_db, 0);
    m_logged = setJournalMode(m_db, "DELETE") != "delete";
    sqlite3_busy_timeout(m_db, BusyLimitMs);
    if (!m_logged)
        sqlite3_wal_autocheckpoint(m_db, 1000); // SQLite's own, should another program's log appear
    m_logPages = 0;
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
        platform::raise(dberr::DatabaseExists);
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

namespace {

// A stop between keeping the damaged file aside and keeping its journal leaves that journal at
// the file's name: it goes beside the newest backup, as the repair would have put it, and never
// stays to be played back into the new file. False when it cannot be moved.
bool keepDamagedJournal(const QString &path)
{
    const QString journal = path + u"-journal"_s;
    if (!nameTaken(journal))
        return true;
    QString newest;
    QString candidate = path + u".bak"_s;
    for (int n = 1; nameTaken(candidate) || nameTaken(candidate + u"-journal"_s); ++n) {
        if (nameTaken(candidate))
            newest = candidate;
        candidate = path + u".bak"_s + QString::number(n);
    }
    return !newest.isEmpty() && !nameTaken(newest + u"-journal"_s) && placeFile(journal, newest + u"-journal"_s);
}

} // namespace

bool completeInterruptedRepair(const QString &path)
{
    if (nameTaken(path))
        return false;
    const QString prefix = u"."_s + QFileInfo(path).fileName() + u".new-"_s;
    for (const QString &f : repairLeftovers(path)) {
        // Finished: written whole and closed, so no journal stands beside it.
        if (!QFileInfo(f).fileName().startsWith(prefix) || f.endsWith(u"-journal"_s) || nameTaken(f + u"-journal"_s))
            continue;
        bool ours = false;
        try {
            ours = hasSqliteHeader(f) && judgeUntouched(f) == Verdict::Ours;
        } catch (const platform::RuntimeError &) {
        }
        if (ours && keepDamagedJournal(path) && placeFile(f, path))
            return true;
    }
    return false;
}

std::unique_ptr<Database> Database::open(const QString &path, QString *rolledBackCopy)
{
    completeInterruptedRepair(path);
    const QFileInfo fi(path);
    if (!fi.exists() || !fi.isFile())
        fail(dberr::FileNotFound, u"파일을 찾을 수 없습니다: "_s + path);
    if (!hasSqliteHeader(path))
        platform::raise(NotOurDatabase);
    // SQLite needs the folder as well, for its rollback journal.
    // The owner's write bit stands for the read-only attribute, even for a superuser.
    if (!fi.isWritable() || !(fi.permissions() & QFileDevice::WriteOwner)
        || !QFileInfo(fi.absolutePath()).isWritable())
        fail(dberr::CannotOpen, u"파일을 읽기 전용으로만 열 수 있습니다"_s);

    const bool journal = hotJournal(path);
    // A write-ahead log a killed receive left: its commits are taken in below. The judgement
    // reads the file alone, and pages a cut-short checkpoint wrote may look damaged without
    // the log.
    const bool log = QFileInfo(path + u"-wal"_s).size() > 0;
    const Verdict before = judgeUntouched(path);
    if (before == Verdict::NotOurs)
        platform::raise(NotOurDatabase);
    // The file is ours: what a repair of it left when it was stopped goes.
    for (const QString &f : repairLeftovers(path))
        QFile::remove(f);
    // Half-written pages may look damaged until the journal has been played back.
    if (before == Verdict::Damaged && !journal && !log)
        platform::raise(platform::err::DamagedDatabase);
    // Ours, with a change that did not finish: whether our own crash left it or another copy
    // of the file did, the roll-back stays SQLite's, but what stood there is kept.
    RollBackCopy kept(path, rolledBackCopy);
    if (journal)
        kept.keep();

    Handle h;
    // The connection is used from one thread only, so SQLite need not lock it on every call (a
    // pass over a large table makes several calls a row).
    int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &h.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    if (rc != SQLITE_OK)
        sql::raise(h.db, rc);
    harden(h.db);
    if (sqlite3_db_readonly(h.db, "main") != 0)
        fail(dberr::CannotOpen, u"파일을 읽기 전용으로만 열 수 있습니다"_s);
    sqlite3_busy_timeout(h.db, BusyLimitMs);
    sql::addFindFunctions(h.db);

    switch (judge(h.db)) {
    case Verdict::NotOurs:
        platform::raise(NotOurDatabase);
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
    // One file when closed: a write-ahead log left beside it (its commits read in above) is
    // written into the file and removed.
    exec(h.db, u"PRAGMA journal_mode=DELETE"_s);
    return std::unique_ptr<Database>(new Database(h.release(), path));
}

} // namespace store
