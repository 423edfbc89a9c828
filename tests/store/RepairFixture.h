#pragma once
// A database file of every table and the damage a repair must survive: what an independent
// read of a damaged copy finds of each table, to compare the repair with. Shared by the store's tests and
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
    }

    const QByteArray &bytes() const { return m_bytes; }
    qsizetype pageOf(const QByteArray &text) const { return m_bytes.indexOf(text) / kPage; } // from 0

    // The file after items first..last were deleted, their freed pages left as they were.
    QByteArray withItemsDeleted(int first, int last) const
    {
        const QString path = m_dir.filePath(u"deleted.db"_s);
        QFile::remove(path);
        storetest::writeFile(path, m_bytes);
        sqlite3 *db = nullptr;
        sqlite3_open(QFile::encodeName(path).constData(), &db);
        const QByteArray sql = "PRAGMA secure_delete=OFF; DELETE FROM Item WHERE rowid BETWEEN " + QByteArray::number(first)
            + " AND " + QByteArray::number(last);
        sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr);
        sqlite3_close(db);
        return storetest::readAll(path);
    }

    int rootOf(const char16_t *name) const
    {
        return storetest::query(m_path, u"SELECT rootpage FROM sqlite_master WHERE name = '"_s + QString::fromUtf16(name) + u"'"_s)
            .value(0)
            .toInt();
    }

    // The keys of every row of a table's shape wherever it lies in a damaged copy: each cell
    // of each table leaf page that the file really holds and its free list does not, whose
    // record has exactly one table's number of columns, each a text or a Null.
    static QSet<QString> readableRows(const QByteArray &b)
    {
        const auto byte = [&](qsizetype at) { return at < b.size() ? int(static_cast<unsigned char>(b[at])) : -1; };
        const auto u16 = [&](qsizetype at) { return byte(at) << 8 | byte(at + 1); };
        const auto u32 = [&](qsizetype at) { return qint64(u16(at)) << 16 | u16(at + 2); };
        const auto varint = [&](qsizetype &at) {
            qint64 v = 0;
            for (int i = 0; i < 9; ++i) {
                const int c = byte(at++);
                if (c < 0)
                    return qint64(-1);
                if (i == 8)
                    return v << 8 | c;
                v = v << 7 | (c & 0x7f);
                if (!(c & 0x80))
                    break;
            }
            return v;
        };
        QSet<qint64> free;
        for (qint64 trunk = u32(32); trunk > 1 && !free.contains(trunk) && (trunk - 1) * kPage < b.size(); trunk = u32((trunk - 1) * kPage)) {
            free.insert(trunk);
            const qint64 n = u32((trunk - 1) * kPage + 4);
            for (qint64 i = 0; i < n && i < kPage / 4; ++i)
                free.insert(u32((trunk - 1) * kPage + 8 + 4 * i));
        }
        QSet<QString> keys;
        for (qint64 page = 1; (page - 1) * kPage < b.size(); ++page) {
            const qsizetype start = (page - 1) * kPage;
            const qsizetype h = start + (page == 1 ? 100 : 0);
            if (free.contains(page) || byte(h) != 13)
                continue;
            for (int i = 0, cells = u16(h + 3); i < cells; ++i) {
                qsizetype at = start + u16(h + 8 + 2 * i);
                const qint64 size = varint(at);
                const qint64 rowid = varint(at);
                if (size < 0 || rowid < 0 || at + size > std::min(b.size(), start + kPage) || size > kPage - 35)
                    continue;
                const qsizetype record = at;
                const qint64 headerSize = varint(at);
                QList<qint64> lengths;
                bool text = true;
                while (at < record + headerSize && text) {
                    const qint64 type = varint(at);
                    text = type == 0 || (type >= 13 && type % 2 == 1);
                    lengths << (type == 0 ? -1 : (type - 13) / 2);
                }
                qsizetype value = record + headerSize;
                QList<QByteArray> values;
                for (const qint64 len : lengths) {
                    values << (len < 0 ? QByteArray() : b.mid(value, len));
                    value += std::max<qint64>(len, 0);
                }
                if (!text || value != record + size)
                    continue;
                for (const store::TableDef &t : store::tables())
                    if (qsizetype(t.fields.size()) == values.size()) {
                        const int k = t.keyField ? store::fieldIndex(t, QString::fromUtf16(t.keyField)) : -1;
                        // A key as SQLite gives a text back: up to a NUL in it.
                        keys.insert(QString::fromUtf16(t.name) + u':'
                                    + (k < 0 ? QString::number(rowid) : QString::fromUtf8(values[k].constData())));
                    }
            }
        }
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
};

} // namespace damaged
