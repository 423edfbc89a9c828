#pragma once
// The decoders' shared frame: one received record handed to the decoder of its kind.
#include "transfer/Kinds.h"
#include "transfer/Records.h"

namespace transfer {

// The recordset a kind's decoder writes.
store::Recordset *tableOf(ReceiveTables &tables, Kind kind);

// Decodes the record now in XferBuf (length bytes received) into its table. On a failure the
// row stays as it was, the decoder's error box is shown and false returned.
bool decodeReceived(const KindInfo &kind, ReceiveTables &tables, qint16 length);

} // namespace transfer
