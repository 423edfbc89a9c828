#include "store/PageScan.h"


#include <algorithm>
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

FileImage::FileImage(QByteArray bytes, int pageSize) : m_bytes(std::move(bytes)), m_size(m_bytes.size())
{
    if (m_bytes.size() >= 100) {
        const auto *h = reinterpret_cast<const unsigned char *>(m_bytes.constData());
        quint32 size = be16(h + 16);
        if (size == 1)
            size = 65536;
        if (size >= 512 && size <= 65536 && (size & (size - 1)) == 0)
            m_headerPageSize = int(size);
        const int reserved = h[20];
        m_pageSize = pageSize ? pageSize : m_headerPageSize ? m_headerPageSize : m_pageSize;
        m_usable = m_pageSize - (reserved < 32 ? reserved : 0);
    } else if (pageSize) {
        m_pageSize = m_usable = pageSize;
    }
    if (m_bytes.size() % m_pageSize)
        m_bytes.append(QByteArray(m_pageSize - int(m_bytes.size() % m_pageSize), '\0'));
    m_pageCount = int(m_bytes.size() / m_pageSize);
}

int FileImage::held(int n) const
{
    if (n < 1 || n > m_pageCount)
        return 0;
    return int(std::clamp<qsizetype>(m_size - qsizetype(n - 1) * m_pageSize, 0, m_usable));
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
            || headerSize > quint64(end - record))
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


namespace {

int serialSize(quint64 type)
{
    static constexpr int kSizes[] = {0, 1, 2, 3, 4, 6, 8, 8, 0, 0};
    if (type < 10)
        return kSizes[type];
    if (type < 12)
        return -1;
    return int(std::min<quint64>((type - 12) / 2, quint64(1) << 30));
}

bool isText(quint64 type)
{
    return type >= 13 && (type & 1);
}

// A record as SQLite writes it: header, then values that fill the payload exactly.
bool parseRecord(const QByteArray &payload, QList<quint64> &types, QList<std::optional<QByteArray>> &values)
{
    const auto *begin = reinterpret_cast<const unsigned char *>(payload.constData());
    const unsigned char *end = begin + payload.size();
    const unsigned char *c = begin;
    quint64 headerSize = 0;
    if (!varint(c, end, headerSize) || headerSize < 1 || headerSize > quint64(payload.size()))
        return false;
    const unsigned char *headerEnd = begin + headerSize;
    qint64 content = 0;
    while (c < headerEnd) {
        quint64 type = 0;
        if (!varint(c, headerEnd, type))
            return false;
        const int size = serialSize(type);
        if (size < 0)
            return false;
        types << type;
        content += size;
    }
    if (c != headerEnd || qint64(headerSize) + content != payload.size())
        return false;
    const char *v = payload.constData() + headerSize;
    for (const quint64 type : types) {
        const int size = serialSize(type);
        values << (type == 0 ? std::nullopt : std::optional<QByteArray>(QByteArray(v, size)));
        v += size;
    }
    return true;
}

} // namespace

std::optional<QByteArray> FileImage::payload(int n, int at, quint64 size, int maxLocal, int *stored) const
{
    const int u = m_usable;
    const quint64 minLocal = quint64((u - 12) * 32 / 255 - 23);
    quint64 local = size;
    if (size > quint64(maxLocal)) {
        const quint64 k = minLocal + (size - minLocal) % quint64(u - 4);
        local = k <= quint64(maxLocal) ? k : minLocal;
    }
    if (size > quint64(1) << 30 || at + qint64(local) + (local < size ? 4 : 0) > held(n))
        return std::nullopt;
    if (stored)
        *stored = int(local) + (local < size ? 4 : 0);
    const unsigned char *p = page(n);
    QByteArray out(reinterpret_cast<const char *>(p + at), qsizetype(local));
    if (local == size)
        return out;
    int next = int(be32(p + at + local));
    QSet<int> visited;
    while (quint64(out.size()) < size) {
        if (visited.contains(next) || held(next) < 4)
            return std::nullopt;
        visited.insert(next);
        const unsigned char *o = page(next);
        const qsizetype part = std::min<qsizetype>(qsizetype(size) - out.size(), u - 4);
        if (4 + part > held(next))
            return std::nullopt;
        out.append(reinterpret_cast<const char *>(o + 4), part);
        next = int(be32(o));
    }
    return out;
}

