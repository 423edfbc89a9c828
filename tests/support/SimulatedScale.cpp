/*
 * Plays a scale's end of a serial line on a thread of its own, over the master side of a
 * pseudo-terminal. While idle the thread collects bytes, cuts them into frames, logs them and
 * answers commands and data blocks as the chosen mode dictates; queued jobs make it send bytes or
 * frames, and after a frame it waits for the other side's answer. Tests reach it through settings,
 * a job queue and logs guarded by a mutex, which is not held during writes and sleeps. Timing
 * follows a 38400-baud line.
 */
#include "SimulatedScale.h"

#include <chrono>
#include <initializer_list>
#include <poll.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace testsupport {

namespace {

constexpr quint8 kStx = 0x02;
constexpr quint8 kEtx = 0x03;
constexpr quint8 kAck = 0x31;
constexpr quint8 kNak = 0x30;

bool isLetter(quint8 c)
{
    return c == 'I' || c == 'M' || c == 'S' || c == 'P' || c == 'F' || c == 'C' || c == 'E';
}

quint8 xorOf(const QByteArray &bytes, qsizetype from, qsizetype to) // to exclusive
{
    quint8 x = 0;
    for (qsizetype i = from; i < to; ++i)
        x ^= quint8(bytes[i]);
    return x;
}

QByteArray bytesOf(std::initializer_list<quint8> list)
{
    QByteArray out;
    for (const quint8 b : list)
        out.append(char(b));
    return out;
}

// The check byte is the XOR of everything after STX, ETX included, so ETX goes on first. The
// command 'I' becomes 02 31 49 03 7B, as 31 ^ 49 ^ 03 = 7B.
QByteArray sealed(QByteArray frame) // appends ETX and the check byte
{
    frame.append(char(kEtx));
    frame.append(char(xorOf(frame, 1, frame.size())));
    return frame;
}

QByteArray commandFrame(char letter)
{
    return sealed(bytesOf({kStx, 0x31, quint8(letter)}));
}

// Time a 38400-baud line (10 bits a byte) takes to carry n bytes, in microseconds.
qint64 lineMicros(qsizetype n)
{
    // Multiplies before dividing to keep precision: one byte takes 260 us (260.4 cut off), a
    // 6-byte answer 1562 us.
    return n * 10 * 1'000'000 / 38400;
}

void sleepMicros(qint64 us)
{
    std::this_thread::sleep_for(std::chrono::microseconds(us));
}

qint64 nowMicros()
{
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

void sleepUntilMicros(qint64 us)
{
    const qint64 left = us - nowMicros();
    if (left > 0)
        sleepMicros(left);
}

qint64 nowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

SimulatedScale::SimulatedScale(PtyPair &pty) : m_fd(pty.masterFd())
{
    // The descriptor still belongs to the PtyPair, so the pair must outlive this object and its
    // thread.
    m_thread = std::thread([this] { run(); });
}

SimulatedScale::~SimulatedScale()
{
    // The thread's loops test m_stop, so join() returns after the current wait or write and not
    // after the whole queue.
    m_stop = true;
    m_cv.notify_all();
    m_thread.join();
}

void SimulatedScale::acceptAll()
{
    std::lock_guard lock(m_mutex);
    m_mode = Mode::AcceptAll;
}

void SimulatedScale::refuseBlock(int k)
{
    std::lock_guard lock(m_mutex);
    // k is the number in the block's header, which counts down, so 0 refuses a record's last
    // block. The refusal repeats on each resend until another mode is set.
    m_mode = Mode::RefuseBlock;
    m_refused = k;
}

void SimulatedScale::staySilent()
{
    std::lock_guard lock(m_mutex);
    m_mode = Mode::Silent;
}

void SimulatedScale::answerWithWrongCheckByte()
{
    std::lock_guard lock(m_mutex);
    m_mode = Mode::WrongCheck;
}

void SimulatedScale::sendGarbageFirst(QByteArray garbage)
{
    std::lock_guard lock(m_mutex);
    m_mode = Mode::Garbage;
    m_garbage = std::move(garbage);
}

void SimulatedScale::answerSlowly(int gapMs)
{
    std::lock_guard lock(m_mutex);
    m_mode = Mode::Slow;
    m_slowMs = gapMs;
}

void SimulatedScale::paceAtLineRate(bool on)
{
    m_paced = on;
}

void SimulatedScale::playSend(char letter, const QList<QByteArray> &records, bool withEnd)
{
    Job job;
    job.frames.append(commandFrame(letter));
    for (const QByteArray &record : records) {
        // Blocks of 250 bytes from the record's start, numbered down to 0; block 0 carries
        // the rest (1 to 250 bytes).
        const qsizetype blocks = (record.size() + 249) / 250;
        // A 600-byte record gives (600 + 249) / 250 = 3 blocks, numbered 2, 1, 0 with 250, 250 and
        // 100 bytes; an empty record gives none.
        for (qsizetype i = 0; i < blocks; ++i) {
            const QByteArray data = record.mid(i * 250, 250);
            const QByteArray frame = bytesOf({kStx, 0x31, quint8(blocks - 1 - i), quint8(data.size())});
            job.frames.append(sealed(frame + data));
        }
    }
    if (withEnd)
        job.frames.append(commandFrame('E'));
    std::lock_guard lock(m_mutex);
    m_playOk = true;
    // Raised under the same lock as the push, so a waitUntilPlayed() called right after cannot
    // find the scale idle.
    m_busy = true;
    m_jobs.push_back(std::move(job));
}

void SimulatedScale::sendRaw(const QByteArray &bytes)
{
    std::lock_guard lock(m_mutex);
    m_busy = true;
    m_jobs.push_back(Job{bytes, {}});
}

bool SimulatedScale::waitUntilPlayed(int timeoutMs)
{
    std::unique_lock lock(m_mutex);
    // True says that the queue has run dry, even when a frame was refused or unanswered; m_playOk
    // holds that result.
    return m_cv.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return !m_busy; });
}

