#pragma once
// A database file of every table and the damage a repair must survive: what an independent
// read of a damaged copy can get, to compare the repair with. Shared by the store's tests and
// the repair benchmark.
#include "DamagedFile.h"
#include "StoreTestUtil.h"
#include "store/Database.h"
#include "store/Recordset.h"
#include "store/Schema.h"

#include <QSet>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <optional>

namespace damaged {

using namespace Qt::StringLiterals;

// A file of every table: 300 items (about nine to a page), 20 messages, 40 preset keys, the
// shop, the switches and one label format, 363 rows; and what a repair must know of it.
class Fixture {
public:
    static constexpr int kPage = 4096;
    static constexpr int kRows = 363;

    Fixture()
    {
        m_path = m_dir.filePath(u"fixture.MDB"_s);
        damaged::makeItems(m_path, 300);
        {
            auto db = store::Database::open(m_path);
            const auto add = [&](const QString &table, const QList<std::pair<QString, QString>> &fields) {
                auto rs = store::Recordset::openTable(*db, table);
                rs->addNew();
                for (const auto &[name, value] : fields)
                    rs->setValue(name, value);
                rs->update();
            };
            for (int n = 1; n <= 20; ++n)
                add(u"Kanggo"_s, {{u"cMesno"_s, QString::number(n).rightJustified(2)}, {u"cMesg1"_s, u"MSG"_s + QString::number(n)}});
            for (int n = 1; n <= 40; ++n)
                add(u"Preset"_s, {{u"cPreno"_s, QString::number(n).rightJustified(2)}, {u"cPreit"_s, u"KEY"_s + QString::number(n)}});
            add(u"Jumju"_s, {{u"cShopn"_s, u"가게"_s}, {u"cAddrn"_s, u"주소"_s}});
            add(u"Config"_s, {});
            add(u"Format"_s, {{u"cFmtno"_s, u"10"_s}});
        }
        m_bytes = storetest::readAll(m_path);
        const QString empty = m_dir.filePath(u"empty.MDB"_s);
        store::Database::create(empty);
        m_schemaPages = int(storetest::readAll(empty).size() / kPage);
        for (const QString &r : storetest::query(m_path, u"SELECT rootpage FROM sqlite_master"_s))
            m_roots.insert(r.toInt());
    }

    const QByteArray &bytes() const { return m_bytes; }
    qsizetype pageOf(const QByteArray &text) const { return m_bytes.indexOf(text) / kPage; } // from 0

    // The keys of every row that SQLite itself can read of a damaged copy, row by row by row id
    // and by one scan in row-id order, with the table definitions put back as they were
    // (the program knows its own schema).
    QSet<QString> readableRows(const QByteArray &damagedBytes) const
    {
        QByteArray b = damagedBytes;
        if (b.size() % kPage)
            b.append(QByteArray(kPage - b.size() % kPage, '\0'));
        for (int page = 1; page <= m_schemaPages; ++page)
            if (!m_roots.contains(page) && qsizetype(page) * kPage <= b.size())
                b.replace((page - 1) * kPage, kPage, m_bytes.mid((page - 1) * kPage, kPage));
        const QString path = m_dir.filePath(u"independent.db"_s);
        QFile::remove(path);
        storetest::writeFile(path, b);
        sqlite3 *db = nullptr;
        sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_exec(db, "PRAGMA writable_schema=ON", nullptr, nullptr, nullptr);
        QSet<QString> keys;
        for (const store::TableDef &t : store::tables()) {
            const QString name = QString::fromUtf16(t.name);
            const QString key = t.keyField ? quoted(t.keyField) : u"rowid"_s;
            const auto collect = [&](const QString &sql, std::optional<qint64> rowid) {
                sqlite3_stmt *s = nullptr;
                sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &s, nullptr);
                if (rowid)
                    sqlite3_bind_int64(s, 1, *rowid);
                while (sqlite3_step(s) == SQLITE_ROW)
                    if (sqlite3_column_type(s, 0) != SQLITE_NULL)
                        keys.insert(name + u':' + QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, 0))));
                sqlite3_finalize(s);
            };
            // A row counts when every column of it reads, its key first.
            QStringList columns{key};
            for (const store::FieldDef &f : t.fields)
                columns << quoted(f.name);
            const QString select = u"SELECT "_s + columns.join(u", "_s) + u" FROM "_s + name;
            for (qint64 rowid = 1; rowid <= 1000; ++rowid)
                collect(select + u" WHERE rowid = ?1"_s, rowid);
            collect(select + u" ORDER BY rowid"_s, std::nullopt);
        }
        sqlite3_close(db);
        return keys;
    }

    static QSet<QString> rowsOf(const QString &path)
    {
        QSet<QString> keys;
        for (const store::TableDef &t : store::tables()) {
            const QString name = QString::fromUtf16(t.name);
            for (const QString &k : storetest::query(path, u"SELECT "_s + (t.keyField ? quoted(t.keyField) : u"rowid"_s) + u" FROM "_s + name))
                keys.insert(name + u':' + k);
        }
        return keys;
    }

private:
    static QString quoted(const char16_t *name) { return u'"' + QString::fromUtf16(name) + u'"'; }

    QTemporaryDir m_dir;
    QString m_path;
    QByteArray m_bytes;
    int m_schemaPages = 0;
    QSet<int> m_roots;
};

} // namespace damaged
