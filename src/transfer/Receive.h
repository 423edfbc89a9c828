#pragma once
// The receive's shared frame: frames taken from the scale until its end, each record handed
// to the decoder of its kind.
#include "link/Frames.h"
#include "transfer/Kinds.h"
#include "transfer/Records.h"

#include <functional>

namespace transfer {

// Decodes the record now in XferBuf (length bytes received) into its table. On a failure the
// row stays as it was, the decoder's error box is shown and false returned.
bool decodeReceived(const KindInfo &kind, ReceiveTables &tables, qint16 length);

enum class ReceiveEnd {
    Complete,  // the scale's end command arrived
    BadData,   // a framing fault, or a record that no command frame announced
    TimeOut,   // the scale fell silent
    Cancelled, // cancelCheck said so while waiting for a frame
};

// Told of every intact command frame: the kind that follows, or null for the end command.
using CommandSeen = std::function<void(const KindInfo *kind)>;

// Receives on the current link into tables until the end command, a fault or a cancel. A
// decoder's failure is reported by decodeReceived and does not end the receive.
ReceiveEnd receiveLoop(ReceiveTables &tables, const scalelink::CancelCheck &cancelCheck,
                       const CommandSeen &onCommand);

} // namespace transfer
