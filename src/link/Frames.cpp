#include "link/Frames.h"

#include "link/XferBuf.h"
#include "platform/Clock.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <limits>
#include <optional>

namespace scalelink {

namespace {

void writeAll(ByteLink &link, std::span<const quint8> bytes)
{
    // A failed write shows up as a missing answer.
    link.writeBytes(bytes);
}

// Reads the answer to the frame just written. Returns its status byte (0x31 or 0x30), or 0
// when it failed: 3 seconds without a byte, a wrong check byte, or not complete within
// AnswerLimitMs of the frame's end even while bytes keep coming.
quint8 readAnswer(ByteLink &link, CommandLetter letter)
{
    const qint64 capMs = platform::clock().nowMs() + AnswerLimitMs;
    int pos = 0;
    quint8 x = 0;
    quint8 status = 0;
    for (;;) {
        quint8 b = 0;
        const qint64 deadline = std::min(platform::clock().nowMs() + ByteLimitMs, capMs);
        if (!link.readByte(deadline, b))
            return 0;
        if (pos == 5)
            return b == x ? status : 0;
        bool fits = false;
        switch (pos) {
        case 0: fits = b == Stx; break;
        case 1: fits = b == FrameSecond; break;
        case 2: fits = b == quint8(AnswerStatus::Ack) || b == quint8(AnswerStatus::Nak); break;
        case 3: fits = b == quint8(letter) || status == quint8(AnswerStatus::Nak); break;
        case 4: fits = b == Etx; break;
        }
        if (!fits) {
            // Start again with the next byte; the one that did not fit is dropped, even 02.
            pos = 0;
            x = 0;
            status = 0;
            continue;
        }
        if (pos >= 1)
            x ^= b;
        if (pos == 2)
            status = b;
        ++pos;
    }
}

// The reads of a received frame: each waits until its deadline, asking the cancel check at
// least every CancelStepMs, and gives up at once when the line is gone.
class FrameReader {
public:
    FrameReader(ByteLink &link, qint64 &nextCheckMs, const CancelCheck &cancel)
        : m_link(link), m_nextCheckMs(nextCheckMs), m_cancel(cancel) {}

    // nullopt when b was read, else how the frame ends.
    std::optional<FrameResult> read(qint64 deadlineMs, quint8 &b)
    {
        platform::Clock &clock = platform::clock();
        for (;;) {
            qint64 now = clock.nowMs();
            if (m_cancel && now >= m_nextCheckMs) {
                if (m_cancel())
                    return FrameResult::Cancelled;
                now = clock.nowMs();
                m_nextCheckMs = now + CancelStepMs;
            }
            // Without a cancel check the wait still goes in steps, so "no deadline" stays a
            // number the line can wait for.
            const qint64 step = m_cancel ? m_nextCheckMs : now + ByteLimitMs;
            if (m_link.readByte(std::min(deadlineMs, step), b))
                return std::nullopt;
            if (m_link.lost() || clock.nowMs() >= deadlineMs)
                return FrameResult::TimeOut;
        }
    }

