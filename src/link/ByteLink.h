#pragma once
// The few byte operations the frame protocol needs, so the frames run over the serial port in
// the program and over a scripted in-memory line in tests.
#include <QtGlobal>

#include <span>

namespace scalelink {

class ByteLink {
public:
    virtual ~ByteLink() = default;
    // Waits for one byte until deadlineMs on platform::clock(). False when the deadline came
    // first; b is then unchanged.
    virtual bool readByte(qint64 deadlineMs, quint8 &b) = 0;
    virtual bool writeByte(quint8 b) = 0;
    // A whole frame. A line that can hand the bytes over in one call does, so that no turn of
    // the program stands between them; by default each byte is written on its own. False when
    // any byte failed (the rest are still tried: a failed write shows up as a missing answer).
    virtual bool writeBytes(std::span<const quint8> bytes)
    {
        bool ok = true;
        for (const quint8 b : bytes)
            ok = writeByte(b) && ok;
        return ok;
    }
    // The reader knows that count more bytes are on their way (the rest of a frame): a line
    // that would wake the program for every byte may wait, at most until deadlineMs, until
    // all but the last of them can be there, so that one wake-up takes them together. The
    // last is read as ever, so an answer waits no longer. Does nothing by default.
    virtual void expectBytes(int count, qint64 deadlineMs)
    {
        Q_UNUSED(count);
        Q_UNUSED(deadlineMs);
    }
    // Discards what has arrived and not yet been read.
    virtual void clearReceive() = 0;
    // Whether bytes can pass at all; a line that is not open only ever times out.
    virtual bool isOpen() const { return true; }
    // True once the far end is gone (a device unplugged, a hang-up): reads then fail at once.
    virtual bool lost() const { return false; }
};

// The serial port of SerialPort.h as a ByteLink.
ByteLink &serialLink();

// The link the frame routines use when none is given: the serial port unless a test put
// another one in its place (nullptr restores the serial port).
ByteLink &currentLink();
void setCurrentLink(ByteLink *link);

} // namespace scalelink
