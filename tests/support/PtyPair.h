#pragma once
// A pseudo-terminal pair: the program opens slavePath() as its serial port, the test (or the
// SimulatedScale) works on masterFd(). Raw mode from the start, so no byte is ever changed
// or echoed. Where no pair can be made, ok() is false and error() says why:
//
//   testsupport::PtyPair pty;
//   if (!pty.ok()) QSKIP(qPrintable(pty.error()));
#include <QByteArray>
#include <QString>

namespace testsupport {

class PtyPair {
public:
    PtyPair();
    ~PtyPair();
    PtyPair(const PtyPair &) = delete;
    PtyPair &operator=(const PtyPair &) = delete;

    bool ok() const { return m_master >= 0; }
    QString error() const { return m_error; }
    int masterFd() const { return m_master; }
    QString slavePath() const { return m_slavePath; }

    // Closes the master side, as a pulled cable or a scale switched off would end the line.
    void closeMaster();

    // Writes on the master side, all of it; false on failure.
    bool write(QByteArrayView bytes);
    // Reads what the slave side wrote, waiting up to timeoutMs for the first byte and then
    // taking what arrives until the line has been quiet for quietMs.
    QByteArray read(int timeoutMs, int quietMs = 50);

private:
    int m_master = -1;
    QString m_slavePath;
    QString m_error;
};

} // namespace testsupport
