#include "link/Frames.h"

#include "link/XferBuf.h"
#include "platform/Clock.h"

#include <algorithm>
#include <array>
#include <bitset>

namespace scalelink {

namespace {

void writeAll(ByteLink &link, std::span<const quint8> bytes)
{
    // One write per byte; a failed write shows up as a missing answer.
    for (const quint8 b : bytes)
        link.writeByte(b);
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

void sendAnswer(ByteLink &link, AnswerStatus status, CommandLetter letter)
{
    std::array<quint8, 6> frame{Stx, FrameSecond, quint8(status), quint8(letter), Etx, 0};
    frame[5] = CheckByte(std::span(frame).subspan(1, 4));
    writeAll(link, frame);
}

} // namespace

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

quint8 CheckByte(std::span<const quint8> bytes)
{
    quint8 x = 0;
    for (const quint8 b : bytes)
        x ^= b;
    return x;
}

qint16 SendCommand(ByteLink &link, CommandLetter letter)
{
    std::array<quint8, 5> frame{Stx, FrameSecond, quint8(letter), Etx, 0};
    frame[4] = CheckByte(std::span(frame).subspan(1, 3));
    for (int attempt = 0; attempt < 3; ++attempt) {
        link.clearReceive();
        writeAll(link, frame);
        if (const quint8 status = readAnswer(link, letter))
            return status;
    }
    return 0;
}

qint16 SendCommand(CommandLetter letter)
{
    return SendCommand(currentLink(), letter);
}

qint16 SendBlocks(ByteLink &link, CommandLetter letter, qint16 length, std::span<const quint8> data)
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
        frame[5 + count] = CheckByte(std::span(frame).subspan(1, 4 + count));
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

qint16 SendBlocks(CommandLetter letter, qint16 length)
{
    return SendBlocks(currentLink(), letter, length, XferBuf);
}

FrameResult ReceiveFrame(ByteLink &link, CommandLetter &letter, qint16 &length, std::span<quint8> data,
                         const CancelCheck &cancel)
{
    // Only blocks that arrived intact count: top is the highest of them, and block 0
    // completes the record only when every block from top down to 1 is among them. A damaged
    // block counts for nothing, its number included: that may be the byte that was damaged.
    int top = 0;
    std::bitset<HighestReceivedBlock + 1> intact;
    std::array<quint8, BlockSize> block{};

    auto read = [&link](quint8 &b) {
        return link.readByte(platform::clock().nowMs() + ByteLimitMs, b);
    };

    for (;;) {
        quint8 b = 0;
        // The wait for a frame: in short steps when the caller can cancel it.
        const int stepMs = cancel ? 100 : ByteLimitMs;
        while (!link.readByte(platform::clock().nowMs() + stepMs, b)) {
            if (cancel && cancel())
                return FrameResult::Cancelled;
        }
        if (b != Stx)
            return FrameResult::Framing;
        if (!read(b))
            return FrameResult::TimeOut;
        quint8 x = b; // the second byte is not compared with 31
        quint8 c = 0;
        if (!read(c))
            return FrameResult::TimeOut;
        x ^= c;

        if (isCommandLetter(c)) {
            if (!read(b))
                return FrameResult::TimeOut;
            if (b != Etx)
                return FrameResult::Framing;
            x ^= Etx;
            quint8 check = 0;
            if (!read(check))
                return FrameResult::TimeOut;
            if (check == x) {
                letter = CommandLetter(c);
                sendAnswer(link, AnswerStatus::Ack, letter);
                return FrameResult::Command;
            }
            // A damaged command frame changes nothing; the scale sends it again.
            sendAnswer(link, AnswerStatus::Nak, CommandLetter(c));
            continue;
        }

        const int n = c;
        if (n > HighestReceivedBlock)
            return FrameResult::Framing;
        quint8 count = 0;
        if (!read(count))
            return FrameResult::TimeOut;
        x ^= count;
        const int size = std::min<int>(count, BlockSize);
        const int blockTop = std::max(top, n);
        const qsizetype at = qsizetype(blockTop - n) * BlockSize;
        if (at + size > qsizetype(data.size()))
            return FrameResult::Framing;
        for (int i = 0; i < size; ++i) {
            if (!read(block[i]))
                return FrameResult::TimeOut;
            x ^= block[i];
        }
        if (!read(b))
            return FrameResult::TimeOut;
        if (b != Etx)
            return FrameResult::NoEtx;
        x ^= Etx;
        quint8 check = 0;
        if (!read(check))
            return FrameResult::TimeOut;
        if (check != x) {
            // Neither the buffer nor top changes; the scale may send the block again.
            sendAnswer(link, AnswerStatus::Nak, letter);
            continue;
        }
        if (n > top) {
            // A new highest block begins the record again: blocks stored so far were placed
            // for a lower top and would land in the wrong place.
            intact.reset();
            top = n;
        }
        bool complete = true;
        if (n == 0) {
            for (int k = 1; k <= top; ++k)
                complete = complete && intact.test(k);
        }
        sendAnswer(link, complete ? AnswerStatus::Ack : AnswerStatus::Nak, letter);
        if (!complete)
            return FrameResult::Framing;
        std::copy_n(block.begin(), size, data.begin() + at);
        // A short block above 0 leaves a gap in its slot; no byte of an earlier record may
        // stay in it.
        if (n > 0 && size < BlockSize)
            std::fill(data.begin() + at + size, data.begin() + std::min<qsizetype>(at + BlockSize, data.size()),
                      quint8(0));
        intact.set(n);
        if (n == 0) {
            length = qint16(top * BlockSize + size);
            std::fill(data.begin() + length, data.end(), quint8(0));
            return FrameResult::Record;
        }
    }
}

FrameResult ReceiveFrame(CommandLetter &letter, qint16 &length, const CancelCheck &cancel)
{
    return ReceiveFrame(currentLink(), letter, length, XferBuf, cancel);
}

} // namespace scalelink
