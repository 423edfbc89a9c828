#pragma once
// Internal to the store: reads the b-tree pages of a damaged SQLite file by hand, so that a
// repair can find the tables when the file's own table list is unreadable or wrong.
#include <QByteArray>
#include <QList>
#include <QSet>

namespace store::pages {

enum Type : unsigned char {
    InteriorIndex = 2,
    InteriorTable = 5,
    LeafIndex = 10,
    LeafTable = 13,
};

class FileImage {
public:
    // The page size comes from the header, or is SQLite's default when the header is broken;
    // a file cut in mid-page is padded with zeros to a whole page.
    explicit FileImage(QByteArray bytes);

    int pageSize() const { return m_pageSize; }
    int pageCount() const { return m_pageCount; }
    const QByteArray &bytes() const { return m_bytes; }

    // The b-tree type of a page (0 when it is none, or out of the file).
    int type(int page) const;
    // The number of columns of the records in the table b-tree under root; -1 when no leaf
    // of it can be read.
    int treeColumns(int root) const;
    // Table b-tree pages that no interior page of the file points to and that are not free:
    // the roots of whatever trees are left.
    QList<int> orphanTableRoots() const;

private:
    const unsigned char *page(int n) const;
    int headerOffset(int n) const { return n == 1 ? 100 : 0; }
    QList<int> children(int page) const; // of an interior table page
    int leafColumns(int page) const;
    QSet<int> freePages() const;

    QByteArray m_bytes;
    int m_pageSize = 4096;
    int m_usable = 4096;
    int m_pageCount = 0;
};

} // namespace store::pages
