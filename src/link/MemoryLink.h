#pragma once
// A scripted in-memory line for tests and the fuzzer. Time is platform::clock(): with a
// platform::ManualClock installed, a wait jumps the clock instead of sleeping.
//
//   platform::ManualClock clk; platform::setClock(&clk);
//   scalelink::MemoryLink line;
//   line.setResponder([](QByteArrayView frame) { return answerTo(frame); }); // scale's side
//   line.feed(bytes);               // bytes that arrive now (or after a pause)
//   ... sendCommand(line, ...) ...;  line.written() holds every byte the program wrote
#include "link/ByteLink.h"

#include <QByteArray>
#include <deque>
#include <functional>

namespace scalelink {

class MemoryLink final : public ByteLink {
public:
    // Gets each complete frame the program wrote (command frame, data block or answer
    // frame); the bytes it returns arrive responseDelayMs() after that frame's last byte.
    using Responder = std::function<QByteArray(QByteArrayView frame)>;

    bool readByte(qint64 deadlineMs, quint8 &b) override;
    bool writeByte(quint8 b) override;
    bool writeBytes(std::span<const quint8> bytes) override;
    void clearReceive() override;
    bool lost() const override { return m_lost && m_incoming.empty(); }

    // Bytes that arrive afterMs after the last byte already scheduled (or after now, when
    // that is later), with gapMs between each of them.
    void feed(QByteArrayView bytes, qint64 afterMs = 0, qint64 gapMs = 0);
    void setResponder(Responder r) { m_responder = std::move(r); }
    void setResponseDelayMs(qint64 ms) { m_responseDelayMs = ms; }
    qint64 responseDelayMs() const { return m_responseDelayMs; }

    const QByteArray &written() const { return m_written; }
    int clears() const { return m_clears; }
    int writeCalls() const { return m_writeCalls; } // each writeByte or writeBytes call counts one
    qsizetype pending() const { return qsizetype(m_incoming.size()); }
    // The far end goes away once the bytes fed so far have arrived: reads then fail at once.
    void hangUp() { m_lost = true; }
    void reset();

private:
    struct Arrival {
        qint64 atMs;
        quint8 byte;
    };
    void frameCheck();

    std::deque<Arrival> m_incoming;
    QByteArray m_written;
    QByteArray m_frame; // what the program wrote since its last complete frame
    Responder m_responder;
    qint64 m_responseDelayMs = 1;
    int m_clears = 0;
    int m_writeCalls = 0;
    bool m_lost = false;
};

} // namespace scalelink