QList<QByteArray> SimulatedScale::answersReceived() const
{
    std::lock_guard lock(m_mutex);
    return m_answers;
}

QByteArray SimulatedScale::received() const
{
    std::lock_guard lock(m_mutex);
    return m_log;
}

QList<QByteArray> SimulatedScale::framesReceived() const
{
    std::lock_guard lock(m_mutex);
    return m_frames;
}

QByteArray SimulatedScale::commandsReceived() const
{
    std::lock_guard lock(m_mutex);
    QByteArray letters;
    for (const QByteArray &f : m_frames) {
        if (f.size() == 5 && isLetter(quint8(f[2])) && quint8(f[3]) == kEtx && xorOf(f, 1, 4) == quint8(f[4]))
            letters.append(f[2]);
    }
    return letters;
}

QList<QByteArray> SimulatedScale::recordsReceived() const
{
    std::lock_guard lock(m_mutex);
    QList<QByteArray> records;
    QByteArray record;
    for (const QByteArray &f : m_frames) {
        const quint8 c = quint8(f[2]);
        if (isLetter(c) || c == kAck || c == kNak) {
            record.clear();
            continue;
        }
        const qsizetype len = f.size();
        // A damaged block is skipped without dropping what came before, so an intact resend can
        // continue the record.
        if (quint8(f[len - 2]) != kEtx || xorOf(f, 1, len - 1) != quint8(f[len - 1]))
            continue;
        record += f.mid(4, len - 6);
        if (c == 0) {
            records.append(record);
            record.clear();
        }
    }
    return records;
}

void SimulatedScale::clearLog()
{
    std::lock_guard lock(m_mutex);
    m_log.clear();
    m_frames.clear();
    m_answers.clear();
    m_answersInUs.clear();
}