TreeWalk FileImage::walkTable(int root) const
{
    TreeWalk w;
    QSet<int> visited;
    QList<std::pair<int, int>> stack{{root, 0}};
    while (!stack.isEmpty()) {
        const auto [n, depth] = stack.takeLast();
        if (n > m_pageCount || held(n) == 0) {
            (n > 0 ? w.pastEnd : w.damaged) = true;
            continue;
        }
        if (visited.contains(n) || depth > kMaxDepth) {
            w.damaged = true;
            continue;
        }
        visited.insert(n);
        const int t = type(n);
        if (t == LeafTable) {
            w.leaves << n;
            continue;
        }
        if (t != InteriorTable) {
            w.damaged = true;
            continue;
        }
        const unsigned char *p = page(n);
        const int h = headerOffset(n);
        const int cells = int(be16(p + h + 3));
        if (h + 12 + 2 * cells > held(n)) {
            w.damaged = true;
            continue;
        }
        QList<int> kids;
        for (int i = 0; i < cells; ++i) {
            const int at = int(be16(p + h + 12 + 2 * i));
            if (at < h + 12 + 2 * cells || at + 4 > held(n)) {
                w.damaged = true;
                continue;
            }
            kids << int(be32(p + at));
        }
        kids << int(be32(p + h + 8));
        for (auto it = kids.rbegin(); it != kids.rend(); ++it)
            stack.append({*it, depth + 1});
    }
    return w;
}

bool FileImage::leafRows(int n, QList<Row> &rows) const
{
    if (type(n) != LeafTable)
        return false;
    const unsigned char *p = page(n);
    const int h = headerOffset(n);
    const int cells = int(be16(p + h + 3));
    if (h + 8 + 2 * cells > held(n))
        return false;
    bool whole = true;
    const unsigned char *end = p + held(n);
    // The page's bytes must add up, as SQLite keeps them: cells, free blocks and fragments fill
    // its content area exactly. A cell count or pointer one bit off hides or doubles a row.
    int content = int(be16(p + h + 5));
    content = content == 0 ? 65536 : content;
    qint64 used = p[h + 7];
    for (int block = int(be16(p + h + 1)), guard = 0; block && whole; ++guard) {
        if (block < content || block + 4 > held(n) || guard > m_usable / 4) {
            whole = false;
            break;
        }
        used += be16(p + block + 2);
        const int next = int(be16(p + block));
        if (next && next <= block)
            whole = false;
        block = next;
    }
    for (int i = 0; i < cells; ++i) {
        const int at = int(be16(p + h + 8 + 2 * i));
        if (at < h + 8 + 2 * cells || at < content || at >= held(n)) {
            whole = false;
            continue;
        }
        const unsigned char *c = p + at;
        quint64 size = 0, rowid = 0;
        std::optional<QByteArray> bytes;
        int stored = 0;
        if (varint(c, end, size) && varint(c, end, rowid))
            bytes = payload(n, int(c - p), size, m_usable - 35, &stored);
        used += (c - p - at) + stored;
        Row row;
        QList<quint64> types;
        if (!bytes || !parseRecord(*bytes, types, row.values)) {
            whole = false;
            continue;
        }
        row.rowid = qint64(rowid);
        row.textOnly = std::all_of(types.begin(), types.end(), [](quint64 t) { return t == 0 || isText(t); });
        rows << row;
    }
    return whole && content >= h + 8 + 2 * cells && used == m_usable - content;
}

IndexRead FileImage::readIndex(int root) const
{
    IndexRead r;
    r.whole = true;
    const int maxLocal = (m_usable - 12) * 64 / 255 - 23;
    QSet<int> visited;
    QList<std::pair<int, int>> stack{{root, 0}};
    while (!stack.isEmpty() && r.whole) {
        const auto [n, depth] = stack.takeLast();
        const int t = type(n);
        if (visited.contains(n) || depth > kMaxDepth || (t != LeafIndex && t != InteriorIndex) || held(n) == 0) {
            r.whole = false;
            break;
        }
        visited.insert(n);
        const unsigned char *p = page(n);
        const int h = headerOffset(n);
        const int header = t == InteriorIndex ? 12 : 8;
        const int cells = int(be16(p + h + 3));
        if (h + header + 2 * cells > held(n)) {
            r.whole = false;
            break;
        }
        const unsigned char *end = p + held(n);
        for (int i = 0; i < cells && r.whole; ++i) {
            const int at = int(be16(p + h + header + 2 * i));
            const unsigned char *c = p + at;
            quint64 size = 0;
            std::optional<QByteArray> bytes;
            if (at >= h + header + 2 * cells && at + (t == InteriorIndex ? 4 : 0) < held(n)) {
                if (t == InteriorIndex) {
                    stack.append({int(be32(c)), depth + 1});
                    c += 4;
                }
                if (varint(c, end, size))
                    bytes = payload(n, int(c - p), size, maxLocal);
            }
            QList<quint64> types;
            QList<std::optional<QByteArray>> values;
            // An entry of a one-column index: the text, then the row id.
            if (!bytes || !parseRecord(*bytes, types, values) || types.size() != 2 || !(types[0] == 0 || isText(types[0]))
                || types[1] < 1 || types[1] > 9) {
                r.whole = false;
                break;
            }
            ++r.entries;
            if (values[0])
                r.keys << *values[0];
        }
        if (t == InteriorIndex)
            stack.append({int(be32(p + h + 8)), depth + 1});
    }
    return r;
}

} // namespace store::pages
