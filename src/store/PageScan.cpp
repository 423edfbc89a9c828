#include "store/PageScan.h"


#include <map>

namespace store::pages {

namespace {

quint32 be16(const unsigned char *p)
{
    return (quint32(p[0]) << 8) | p[1];
}

quint32 be32(const unsigned char *p)
{
    return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | p[3];
}

// SQLite's variable-length integer; false when it runs past end.
bool varint(const unsigned char *&p, const unsigned char *end, quint64 &value)
{
    value = 0;
    for (int i = 0; i < 9; ++i) {
        if (p >= end)
            return false;
        const unsigned char b = *p++;
        if (i == 8) {
            value = (value << 8) | b;
            return true;
        }
        value = (value << 7) | (b & 0x7f);
        if (!(b & 0x80))
            return true;
    }
    return true;
}

constexpr int kMaxDepth = 20;

} // namespace

FileImage::FileImage(QByteArray bytes) : m_bytes(std::move(bytes))
{
    if (m_bytes.size() >= 100) {
        const auto *h = reinterpret_cast<const unsigned char *>(m_bytes.constData());
        quint32 size = be16(h + 16);
        if (size == 1)
            size = 65536;
        if (size >= 512 && size <= 65536 && (size & (size - 1)) == 0)
            m_pageSize = int(size);
        const int reserved = h[20];
        m_usable = m_pageSize - (reserved < 32 ? reserved : 0);
    }
    if (m_bytes.size() % m_pageSize)
        m_bytes.append(QByteArray(m_pageSize - int(m_bytes.size() % m_pageSize), '\0'));
    m_pageCount = int(m_bytes.size() / m_pageSize);
}

const unsigned char *FileImage::page(int n) const
{
    if (n < 1 || n > m_pageCount)
        return nullptr;
    return reinterpret_cast<const unsigned char *>(m_bytes.constData()) + qsizetype(n - 1) * m_pageSize;
}

int FileImage::type(int n) const
{
    const unsigned char *p = page(n);
    if (!p)
        return 0;
    const unsigned char t = p[headerOffset(n)];
    return t == InteriorIndex || t == InteriorTable || t == LeafIndex || t == LeafTable ? t : 0;
}

QList<int> FileImage::children(int n) const
{
    QList<int> out;
    if (type(n) != InteriorTable)
        return out;
    const unsigned char *p = page(n);
    const int h = headerOffset(n);
    const int cells = int(be16(p + h + 3));
    if (h + 12 + 2 * cells > m_usable)
        return out;
    for (int i = 0; i < cells; ++i) {
        const int at = int(be16(p + h + 12 + 2 * i));
        if (at + 4 > m_usable)
            continue;
        out << int(be32(p + at));
    }
    out << int(be32(p + h + 8));
    return out;
}

int FileImage::leafColumns(int n) const
{
    const unsigned char *p = page(n);
    const int h = headerOffset(n);
    const int cells = int(be16(p + h + 3));
    if (h + 8 + 2 * cells > m_usable)
        return -1;
    // The most common count among the cells that read, so one damaged cell does not decide.
    std::map<int, int> counts;
    const unsigned char *end = p + m_usable;
    for (int i = 0; i < cells; ++i) {
        const int at = int(be16(p + h + 8 + 2 * i));
        if (at < h + 8 || at >= m_usable)
            continue;
        const unsigned char *c = p + at;
        quint64 payload = 0, rowid = 0, headerSize = 0;
        if (!varint(c, end, payload) || !varint(c, end, rowid))
            continue;
        const unsigned char *record = c;
        if (!varint(c, end, headerSize) || headerSize < 1 || headerSize > payload
            || record + headerSize > end)
            continue;
        int columns = 0;
        quint64 type = 0;
        bool ok = true;
        while (c < record + headerSize && (ok = varint(c, record + headerSize, type)))
            ++columns;
        if (ok && columns > 0)
            ++counts[columns];
    }
    int best = -1, bestCount = 0;
    for (const auto &[columns, count] : counts)
        if (count > bestCount) {
            best = columns;
            bestCount = count;
        }
    return best;
}

int FileImage::treeColumns(int root) const
{
    // Depth-first, leftmost first; a page already visited is a loop of damaged links.
    QSet<int> visited;
    QList<std::pair<int, int>> stack{{root, 0}};
    while (!stack.isEmpty()) {
        const auto [n, depth] = stack.takeLast();
        if (visited.contains(n) || depth > kMaxDepth)
            continue;
        visited.insert(n);
        const int t = type(n);
        if (t == LeafTable) {
            const int columns = leafColumns(n);
            if (columns > 0)
                return columns;
        } else if (t == InteriorTable) {
            const QList<int> kids = children(n);
            for (auto it = kids.rbegin(); it != kids.rend(); ++it)
                stack.append({*it, depth + 1});
        }
    }
    return -1;
}

QSet<int> FileImage::freePages() const
{
    QSet<int> out;
    const unsigned char *h = page(1);
    if (!h || QByteArray(reinterpret_cast<const char *>(h), 16) != QByteArray("SQLite format 3\0", 16))
        return out;
    int trunk = int(be32(h + 32));
    while (trunk > 1 && trunk <= m_pageCount && !out.contains(trunk)) {
        out.insert(trunk);
        const unsigned char *t = page(trunk);
        const quint32 leaves = be32(t + 4);
        if (leaves > quint32(m_usable / 4 - 2))
            break;
        for (quint32 i = 0; i < leaves; ++i)
            out.insert(int(be32(t + 8 + 4 * i)));
        trunk = int(be32(t));
    }
    return out;
}

QList<int> FileImage::orphanTableRoots() const
{
    QSet<int> pointedTo;
    for (int n = 1; n <= m_pageCount; ++n)
        for (const int child : children(n))
            pointedTo.insert(child);
    const QSet<int> free = freePages();
    QList<int> roots;
    for (int n = 2; n <= m_pageCount; ++n) {
        const int t = type(n);
        if ((t == InteriorTable || t == LeafTable) && !pointedTo.contains(n) && !free.contains(n))
            roots << n;
    }
    return roots;
}

} // namespace store::pages
