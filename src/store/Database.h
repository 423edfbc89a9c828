#pragma once
// One open database file (an SQLite database holding the six tables).
#include <QString>
#include <memory>

struct sqlite3;

namespace store {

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
    // damaged; NotOurDatabase (below) when it is not a database of this program.
    static std::unique_ptr<Database> open(const QString &path);

    const QString &path() const { return m_path; }
    sqlite3 *handle() const { return m_db; }
    bool hasTable(const QString &table) const;

    void close();

private:
    Database(sqlite3 *db, QString path) : m_db(db), m_path(std::move(path)) {}
    sqlite3 *m_db;
    QString m_path;
};

// Error number given when a file is not a database of this program (another engine's file,
// an empty file, a database without the six tables).
inline constexpr int NotOurDatabase = 3343;

struct RepairReport {
    QString backupPath;  // where the damaged original was kept
    int rowsCopied = 0;
    int rowsLost = 0;    // unreadable, or refused by the unique indexes
};

// Copies every readable row into a new file with the schema, keeps the original beside it
// ("<name>.bak", ".bak1", ...) and puts the new file in its place. Throws on failure.
RepairReport repairDatabase(const QString &path);

} // namespace store
