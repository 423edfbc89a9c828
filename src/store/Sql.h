#pragma once
// Internal to the store: the few SQLite helpers its two sources share.
#include "platform/RuntimeError.h"

#include <QString>
#include <QStringView>

#include <sqlite3.h>

#include <memory>

namespace store::sql {

[[noreturn]] inline void fail(int number, const QString &description)
{
    throw platform::RuntimeError(number, description);
}

// Identifiers come from the schema table only, never from data.
inline QString quoted(QStringView identifier)
{
    return u'"' + identifier.toString() + u'"';
}

// Throws the RuntimeError that an SQLite result code stands for (in Database.cpp).
[[noreturn]] void raise(sqlite3 *db, int rc);

// Registers on a connection the SQL functions the recordsets' finds use (in Recordset.cpp).
void addFindFunctions(sqlite3 *db);

struct Finalize {
    void operator()(sqlite3_stmt *s) const { sqlite3_finalize(s); }
};
// A prepared statement, finalized however its scope is left.
using Statement = std::unique_ptr<sqlite3_stmt, Finalize>;

// Empty when SQLite refuses the text; for callers that treat a refusal as an answer.
inline Statement tryPrepare(sqlite3 *db, const QString &sql, unsigned flags = 0)
{
    sqlite3_stmt *s = nullptr;
    if (sqlite3_prepare_v3(db, sql.toUtf8().constData(), -1, flags, &s, nullptr) != SQLITE_OK) {
        sqlite3_finalize(s);
        return {};
    }
    return Statement(s);
}

inline Statement prepare(sqlite3 *db, const QString &sql, unsigned flags = 0)
{
    sqlite3_stmt *s = nullptr;
    const int rc = sqlite3_prepare_v3(db, sql.toUtf8().constData(), -1, flags, &s, nullptr);
    Statement owned(s);
    if (rc != SQLITE_OK)
        raise(db, rc);
    return owned;
}

} // namespace store::sql