void SimulatedScale::run()
{
    // A line keeps its own time: the thread's sleeps may not run late by the kernel's default
    // 50 us of timer slack, which would count against the program on every byte paced.
    ::prctl(PR_SET_TIMERSLACK, 1UL);
    while (!m_stop) {
        Job job;
        bool haveJob = false;
        {
            // The job is moved out and the lock dropped before playing, because play() and
            // readAvailable() lock the mutex themselves.
            std::lock_guard lock(m_mutex);
            if (!m_jobs.empty()) {
                job = std::move(m_jobs.front());
                m_jobs.pop_front();
                haveJob = true;
            }
        }
        if (haveJob) {
            if (!job.raw.isEmpty())
                writeOut(job.raw, 0);
            if (!job.frames.isEmpty())
                play(job.frames);
            std::lock_guard lock(m_mutex);
            // A job queued during the play keeps the scale busy.
            m_busy = !m_jobs.empty();
            m_cv.notify_all();
            continue;
        }
        readAvailable(10);
    }
}

void SimulatedScale::readAvailable(int waitMs)
{
    pollfd p{m_fd, POLLIN, 0};
    if (::poll(&p, 1, waitMs) <= 0)
        return;
    if (!(p.revents & POLLIN)) {
        // No slave side open yet (or any more): nothing to read, do not spin.
        std::this_thread::sleep_for(std::chrono::milliseconds(waitMs));
        return;
    }
    char buf[512];
    const ssize_t n = ::read(m_fd, buf, sizeof buf);
    if (n <= 0)
        return;
    const qint64 arrivedUs = nowMicros();
    QList<std::pair<QByteArray, qint64>> toAnswer; // frame, when its first byte arrived
    {
        std::lock_guard lock(m_mutex);
        m_log.append(buf, n);
        // Frames may arrive in pieces; the start time is kept from the first piece, since paced
        // answers are timed from it.
        if (m_pending.isEmpty())
            m_pendingSinceUs = arrivedUs;
        m_pending.append(buf, n);
        for (;;) {
            // Finds the next frame by dropping bytes up to an STX. Inside a frame the length
            // decides, so data bytes equal to STX do not split it.
            while (!m_pending.isEmpty() && quint8(m_pending[0]) != kStx)
                m_pending.remove(0, 1);
            if (m_pending.size() < 3)
                break;
            // The third byte tells the kinds apart: a letter makes a 5-byte command, an ACK or NAK
            // a 6-byte answer, anything else is a block number followed by the data length. With
            // 100 data bytes a block has 106.
            const quint8 c = quint8(m_pending[2]);
            qsizetype len = 0;
            if (isLetter(c))
                len = 5;
            else if (c == kAck || c == kNak)
                len = 6;
            else if (m_pending.size() >= 4)
                len = quint8(m_pending[3]) + 6;
            // Zero means that a block's length byte has not arrived; either way the partial frame
            // stays for the next read.
            if (len == 0 || m_pending.size() < len)
                break;
            const QByteArray frame = m_pending.left(len);
            m_pending.remove(0, len);
            m_frames.append(frame);
            // Answers get no reply, or both sides would acknowledge each other endlessly.
            // m_answers and m_answersInUs grow together, as play() uses one index for both.
            if (c == kAck || c == kNak) {
                m_answers.append(frame);
                // Paced, the answer is in only once the line could have carried all of it.
                m_answersInUs.append(m_pendingSinceUs + lineMicros(len));
            }
            else
                toAnswer.append({frame, m_pendingSinceUs});
            // What remains came with this read, as an earlier one would already have completed the
            // frame.
            m_pendingSinceUs = arrivedUs;
        }
    }
    // Done after the lock is released, since answerFrame() takes it again and sleeps.
    for (const auto &[frame, startUs] : std::as_const(toAnswer))
        answerFrame(frame, startUs);
}

