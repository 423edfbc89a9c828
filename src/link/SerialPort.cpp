#include "link/SerialPort.h"

#include "platform/Clock.h"

namespace scalelink {

QString PortName;
bool PortIsOpen = false;

// Placeholder until the serial port lands.
QString devicePath(const QString &portName) { return portName; }
void OpenPort() { PortIsOpen = false; }
void ClosePort() { PortIsOpen = false; }
void ShutDownPort() { PortIsOpen = false; }
bool ReadByte(qint16, quint8 &) { return false; }
bool WriteByte(const quint8 &) { return false; }
void ClearReceive() {}
void SetTimeLimit(qint16) {}
qint16 TimeLeft() { return 0; }

} // namespace scalelink