    // The next count bytes belong to the frame: the line may take them in together, waiting
    // no longer than the read of one byte would before the cancel check.
    void expect(int count, qint64 deadlineMs)
    {
        m_link.expectBytes(count, m_cancel ? std::min(deadlineMs, m_nextCheckMs) : deadlineMs);
    }

private:
    ByteLink &m_link;
    qint64 &m_nextCheckMs;
    const CancelCheck &m_cancel;
};

} // namespace

void sendAnswer(ByteLink &link, AnswerStatus status, CommandLetter letter)
{
    std::array<quint8, 6> frame{Stx, FrameSecond, quint8(status), quint8(letter), Etx, 0};
    frame[5] = checkByte(std::span(frame).subspan(1, 4));
    writeAll(link, frame);
}

void sendAnswer(AnswerStatus status, CommandLetter letter)
{
    sendAnswer(currentLink(), status, letter);
}

void answerRecord(ByteLink &link, ReceiveState &state, AnswerStatus status)
{
    state.refused = status == AnswerStatus::Nak;
    state.accepted = status == AnswerStatus::Ack;
    sendAnswer(link, status, state.letter);
}

void answerRecord(ReceiveState &state, AnswerStatus status)
{
    answerRecord(currentLink(), state, status);
}

bool isCommandLetter(quint8 b)
{
    switch (CommandLetter(b)) {
    case CommandLetter::Item:
    case CommandLetter::Kanggo:
    case CommandLetter::Jumju:
    case CommandLetter::Preset:
    case CommandLetter::Format:
    case CommandLetter::Config:
    case CommandLetter::End: return true;
    }
    return false;
}

quint8 checkByte(std::span<const quint8> bytes)
{
    quint8 x = 0;
    for (const quint8 b : bytes)
        x ^= b;
    return x;
}

qint16 sendCommand(ByteLink &link, CommandLetter letter)
{
    std::array<quint8, 5> frame{Stx, FrameSecond, quint8(letter), Etx, 0};
    frame[4] = checkByte(std::span(frame).subspan(1, 3));
    for (int attempt = 0; attempt < 3; ++attempt) {
        link.clearReceive();
        writeAll(link, frame);
        if (const quint8 status = readAnswer(link, letter))
            return status;
    }
    return 0;
}

qint16 sendCommand(CommandLetter letter)
{
    return sendCommand(currentLink(), letter);
}

qint16 sendBlocks(ByteLink &link, CommandLetter letter, qint16 length, std::span<const quint8> data)
{
    constexpr qint16 failed = 99;
    if (length < 1 || length > XferBufSize || length > qsizetype(data.size()))
        return failed;
    int top = length / BlockSize;
    int rest = length % BlockSize;
    if (rest == 0) {
        --top;
        rest = BlockSize;
    }
    bool missing = false;
    bool refused = false;
    std::array<quint8, BlockSize + 6> frame{};
    for (int n = top; n >= 0; --n) {
        const int count = n > 0 ? BlockSize : rest;
        const int base = (top - n) * BlockSize;
        frame[0] = Stx;
        frame[1] = FrameSecond;
        frame[2] = quint8(n);
        frame[3] = quint8(count);
        std::copy_n(data.begin() + base, count, frame.begin() + 4);
        frame[4 + count] = Etx;
        frame[5 + count] = checkByte(std::span(frame).subspan(1, 4 + count));
        writeAll(link, std::span(frame).first(6 + count));
        link.clearReceive();
        switch (readAnswer(link, letter)) {
        case quint8(AnswerStatus::Ack): break;
        case quint8(AnswerStatus::Nak): refused = true; break;
        default: missing = true; break;
        }
    }
    if (missing)
        return failed;
    return refused ? qint16(AnswerStatus::Nak) : qint16(AnswerStatus::Ack);
}

qint16 sendBlocks(CommandLetter letter, qint16 length)
{
    return sendBlocks(currentLink(), letter, length, XferBuf);
}

FrameResult receiveFrame(ByteLink &link, ReceiveState &st, qint16 &length, std::span<quint8> data,
                         const CancelCheck &cancel)
{
    platform::Clock &clock = platform::clock();
    FrameReader in(link, st.nextCancelCheckMs, cancel);
    std::array<quint8, BlockSize> block{};
    constexpr qint64 never = std::numeric_limits<qint64>::max();

    st.again = false;
    st.acceptedAgain = false;
    st.refusedIncomplete = false;
    // Every end but a command frame closes the record in progress.
    const auto end = [&st](FrameResult r) {
        if (r != FrameResult::Command) {
            st.top = 0;
            st.intact.reset();
            st.damaged.reset();
            st.interrupted = false;
        }
        return r;
    };

    for (;;) {
        quint8 b = 0;
        if (const auto r = in.read(never, b))
            return end(*r);
        if (b != Stx)
            return end(FrameResult::Framing);
        qint64 frameEnd = never;
        const auto next = [&](quint8 &v) {
            return in.read(std::min(clock.nowMs() + ByteLimitMs, frameEnd), v);
        };
        const qint64 stxAt = clock.nowMs();
        // At least four more: 31, letter, 03 and check of a command frame; a block has more.
        in.expect(4, stxAt + ByteLimitMs);
        if (const auto r = next(b))
            return end(*r);
        quint8 x = b; // the second byte is not compared with 31
        quint8 c = 0;
        if (const auto r = next(c))
            return end(*r);
        x ^= c;

        if (isCommandLetter(c)) {
            if (const auto r = next(b))
                return end(*r);
            if (b != Etx)
                return end(FrameResult::Framing);
            x ^= Etx;
            quint8 check = 0;
            if (const auto r = next(check))
                return end(*r);
            if (check == x) {
                st.letter = CommandLetter(c);
                st.refused = false;
                st.accepted = false;
                // Blocks above 0 without their block 0: whatever block 0 comes next does not
                // complete them. Damage before this frame belongs to no record that follows.
                st.interrupted = st.interrupted || st.intact.any();
                st.damaged.reset();
                if (!st.interrupted)
                    st.top = 0;
                sendAnswer(link, AnswerStatus::Ack, st.letter);
                return end(FrameResult::Command);
            }
            // A damaged command frame changes nothing; the scale sends it again.
            sendAnswer(link, AnswerStatus::Nak, CommandLetter(c));
            continue;
        }

        const int n = c;
        if (n > HighestReceivedBlock)
            return end(FrameResult::Framing);
        frameEnd = stxAt + BlockLimitMs;
        quint8 count = 0;
        if (const auto r = next(count))
            return end(*r);
        x ^= count;
        const int size = std::min<int>(count, BlockSize);
        in.expect(size + 2, std::min(clock.nowMs() + ByteLimitMs, frameEnd)); // the data, 03, check
        const int blockTop = std::max(st.top, n);
        const qsizetype at = qsizetype(blockTop - n) * BlockSize;
        if (at + size > qsizetype(data.size()))
            return end(FrameResult::Framing);
        for (int i = 0; i < size; ++i) {
            if (const auto r = next(block[i]))
                return end(*r);
            x ^= block[i];
        }
        if (const auto r = next(b))
            return end(*r);
        if (b != Etx)
            return end(FrameResult::NoEtx);
        x ^= Etx;
        quint8 check = 0;
        if (const auto r = next(check))
            return end(*r);
        if (check != x) {
            // Neither the buffer nor top changes; the scale may send the block again. Its
            // number may be the damaged byte, so the number as read stays owed.
            st.damaged.set(n);
            sendAnswer(link, AnswerStatus::Nak, st.letter);
            continue;
        }
        if (n > st.top) {
            // A new highest block begins the record again: blocks stored so far were placed
            // for a lower top and would land in the wrong place.
            st.intact.reset();
            st.top = n;
        }
        // An intact block pays what damaged blocks of its number or lower owed.
        std::bitset<HighestReceivedBlock + 1> above;
        above.set();
        st.damaged &= above << (n + 1);
        if (n > 0) {
            st.refused = false;
            st.accepted = false;
            std::copy_n(block.begin(), size, data.begin() + at);
            // A short block above 0 leaves a gap in its slot; no byte of an earlier record
            // may stay in it.
            if (size < BlockSize)
                std::fill(data.begin() + at + size, data.begin() + std::min<qsizetype>(at + BlockSize, data.size()),
                          quint8(0));
            st.intact.set(n);
            sendAnswer(link, AnswerStatus::Ack, st.letter);
            continue;
        }
        // After a 30, or a 31 lost on the line, the scale sends block 0 again: the same bytes
        // are that record's retry, never a record of their own (its last block alone could
        // read as one).
        const bool wasAccepted = st.accepted;
        const bool retry = (st.refused || st.accepted) && st.top == 0 && qsizetype(st.record.size()) - st.block0At == size
                           && std::equal(block.begin(), block.begin() + size, st.record.begin() + st.block0At);
        st.refused = false;
        st.accepted = false;
        bool complete = !st.interrupted && st.damaged.none();
        for (int k = 1; k <= st.top; ++k)
            complete = complete && st.intact.test(k);
        if (!complete) {
            sendAnswer(link, AnswerStatus::Nak, st.letter);
            st.refusedIncomplete = true;
            return end(FrameResult::Framing);
        }
        if (retry) {
            std::copy(st.record.begin(), st.record.end(), data.begin());
            length = qint16(st.record.size());
            st.again = true;
            st.acceptedAgain = wasAccepted;
        } else {
            std::copy_n(block.begin(), size, data.begin() + at);
            length = qint16(st.top * BlockSize + size);
            st.record.assign(data.begin(), data.begin() + length);
            st.block0At = at;
        }
        std::fill(data.begin() + length, data.end(), quint8(0));
        // Block 0 stays unanswered: the caller answers once the record is stored or not.
        return end(FrameResult::Record);
    }
}

FrameResult receiveFrame(ReceiveState &state, qint16 &length, const CancelCheck &cancel)
{
    return receiveFrame(currentLink(), state, length, XferBuf, cancel);
}

} // namespace scalelink
