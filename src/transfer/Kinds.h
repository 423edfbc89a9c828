#pragma once
// What differs between the six kinds of data in a send and a receive. Everything else is the
// one shared frame of SendFrame.cpp and Receive.cpp.
#include "link/Frames.h"
#include "store/Recordset.h"
#include "transfer/Transfer.h"

#include <span>

namespace transfer {

// How a send walks its records.
enum class Walk {
    Rows,       // one record per row of the selection
    FirstRow,   // one record from the first row only
    PresetKeys, // always 40 records, keys 40 down to 1
};

class ReceiveTables;

// Builds the record of one send step in XferBuf from position 0 and returns its length; 0 when
// the row has no text to send (items and messages). rows is positioned on the record's row
// (Walk::Rows, Walk::FirstRow); for Walk::PresetKeys step is the key number.
using Encoder = qint16 (*)(store::Recordset &rows, int step);
// Stores the record now in XferBuf (length bytes received); raises on failure.
using Decoder = void (*)(ReceiveTables &tables, qint16 length);

struct KindInfo {
    Kind kind;
    scalelink::CommandLetter letter; // command letter on the wire
    const char16_t *sendTag;       // the send routine, also its error title's tag
    const char16_t *receiveTag;    // the decoder, also its error title's tag
    const char16_t *emptyText;     // the send's box for an empty selection
    const char16_t *receiveLabel;  // shown while the kind arrives
    store::Selection (*selection)();
    Walk walk;
    const char16_t *keyField;      // the field that names a row in the failure boxes, or null
    const char16_t *recordName;    // how the failure boxes name the record ("호출번호 : ", "롬 스위치")
    const char16_t *noTextText;    // box text after the name for a row without text, or null
    Encoder encode;
    Decoder decode;
};

std::span<const KindInfo> kinds(); // in the order of Kind
const KindInfo &kindInfo(Kind kind);
const KindInfo *kindForLetter(scalelink::CommandLetter letter); // null for End

} // namespace transfer
