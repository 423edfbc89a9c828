/*
 * Plays the far end of a line from a queue of bytes, each stamped with its arrival time on the
 * platform clock. Written bytes are logged and gathered until they form a whole frame, which goes
 * to the responder; its reply joins the same queue. Reads look only at the front, so arrival times
 * must not decrease along the queue.
 */
#include "link/MemoryLink.h"

#include "link/Frames.h"
#include "platform/Clock.h"

namespace scalelink {

namespace {

// The length of the frame that starts at the front of bytes as the program writes them
// (02 31 then a letter, an answer status or a block number), or 0 while incomplete.
qsizetype programFrameLength(QByteArrayView bytes)
{
    if (bytes.size() < 3)
        return 0;
    // This byte alone tells the kinds apart, which needs block numbers below 0x30. A block with
    // count 250 is complete at 256 bytes.
    const quint8 c = quint8(bytes[2]);
    qsizetype need = 0;
    if (isCommandLetter(c))
        need = 5;
    else if (c == quint8(AnswerStatus::Ack) || c == quint8(AnswerStatus::Nak))
        need = 6;
    else if (bytes.size() >= 4)
        need = quint8(bytes[3]) + 6;
    else
        return 0;
    return bytes.size() >= need ? need : 0;
}

} // namespace

bool MemoryLink::readByte(qint64 deadlineMs, quint8 &b)
{
    platform::Clock &clock = platform::clock();
    const qint64 now = clock.nowMs();
    if (!m_incoming.empty() && m_incoming.front().atMs <= deadlineMs) {
        if (m_incoming.front().atMs > now)
            clock.sleepMs(int(m_incoming.front().atMs - now));
        b = m_incoming.front().byte;
        m_incoming.pop_front();
        return true;
    }
    // Bytes due after the deadline keep lost() false, so the wait then runs its full length.
    if (lost())
        return false;
    if (deadlineMs > now)
        clock.sleepMs(int(deadlineMs - now));
    return false;
}

bool MemoryLink::writeByte(quint8 b)
{
    ++m_writeCalls;
    m_written.append(char(b));
    m_frame.append(char(b));
    frameCheck();
    return true;
}

bool MemoryLink::writeBytes(std::span<const quint8> bytes)
{
    ++m_writeCalls;
    for (const quint8 b : bytes) {
        m_written.append(char(b));
        m_frame.append(char(b));
        // Run per byte because one call takes off at most one frame.
        frameCheck();
    }
    return true;
}

void MemoryLink::frameCheck()
{
    // The program's frames all begin 02 31; anything else in front is not a frame.
    while (!m_frame.isEmpty() && quint8(m_frame[0]) != Stx)
        m_frame.remove(0, 1);
    const qsizetype len = programFrameLength(m_frame);
    if (len == 0)
        return;
    const QByteArray frame = m_frame.left(len);
    m_frame.remove(0, len);
    if (m_responder)
        feed(m_responder(frame), m_responseDelayMs);
}

void MemoryLink::clearReceive()
{
    ++m_clears;
    const qint64 now = platform::clock().nowMs();
    // Later arrivals stay: sendBlocks clears after writing, so a reply delayed 1 ms survives where
    // one due immediately is dropped.
    while (!m_incoming.empty() && m_incoming.front().atMs <= now)
        m_incoming.pop_front();
}

void MemoryLink::feed(QByteArrayView bytes, qint64 afterMs, qint64 gapMs)
{
    qint64 at = platform::clock().nowMs();
    if (!m_incoming.empty())
        at = std::max(at, m_incoming.back().atMs);
    at += afterMs;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (i > 0)
            at += gapMs;
        m_incoming.push_back({at, quint8(bytes[i])});
    }
}

// The responder and its delay are kept.
void MemoryLink::reset()
{
    m_incoming.clear();
    m_written.clear();
    m_frame.clear();
    m_clears = 0;
    m_writeCalls = 0;
    m_lost = false;
}

} // namespace scalelink
