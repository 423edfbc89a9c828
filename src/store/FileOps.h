#pragma once
// Internal to the store: the file operations that opening, creating and repairing share.
#include <QString>
#include <QStringList>

#include <sqlite3.h>

namespace store::files {

void exec(sqlite3 *db, const QString &sql);
// Objects of the file run nothing that its author wrote: no double-quoted text taken for a
// string, no function of the schema that is not harmless.
void harden(sqlite3 *db);

// Whether a name is taken, by a file, a folder or a link (even one that leads nowhere).
bool nameTaken(const QString &path);
// Gives a file a new name without following a link there and without replacing anything:
// a name already taken, even by a dangling link, fails. Never falls back to a copy.
bool placeFile(const QString &from, const QString &to);
// Copies a file byte for byte to a name that must be free (no link followed).
bool copyFile(const QString &from, const QString &to);
// Whether two files hold the same bytes.
bool sameBytes(const QString &a, const QString &b);
// "<path>.bak", then ".bak1" ...: the first name free together with its "-journal".
QString nextBackupPath(const QString &path);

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

// What repairs of target left beside it: its new files under their temporary names (and their
// journals), newest first.
QStringList repairLeftovers(const QString &target);

// A fresh file under a temporary name beside target, holding the whole schema and no rows,
// left open inside a transaction so the caller may add rows before committing.
struct NewFile {
    QString tempPath;
    Handle h;

    explicit NewFile(const QString &target);
    void discard();
    void commit();
};

// A connection that cannot change the file or anything beside it: read-only and immutable,
// so no journal is played back, no write-ahead log read or merged, no lock or -shm file made.
int openUntouched(const QString &path, Handle &h);

} // namespace store::files
