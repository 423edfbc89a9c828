#pragma once
// One open database file (an SQLite database holding the six tables).
#include "platform/RuntimeError.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>

struct sqlite3;

namespace store {

// The numbers of the failures this layer raises besides the common ones; their one text each
// is in the platform's table of errors.
namespace dberr {
using platform::err::CannotOpen;
using platform::err::DatabaseExists;
using platform::err::FileNotFound;
using platform::err::InvalidBookmark;
using platform::err::Locked;
using platform::err::NoSuchTable;
using platform::err::NothingRecovered;
using platform::err::ObjectClosed;
using platform::err::RecordDeleted;
using platform::err::StorageFailure;
} // namespace dberr

// Error number given when a file is not a database of this program (another engine's file,
// an empty file, a database without the six tables).
using platform::err::NotOurDatabase;

class Database {
public:
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    // Creates a new file with the whole schema: built under a temporary name in the same
    // folder and renamed into place, so it exists completely or not at all.
    // Throws platform::RuntimeError on failure.
    static void create(const QString &path);

    // Opens an existing file read-write. Throws RuntimeError: 3049 when SQLite finds the file
    // damaged; NotOurDatabase when it is not a database of this program; CannotOpen when it
    // cannot be written.
    // Whether the file is ours is decided before anything can change it: a refused file and
    // the files beside it stay as they were. A file of ours with an unfinished change beside
    // it (a hot journal) is copied with that journal to the next free backup name before
    // SQLite rolls the change back; rolledBackCopy then names the copy, even when the open
    // fails afterwards.
    static std::unique_ptr<Database> open(const QString &path, QString *rolledBackCopy = nullptr);

    const QString &path() const { return m_path; }
    sqlite3 *handle() const { return m_db; }
    bool isOpen() const { return m_db != nullptr; }

    // Recordsets hold this token and stop working once the database is closed.
    std::weak_ptr<const bool> aliveToken() const { return m_alive; }

    // Writes made through the program's recordsets, so that several recordsets over one table
    // see each other: every write counts in writeCount(); a write that adds a row or changes
    // the number a field reads as counts in the table's rowSetVersion() as well.
    quint64 writeCount() const { return m_writes; }
    quint64 rowSetVersion(const QString &table) const { return m_rowSetVersions.value(table.toLower()); }
    void noteWrite(const QString &table, bool rowSet);

    // A receive commits once a record and answers the scale only once that commit is on the
    // disk. The rollback journal costs several syncs and a file made and removed a commit; a
    // write-ahead log synced at every commit (synchronous FULL) costs one append and one sync.
    // beginLoggedCommits() puts the file in that mode (where the file system cannot hold the
    // log, the journal stays); endLoggedCommits() puts it back to one file with the rollback
    // journal, all commits taken in. Another connection to the file holds the log until it
    // lets go: then close() tries again, and the next open() puts the file back (after a
    // killed program too, taking the log's commits in).
    void beginLoggedCommits();
    void endLoggedCommits();
    bool loggedCommits() const { return m_logged; }
    // While logged, the log is written into the file only here, once it has grown by some
    // pages: a receive calls it after the scale has its answer, so that no answer waits for
    // the copy and its syncs.
    void checkpointLog();

    // Throws the RuntimeError that an SQLite result code stands for.
    [[noreturn]] void raiseSqlite(int rc) const;

    void close();

private:
    Database(sqlite3 *db, QString path);
    sqlite3 *m_db;
    QString m_path;
    std::shared_ptr<const bool> m_alive;
    quint64 m_writes = 0;
    bool m_logged = false;
    int m_logPages = 0; // in the log since its last checkpoint
    QHash<QString, quint64> m_rowSetVersions;
};

struct RepairReport {
    QString backupPath;            // where the damaged original was kept
    int rowsCopied = 0;
    int rowsLost = 0;              // rows the file held less rows copied, where it can tell
    bool rowsLostKnown = true;     // false when what survives tells too little to count
    QStringList unreadableTables;  // tables of which nothing could be read
};

// A repair stopped between keeping the damaged file aside and putting the new one in its place
// leaves the name free and the finished new file beside it: that file takes the name. False
// when the name is taken or no such file stands there.
bool completeInterruptedRepair(const QString &path);

// Copies every readable row into a new file with the schema, keeps the original beside it
// ("<name>.bak", ".bak1", ...) and puts the new file in its place. Throws on failure.
RepairReport repairDatabase(const QString &path);

} // namespace store
