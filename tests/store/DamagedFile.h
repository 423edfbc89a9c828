#pragma once
// Builds a database file whose table Item has one unreadable page, the way a failing disk
// leaves it, and tells which rows stood on that page.
#include "TempDatabase.h"
#include "store/Recordset.h"

#include <QFile>
#include <QSet>
#include <QString>

#include <sqlite3.h>

namespace damaged {

inline QString marker(int n)
{
    return QStringLiteral("ROW%1").arg(n, 4, 10, QLatin1Char('0'));
}

struct Result {
    int rows = 0;
    QSet<QString> lost; // markers of the rows on the broken page
};

// Creates a file holding `rows` items numbered from 1, each named by its marker, about nine
// to a page.
inline void makeItems(const QString &path, int rows)
{
    store::Database::create(path);
    auto db = store::Database::open(path);
    auto rs = store::Recordset::openTable(*db, QStringLiteral("Item"));
    const QString filler(100, QLatin1Char('x'));
    for (int n = 1; n <= rows; ++n) {
        rs->addNew();
        rs->setValue(QStringLiteral("cPluno"), QString::number(n).rightJustified(6, QLatin1Char(' ')));
        rs->setValue(QStringLiteral("cItmn1"), marker(n));
        rs->setValue(QStringLiteral("cItmn2"), filler);
        rs->setValue(QStringLiteral("cItmn3"), filler);
        rs->update();
    }
}

// Creates a file of `rows` items named "ITEM000001" ..., written in one transaction (set-up
// only: the program adds rows one by one), for files too large to fill row by row.
inline void makeManyItems(const QString &path, int rows)
{
    store::Database::create(path);
    auto db = store::Database::open(path);
    sqlite3_exec(db->handle(), "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db->handle(), "INSERT INTO Item (cPluno, cItmn1, cItmn2) VALUES (?, ?, ?)", -1, &st, nullptr);
    const QByteArray filler(100, 'x');
    for (int n = 1; n <= rows; ++n) {
        const QByteArray plu = QString::number(n).rightJustified(6).toLatin1();
        const QByteArray name = QStringLiteral("ITEM%1").arg(n, 6, 10, QLatin1Char('0')).toLatin1();
        sqlite3_bind_text(st, 1, plu.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, name.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 3, filler.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(db->handle(), "COMMIT", nullptr, nullptr, nullptr);
}

// Writes `rows` items and breaks the page holding the middle one.
inline Result makeDamaged(const QString &path, int rows = 300)
{
    Result r;
    r.rows = rows;
    makeItems(path, rows);
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite))
        return r;
    QByteArray bytes = f.readAll();
    const int pageSize = 4096;
    const qsizetype at = bytes.indexOf(marker(rows / 2).toLatin1());
    const qsizetype page = at / pageSize;
    const QByteArray pageBytes = bytes.mid(page * pageSize, pageSize);
    for (int n = 1; n <= rows; ++n)
        if (pageBytes.contains(marker(n).toLatin1()))
            r.lost.insert(marker(n));
    // An invalid page type: SQLite refuses the page and everything on it.
    for (int i = 0; i < 8; ++i)
        bytes[page * pageSize + i] = char(0xFF);
    f.seek(0);
    f.write(bytes);
    f.close();
    return r;
}

// Zeroes everything of a database made by makeDamaged but its 100-byte header: no page of
// any table is left to read.
inline void wipeAllPages(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite))
        return;
    const qint64 size = f.size();
    f.seek(100);
    f.write(QByteArray(size - 100, '\0'));
}

} // namespace damaged
