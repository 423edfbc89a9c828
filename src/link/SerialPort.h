#pragma once
// (Namespace scalelink: "link" is taken by POSIX link(2).)
// The one serial port the scale hangs on: its name, opening and configuring it, and the
// byte primitives the frame protocol is built on.
#include <QString>

#include <span>

namespace scalelink {

// "COM1", "COM2", a device path ("/dev/ttyUSB0") or a name under /dev/ ("ttyUSB0").
extern QString PortName;
// True after a successful openPort, false after a failed one.
extern bool PortIsOpen;

// The device path a port name stands for: "COM<n>" is /dev/ttyS<n-1>, a name beginning
// with "/" is used as it stands, any other name is taken under /dev/.
QString devicePath(const QString &portName);
// Tests point "COM<n>" and bare names into a folder of their own, so they never open the
// machine's real ports; empty restores /dev.
void setDeviceFolder(const QString &folder);

// Opens PortName exclusively as a serial terminal at 38400 8N1, raw, no flow control.
// False when it failed, leaving PortIsOpen false; the caller tells the operator.
bool openPort();
// Closes the port if it is open (the port window does this before opening it again).
void closePort();
// The main window's shut-down: drops DTR, discards both queues and closes. Harmless when
// the port never opened.
void shutDownPort();

// Waits up to limit seconds (no sooner than limit seconds, counted in milliseconds) for one
// byte. False when none came; b is then unchanged.
bool readByte(qint16 limit, quint8 &b);
bool writeByte(const quint8 &b);
// A whole frame in one write, bounded as writeByte is for each byte's worth of waiting.
bool writeBytes(std::span<const quint8> bytes);
// Discards what has been received and not yet read; bytes still to be sent are kept.
void clearReceive();

// One deadline in whole seconds on a steady clock.
void setTimeLimit(qint16 n);
qint16 timeLeft();

} // namespace scalelink
