#include "link/SerialPort.h"

#include "link/ByteLink.h"
#include "platform/Clock.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSerialPort>

#include <chrono>
#include <memory>
#include <thread>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace scalelink {

QString PortName;
bool PortIsOpen = false;

namespace {

std::unique_ptr<QSerialPort> g_port;
qint64 g_deadline = 0; // seconds, for setTimeLimit / timeLeft
// The device went away under the open port (unplugged, hung up): every read and write then
// fails at once instead of waiting out its limit, until the port is opened again.
bool g_lost = false;

constexpr int WriteLimitMs = 100 + 3000; // one byte: 100 ms a byte plus 3000 ms
constexpr int Baud = 38400;
constexpr qint64 ByteMicros = 10 * 1'000'000 / Baud; // a start bit, eight data bits, a stop bit

void closeQuietly()
{
    if (g_port) {
        if (g_port->isOpen())
            g_port->close();
        g_port.reset();
    }
    PortIsOpen = false;
    g_lost = false;
}

// A read error or hang-up: the device is gone, not merely quiet.
bool lineGone(QSerialPort::SerialPortError e)
{
    return e == QSerialPort::ResourceError || e == QSerialPort::ReadError;
}

// Only a character device may be opened: a stored name that points at a plain file must
// never be written to, whatever it holds.
bool isCharacterDevice(const QString &path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISCHR(st.st_mode);
}

bool openAndConfigure(const QString &name)
{
    // One device under two spellings must meet the same lock, so it is opened by its one
    // canonical path.
    const QString path = QFileInfo(name).canonicalFilePath();
    if (path.isEmpty() || !isCharacterDevice(path))
        return false;
    auto port = std::make_unique<QSerialPort>();
    port->setPortName(path);
    // QSerialPort opens exclusively (lock file and TIOCEXCL) and refuses a non-terminal.
    if (!port->open(QIODevice::ReadWrite))
        return false;
    if (!::isatty(int(port->handle()))) {
        port->close();
        return false;
    }
    const bool configured = port->setBaudRate(Baud) && port->setDataBits(QSerialPort::Data8)
        && port->setParity(QSerialPort::NoParity) && port->setStopBits(QSerialPort::OneStop)
        && port->setFlowControl(QSerialPort::NoFlowControl);
    if (!configured) {
        port->close();
        return false;
    }
    port->clear(QSerialPort::AllDirections);
    // Modem lines may not exist (a pseudo-terminal has no DTR): not a failure.
    port->setDataTerminalReady(true);
    port->clearError();
    g_port = std::move(port);
    return true;
}

// Blocks on the port until a byte is there or the platform clock reaches deadlineMs.
bool readUntil(qint64 deadlineMs, quint8 &b)
{
    platform::Clock &clock = platform::clock();
    for (;;) {
        if (g_port && g_port->bytesAvailable() > 0) {
            char c = 0;
            if (g_port->getChar(&c)) {
                b = quint8(c);
                return true;
            }
        }
        if (g_lost)
            return false;
        const qint64 start = clock.nowMs();
        const qint64 left = deadlineMs - start;
        if (left <= 0)
            return false;
        if (!g_port || !g_port->isOpen()) {
            clock.sleepMs(int(left));
            continue;
        }
        QElapsedTimer waited;
        waited.start();
        if (!g_port->waitForReadyRead(int(left))) {
            // The time spent on the port counts on the platform clock too, so a clock that
            // only moves when told to still reaches the deadline.
            const qint64 moved = clock.nowMs() - start;
            if (moved < waited.elapsed())
                clock.sleepMs(int(waited.elapsed() - moved));
            if (g_port->bytesAvailable() == 0 && lineGone(g_port->error())) {
                g_lost = true;
                return false;
            }
            if (g_port->bytesAvailable() == 0 && g_port->error() != QSerialPort::NoError
                && g_port->error() != QSerialPort::TimeoutError) {
                // A dead device: wait out the limit without spinning.
                g_port->clearError();
                const qint64 rest = deadlineMs - clock.nowMs();
                if (rest > 0)
                    clock.sleepMs(int(std::min<qint64>(rest, 50)));
            }
        }
    }
}

// Sleeps through the line time of all but the last of count bytes not yet taken in: they
// cannot come sooner, and waking for each costs more processor time than the record's own work.
// The frame reader calls it right after a read, which took in all the port had then.
void awaitBytes(int count, qint64 deadlineMs)
{
    if (!g_port || !g_port->isOpen() || g_lost)
        return;
    const qint64 missing = count - g_port->bytesAvailable() - 1;
    if (missing < 2)
        return;
    const qint64 leftUs = (deadlineMs - platform::clock().nowMs()) * 1000;
    const qint64 us = std::min(missing * ByteMicros, leftUs);
    if (us > 0)
        std::this_thread::sleep_for(std::chrono::microseconds(us));
}

class SerialLink final : public ByteLink {
public:
    bool readByte(qint64 deadlineMs, quint8 &b) override { return readUntil(deadlineMs, b); }
    void expectBytes(int count, qint64 deadlineMs) override { awaitBytes(count, deadlineMs); }
    bool writeByte(quint8 b) override { return scalelink::writeByte(b); }
    bool writeBytes(std::span<const quint8> bytes) override { return scalelink::writeBytes(bytes); }
    void clearReceive() override { scalelink::clearReceive(); }
    bool isOpen() const override { return PortIsOpen && !g_lost; }
    bool lost() const override { return g_lost; }
};

SerialLink g_serialLink;
ByteLink *g_currentLink = nullptr;

} // namespace

