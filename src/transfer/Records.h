#pragma once
// The six wire records: an encoder that builds one in XferBuf from a row, and a decoder that
// merges one received record into its table.
#include "store/Recordset.h"
#include "store/fields/Config.h"
#include "transfer/Transfer.h"

#include <array>
#include <memory>

namespace transfer {

// The receive's six recordsets, one per table, indexed by the kind that writes it.
class ReceiveTables {
public:
    // Opens the tables of store::tables() (in the order of Kind) on db; throws when one is
    // missing, keeping the ones already open for close(). While they are open the file takes
    // its commits through the write-ahead log (each still synced before it returns); close()
    // puts it back to one file.
    void open(store::Database &db);
    void close();
    // Between records, once the scale has its answer: the log's upkeep.
    void betweenRecords();

    store::Recordset &operator[](Kind kind) { return *m_rs[size_t(kind)]; }
    store::Recordset *find(Kind kind) { return m_rs[size_t(kind)].get(); } // null when not open

private:
    std::array<std::unique_ptr<store::Recordset>, 6> m_rs;
    std::weak_ptr<const bool> m_dbAlive;
    store::Database *m_db = nullptr;
};

// Edits the row whose keyField holds the number of key, or adds one.
void editOrAdd(store::Recordset &rs, const QString &keyField, const QString &key);

// Encoders (see Kinds.h for the contract).
qint16 encodeItem(store::Recordset &rows, int step);
qint16 encodeMessage(store::Recordset &rows, int step);
qint16 encodeShop(store::Recordset &rows, int step);
qint16 encodePreset(store::Recordset &rows, int key);
qint16 encodeFormat(store::Recordset &rows, int step);
qint16 encodeConfig(store::Recordset &rows, int step);

// The shop's first row has neither a name nor an address (blanks and Null count as empty).
bool shopIsEmpty(const store::Recordset &rows);

// Decoders of the record in XferBuf; length is the count of bytes received.
void decodeItem(ReceiveTables &tables, qint16 length);
void decodeMessage(ReceiveTables &tables, qint16 length);
void decodeShop(ReceiveTables &tables, qint16 length);
void decodePreset(ReceiveTables &tables, qint16 length);
void decodeFormat(ReceiveTables &tables, qint16 length);
void decodeConfig(ReceiveTables &tables, qint16 length);

inline constexpr qint16 FormatRecordLength = 1024;
inline constexpr qint16 SwitchCount = store::config::SwitchCount;

} // namespace transfer
