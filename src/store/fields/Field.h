#pragma once
// A stored name as the file spells it. Converts to a QString over the constant text without a
// copy, so `rs.text(item::Pluno)` reads like the literal it replaces.
#include <QString>

#include <string>

namespace store {

inline QString constantName(const char16_t *text)
{
    return QString::fromRawData(reinterpret_cast<const QChar *>(text),
                                qsizetype(std::char_traits<char16_t>::length(text)));
}

// A table's name.
struct Name {
    const char16_t *text;
    QString str() const { return constantName(text); }
    operator QString() const { return str(); }
};

// A field: its name and its greatest length in bytes of code page 949.
struct Field {
    const char16_t *name;
    int size;
    QString str() const { return constantName(name); }
    operator QString() const { return str(); }
};

} // namespace store
