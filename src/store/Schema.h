#pragma once
// The six tables of the database file, as data: creation, the defaults of a new row and the
// checks on update are all driven by this table.
#include <QString>
#include <QStringList>
#include <optional>
#include <span>

namespace store {

struct FieldDef {
    const char16_t *name;
    int size;                       // greatest length, in bytes of code page 949
    bool required;                  // a row must hold a value
    bool allowEmpty;                // the empty text "" may be stored
    const char16_t *defaultValue;   // nullptr: no default
};

struct TableDef {
    const char16_t *name;
    std::span<const FieldDef> fields;
    const char16_t *keyField;   // nullptr: no key and no index
    const char16_t *indexName;  // "idxItem" ...
};

// Item, Kanggo, Jumju, Preset, Format, Config, in the order they are created.
std::span<const TableDef> tables();
const TableDef *findTable(const QString &name); // case-insensitive, as the engine names them
int fieldIndex(const TableDef &table, const QString &field); // case-insensitive; -1 when unknown

} // namespace store