ByteLink &serialLink()
{
    return g_serialLink;
}

ByteLink &currentLink()
{
    return g_currentLink ? *g_currentLink : g_serialLink;
}

void setCurrentLink(ByteLink *link)
{
    g_currentLink = link;
}

namespace {
QString &deviceFolder()
{
    static QString folder = u"/dev"_s;
    return folder;
}
} // namespace

void setDeviceFolder(const QString &folder)
{
    deviceFolder() = folder.isEmpty() ? u"/dev"_s : folder;
}

QString devicePath(const QString &portName)
{
    static const QRegularExpression com(u"^COM([1-9][0-9]*)$"_s);
    if (const auto m = com.match(portName); m.hasMatch()) {
        bool ok = false;
        const int n = m.captured(1).toInt(&ok);
        if (ok)
            return deviceFolder() + u"/ttyS%1"_s.arg(n - 1);
    }
    if (portName.startsWith(u'/'))
        return portName;
    return deviceFolder() + u'/' + portName;
}

bool openPort()
{
    closeQuietly();
    if (!openAndConfigure(devicePath(PortName))) {
        PortIsOpen = false;
        return false;
    }
    PortIsOpen = true;
    return true;
}

void closePort()
{
    closeQuietly();
}

void shutDownPort()
{
    if (g_port && g_port->isOpen()) {
        g_port->setDataTerminalReady(false);
        g_port->clear(QSerialPort::AllDirections);
    }
    closeQuietly();
}

bool readByte(qint16 limit, quint8 &b)
{
    setTimeLimit(limit);
    return readUntil(platform::clock().nowMs() + qint64(limit) * 1000, b);
}

bool writeByte(const quint8 &b)
{
    if (!g_port || !g_port->isOpen() || g_lost)
        return false;
    const char c = char(b);
    if (g_port->write(&c, 1) != 1)
        return false;
    if (g_port->waitForBytesWritten(WriteLimitMs) || g_port->bytesToWrite() == 0)
        return true;
    if (lineGone(g_port->error()))
        g_lost = true;
    return false;
}

bool writeBytes(std::span<const quint8> bytes)
{
    if (!g_port || !g_port->isOpen() || g_lost)
        return false;
    const auto n = qint64(bytes.size());
    if (g_port->write(reinterpret_cast<const char *>(bytes.data()), n) != n)
        return false;
    while (g_port->bytesToWrite() > 0) {
        if (!g_port->waitForBytesWritten(WriteLimitMs)) {
            if (g_port->bytesToWrite() == 0)
                break;
            if (lineGone(g_port->error()))
                g_lost = true;
            return false;
        }
    }
    return true;
}

void clearReceive()
{
    if (g_port && g_port->isOpen())
        g_port->clear(QSerialPort::Input);
}

void setTimeLimit(qint16 n)
{
    g_deadline = platform::nowSeconds() + n;
}

qint16 timeLeft()
{
    const qint64 now = platform::nowSeconds();
    return now >= g_deadline ? 0 : qint16(g_deadline - now);
}

} // namespace scalelink
