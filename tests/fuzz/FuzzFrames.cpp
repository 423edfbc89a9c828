// Random byte streams from the scale into the frame routines over the in-memory line: they
// must never read or write outside the buffer they were given, and always return.
//
// Input: byte 0 chooses the routine (low two bits) and the gap between incoming bytes (next
// two bits); for sendBlocks bytes 1 and 2 are the record's length; the rest is what the
// scale sends.
#include "link/Frames.h"
#include "link/MemoryLink.h"
#include "link/XferBuf.h"
#include "platform/Clock.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

using namespace scalelink;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *bytes, size_t size)
{
    if (size < 1)
        return 0;
    static platform::ManualClock clock;
    platform::setClock(&clock);
    static const qint64 gaps[] = {0, 1000, 2999, 3001};
    const int mode = bytes[0] & 3;
    const qint64 gap = gaps[(bytes[0] >> 2) & 3];
    size_t at = 1;

    // Exactly the buffer's size on the heap, so a byte beyond it is caught.
    std::vector<quint8> data(XferBufSize);
    MemoryLink line;

    switch (mode) {
    case 0:
    case 1: {
        // Mode 1 receives into XferBuf itself, on the current link.
        line.feed(QByteArrayView(bytes + at, qsizetype(size - at)), 0, gap);
        setCurrentLink(&line);
        ReceiveState state;
        qint16 length = 0;
        const CancelCheck drained = [&] { return line.pending() == 0; };
        std::vector<quint8> answered; // the record last answered
        for (;;) {
            const FrameResult r = mode == 0 ? receiveFrame(line, state, length, data, drained)
                                            : receiveFrame(state, length, drained);
            if (r == FrameResult::Record && (length < 0 || length > XferBufSize))
                __builtin_trap();
            if (r == FrameResult::Record) {
                const quint8 *record = mode == 0 ? data.data() : XferBuf.data();
                // A block 0 sent again gives back the very record that was answered.
                if (state.again
                    && (qsizetype(answered.size()) != length || !std::equal(answered.begin(), answered.end(), record)))
                    __builtin_trap();
                // Records whose first byte is odd are refused, as a decoder's failure would.
                const bool refuse = (record[0] & 1) != 0;
                answered.assign(record, record + length);
                answerRecord(line, state, refuse ? AnswerStatus::Nak : AnswerStatus::Ack);
            }
            if (r != FrameResult::Record && r != FrameResult::Command)
                break;
        }
        break;
    }
    case 2: {
        line.setResponder([&](QByteArrayView) { return QByteArray(); });
        line.feed(QByteArrayView(bytes + at, qsizetype(size - at)), 1, gap);
        sendCommand(line, CommandLetter::Item);
        break;
    }
    case 3: {
        if (size < 3)
            return 0;
        qint16 length = 0;
        std::memcpy(&length, bytes + 1, 2);
        at = 3;
        line.feed(QByteArrayView(bytes + at, qsizetype(size - at)), 1, gap);
        const qint16 r = sendBlocks(line, CommandLetter::Format, length, data);
        if (r != 48 && r != 49 && r != 99)
            __builtin_trap();
        break;
    }
    }
    setCurrentLink(nullptr);
    platform::setClock(nullptr);
    return 0;
}