void SimulatedScale::answerFrame(const QByteArray &frame, qint64 startUs)
{
    const qsizetype len = frame.size();
    const quint8 c = quint8(frame[2]);
    const bool intact = quint8(frame[len - 2]) == kEtx && xorOf(frame, 1, len - 1) == quint8(frame[len - 1]);
    Mode mode;
    QByteArray garbage;
    int slowMs;
    quint8 letter;
    quint8 status = intact ? kAck : kNak;
    {
        std::lock_guard lock(m_mutex);
        mode = m_mode;
        garbage = m_garbage;
        slowMs = m_slowMs;
        // A block carries no letter, so its answer repeats the one from the last intact command.
        if (isLetter(c) && intact)
            m_letter = c;
        letter = isLetter(c) ? c : m_letter;
        if (!isLetter(c) && mode == Mode::RefuseBlock && int(c) == m_refused)
            status = kNak;
    }
    if (mode == Mode::Silent)
        return;
    QByteArray answer = sealed(bytesOf({kStx, 0x31, status, letter}));
    if (mode == Mode::WrongCheck)
        answer[5] = char(quint8(answer[5]) ^ 0xFF);
    // Not before the line could have carried the frame and the answer. Paced, the line is
    // timed from the frame's first byte and the answer's bytes are spaced as they go out.
    const qint64 floorUs = nowMicros() + m_floorUs;
    // Unpaced, the answer leaves in one write, so its own line time is waited out first: a 5-byte
    // command and its 6-byte answer give 2864 us.
    qint64 answerUs = m_paced ? std::max(floorUs, startUs + lineMicros(len))
                                    : std::max(floorUs, nowMicros() + lineMicros(len + answer.size()));
    sleepUntilMicros(answerUs);
    if (mode == Mode::Garbage) {
        writeOut(garbage, 0, answerUs);
        answerUs += lineMicros(garbage.size());
    }
    writeOut(answer, mode == Mode::Slow ? slowMs : 0, answerUs);
}

void SimulatedScale::writeOut(const QByteArray &bytes, int gapMs, qint64 fromUs)
{
    const bool paced = m_paced;
    if (!paced && gapMs == 0) {
        qsizetype done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(m_fd, bytes.constData() + done, size_t(bytes.size() - done));
            if (n <= 0)
                return;
            done += n;
        }
        return;
    }
    // Paced bytes follow an absolute schedule from when the line began to carry them, so a
    // late wake-up of this thread does not delay the rest.
    qint64 dueUs = fromUs >= 0 ? fromUs : nowMicros();
    for (const char b : bytes) {
        if (gapMs > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(gapMs));
        if (paced) {
            // With a gap, a byte is due no earlier than one byte time after its sleep; without
            // one, each byte adds 260 us to the schedule.
            dueUs = std::max(dueUs, gapMs > 0 ? nowMicros() : dueUs) + lineMicros(1);
            sleepUntilMicros(dueUs);
        }
        if (::write(m_fd, &b, 1) != 1)
            return;
    }
}

void SimulatedScale::play(const QList<QByteArray> &frames)
{
    qint64 lineFreeUs = -1; // when the last answer has come in over a paced line
    for (const QByteArray &frame : frames) {
        bool accepted = false;
        for (int attempt = 0; attempt < 3 && !accepted && !m_stop; ++attempt) {
            qsizetype seen;
            {
                std::lock_guard lock(m_mutex);
                // Taken before writing, so index seen is the first answer logged after this frame
                // began, and older ones do not count.
                seen = m_answers.size();
            }
            writeOut(frame, 0, m_paced && lineFreeUs >= 0 ? std::max(lineFreeUs, nowMicros()) : -1);
            const qint64 until = nowMs() + 3000;
            QByteArray answer;
            while (answer.isEmpty() && nowMs() < until && !m_stop) {
                // This thread is also the reader, so it must poll here; commands arriving
                // meanwhile are still answered.
                readAvailable(10);
                std::lock_guard lock(m_mutex);
                if (m_answers.size() > seen) {
                    answer = m_answers.at(seen);
                    lineFreeUs = m_answersInUs.at(seen);
                }
            }
            // Silence for 3 seconds, or a stop, ends the job at once; a refusal leads to a resend,
            // up to three sends in all.
            if (answer.isEmpty()) {
                m_playOk = false;
                return;
            }
            accepted = quint8(answer[2]) == kAck;
        }
        if (!accepted) {
            m_playOk = false;
            return;
        }
    }
}

} // namespace testsupport
