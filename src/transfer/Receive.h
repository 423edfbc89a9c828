#pragma once
// The receive's shared frame: frames taken from the scale until its end, each record stored
// by the decoder of its kind before its last block is answered.
#include "link/Frames.h"
#include "platform/RuntimeError.h"
#include "transfer/Kinds.h"
#include "transfer/Records.h"

#include <functional>
#include <optional>

namespace transfer {

// Decodes the record now in XferBuf (length bytes received) into its table. nullopt when the
// row is stored; else the failure, and the row stays as it was.
std::optional<platform::RuntimeError> decodeReceived(const KindInfo &kind, ReceiveTables &tables, qint16 length);

// Whether a failure is the file refusing writes (locked, read-only, full), so that no later
// record could be stored either.
bool fileRefuses(const platform::RuntimeError &e);

enum class ReceiveEnd {
    Complete,     // the scale's end command arrived
    BadData,      // a framing fault, an incomplete record (also one the end command cut
                  // short), or a record no command announced
    TimeOut,      // the scale fell silent inside a frame, or the line went away
    Cancelled,    // cancelCheck said so
    FileRefused,  // the file refused a write; the failing record was answered 30
};

struct ReceiveOutcome {
    ReceiveEnd end = ReceiveEnd::Complete;
    // Records answered 30 and not stored at a later try, each once: those that could not be
    // decoded or stored, one no command announced, and one refused as incomplete at the end.
    int lost = 0;
    // The last failure and the kind whose decoder met it (the refusal for FileRefused).
    std::optional<platform::RuntimeError> failure;
    const KindInfo *failedKind = nullptr;
};

// Told after every frame that does not end the receive; kindChanged when a command frame
// named the kind that follows (null for the end command, which is also told).
using FrameSeen = std::function<void(bool kindChanged, const KindInfo *kind)>;

// Receives on the current link into tables until the end command, a fault, a refusal of the
// file or a cancel. A record is answered 31 only once it is stored, 30 when it is not.
ReceiveOutcome receiveLoop(ReceiveTables &tables, const scalelink::CancelCheck &cancelCheck,
                           const FrameSeen &onFrame);

} // namespace transfer
