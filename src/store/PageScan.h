#pragma once
// Internal to the store: reads the b-tree pages of a damaged SQLite file by hand, so that a
// repair can find the tables and their rows when the file's own table list is unreadable or
// wrong, and can tell which pages hold what.
#include <QByteArray>
#include <QList>
#include <QSet>

#include <optional>

namespace store::pages {

enum Type : unsigned char {
    InteriorIndex = 2,
    InteriorTable = 5,
    LeafIndex = 10,
    LeafTable = 13,
};

// One record of a table leaf: its row id and values; a value that is not a text or a Null
// makes the row one of no table of ours.
struct Row {
    qint64 rowid = 0;
    QList<std::optional<QByteArray>> values; // nullopt: Null
    bool textOnly = true;
};

// What a walk down a table's tree met.
struct TreeWalk {
    QList<int> leaves;   // leftmost first
    bool damaged = false; // a page that is not of a table tree, or does not read
    bool pastEnd = false; // a link to a page the file no longer holds
};

// What a walk down an index's tree read; whole only when every page of it read.
struct IndexRead {
    bool whole = false;
    QList<QByteArray> keys; // the indexed texts (Nulls left out)
    int entries = 0;
};

class FileImage {
public:
    // pageSize 0: the header's, or SQLite's default when the header gives none that can be.
    // A file cut in mid-page is read up to its last byte.
    explicit FileImage(QByteArray bytes, int pageSize = 0);

    int pageSize() const { return m_pageSize; }
    int pageCount() const { return m_pageCount; }

    // The b-tree type of a page (0 when it is none, or out of the file).
    int type(int page) const;
    // The number of columns of the records in the table b-tree under root; -1 when no leaf
    // of it can be read.
    int treeColumns(int root) const;
    // Table b-tree pages that no interior page of the file points to and that are not free:
    // the roots of whatever trees are left.
    QList<int> orphanTableRoots() const;
    // Pages on the file's free list: rows on them were deleted.
    QSet<int> freePages() const;

    TreeWalk walkTable(int root) const;
    // The rows of a table leaf that read whole; false when any cell of it does not.
    bool leafRows(int page, QList<Row> &rows) const;
    IndexRead readIndex(int root) const;

private:
    const unsigned char *page(int n) const;
    // Bytes of page n the file really holds (less than a page for one cut short).
    int held(int n) const;
    int headerOffset(int n) const { return n == 1 ? 100 : 0; }
    QList<int> children(int page) const; // of an interior table page
    int leafColumns(int page) const;
    // The payload of a cell, local part and overflow chain; nullopt when it does not read.
    // stored: the bytes the cell takes on its page after its two numbers.
    std::optional<QByteArray> payload(int page, int at, quint64 size, int maxLocal, int *stored = nullptr) const;

    QByteArray m_bytes;
    qsizetype m_size = 0; // before padding
    int m_pageSize = 4096;
    int m_headerPageSize = 0;
    int m_usable = 4096;
    int m_pageCount = 0;
};

} // namespace store::pages
