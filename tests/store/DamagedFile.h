#pragma once
// Builds a database file whose table Item has one unreadable page, the way a failing disk
// leaves it, and tells which rows stood on that page.
#include "TempDatabase.h"
#include "store/Recordset.h"

#include <QFile>
#include <QSet>
#include <QString>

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
