/*
 * Opens the master side of a pseudo-terminal and offers complete writes and timed reads on it. A
 * constructor that fails leaves an error text and no descriptor, so callers check ok() before
 * using the rest.
 */
#include "PtyPair.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

namespace testsupport {

PtyPair::PtyPair()
{
    const int fd = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (fd < 0) {
        m_error = QStringLiteral("posix_openpt: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    if (::grantpt(fd) != 0 || ::unlockpt(fd) != 0) {
        // The text is built before close(), which may change errno.
        m_error = QStringLiteral("grantpt/unlockpt: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        ::close(fd);
        return;
    }
    const char *name = ::ptsname(fd);
    if (!name) {
        m_error = QStringLiteral("ptsname failed");
        ::close(fd);
        return;
    }
    termios t{};
    if (::tcgetattr(fd, &t) == 0) {
        ::cfmakeraw(&t);
        ::tcsetattr(fd, TCSANOW, &t);
    }
    m_slavePath = QString::fromLocal8Bit(name);
    // Set last: the early returns above leave it at -1, which ok() reports as failure.
    m_master = fd;
}

PtyPair::~PtyPair()
{
    if (m_master >= 0)
        ::close(m_master);
}

void PtyPair::closeMaster()
{
    if (m_master >= 0)
        ::close(m_master);
    // Keeps the destructor from closing the same number again, when it may already belong to
    // another file.
    m_master = -1;
}

bool PtyPair::write(QByteArrayView bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(m_master, bytes.data() + done, size_t(bytes.size() - done));
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN) {
                ::usleep(1000);
                continue;
            }
            return false;
        }
        done += n;
    }
    return true;
}

QByteArray PtyPair::read(int timeoutMs, int quietMs)
{
    QByteArray out;
    int wait = timeoutMs;
    for (;;) {
        pollfd p{m_master, POLLIN, 0};
        const int r = ::poll(&p, 1, wait);
        // A timeout, a poll error and a hang-up without data all end here with whatever was
        // collected, possibly nothing.
        if (r <= 0 || !(p.revents & POLLIN))
            return out;
        char buf[512];
        const ssize_t n = ::read(m_master, buf, sizeof buf);
        if (n <= 0)
            return out;
        out.append(buf, n);
        wait = quietMs;
    }
}

} // namespace testsupport
