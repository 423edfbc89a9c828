#pragma once
// A label-printing scale on the master side of a PtyPair, for tests of the serial link end
// to end. It runs in a thread of its own, so it answers while the program blocks in
// readByte. It parses the frames the program writes with code of its own (not the program's):
//
//   command frame  02 31 letter 03 check        data block  02 31 N C data[C] 03 check
//   its answers    02 31 status letter 03 check (status 31 accepted, 30 refused; the letter
//                  of the last command frame for a block; check = XOR of bytes 1 to 4)
//
// It answers no sooner than a 38400-baud line would carry the frame and its answer, and
// never sooner than a turnaround floor (15 ms unless lowered) after the frame's last byte,
// because the program clears its input right after writing a block.
//
//   testsupport::PtyPair pty;  if (!pty.ok()) QSKIP(...);
//   testsupport::SimulatedScale scale(pty);       // accepts everything
//   scalelink::PortName = pty.slavePath(); scalelink::openPort();
//   scale.refuseBlock(0);                          // behaviours apply to the next frames
//   ... scalelink::sendCommand(...), sendBlocks(...) ...
//   scale.received();                              // every byte the program wrote
//
//   scale.playSend('I', {record1, record2});       // the scale sends towards the program
//   ... loop on scalelink::receiveFrame(...) ...
//   QVERIFY(scale.waitUntilPlayed(5000)); QVERIFY(scale.playSucceeded());
#include "PtyPair.h"

#include <QByteArray>
#include <QList>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace testsupport {

class SimulatedScale {
public:
    explicit SimulatedScale(PtyPair &pty);
    ~SimulatedScale();
    SimulatedScale(const SimulatedScale &) = delete;
    SimulatedScale &operator=(const SimulatedScale &) = delete;

    // How it answers the program's frames; each call replaces the previous behaviour.
    void acceptAll();                       // 31 for every intact frame (the default)
    void refuseBlock(int k);                // 30 for every data block numbered k
    void staySilent();                      // no answer at all
    void answerWithWrongCheckByte();        // the check byte of every answer is inverted
    void sendGarbageFirst(QByteArray garbage = QByteArray("\x55\x02\x31\x02\xFF", 5));
    void answerSlowly(int gapMs);           // waits gapMs before each byte of an answer
    // Spaces every byte it writes as a 38400-baud line would (about 0.26 ms a byte), times an
    // answer from the first byte of the frame, as the line carried it, and while it sends
    // starts a frame only once the line could have carried the program's answer before it.
    void paceAtLineRate(bool on = true);
    // The least time between the last byte of a frame and the answer. Only a benchmark that
    // measures the send against the line time lowers it.
    void setTurnaroundFloorMicros(qint64 us) { m_floorUs = us; }

    // Sends towards the program, in its own thread: the command frame of letter, then each
    // record as data blocks of 250 bytes numbered down to 0, then "E" (when withEnd), each
    // frame after the program's answer to the one before. A refused frame is sent again (up
    // to three times in all); a missing answer (3 s) ends the play as failed.
    void playSend(char letter, const QList<QByteArray> &records, bool withEnd = true);
    // Writes bytes as they stand (after the pacing, if on).
    void sendRaw(const QByteArray &bytes);
    bool waitUntilPlayed(int timeoutMs);
    bool playSucceeded() const { return m_playOk; }
    // The program's answers read during plays, one frame each.
    QList<QByteArray> answersReceived() const;

    // Every byte the program wrote, in order, and the same split into its frames.
    QByteArray received() const;
    QList<QByteArray> framesReceived() const;
    // The letters of the intact command frames received, in order ("IE" for a send of items).
    QByteArray commandsReceived() const;
    // The records the program sent, put together from its intact data blocks: each record
    // runs from the block that follows a command frame or a block 0 up to the next block 0.
    QList<QByteArray> recordsReceived() const;
    void clearLog();

private:
    enum class Mode { AcceptAll, RefuseBlock, Silent, WrongCheck, Garbage, Slow };
    struct Job {
        QByteArray raw;            // sendRaw
        QList<QByteArray> frames;  // playSend
    };

    void run();
    void readAvailable(int waitMs);
    void answerFrame(const QByteArray &frame, qint64 startUs);
    void writeOut(const QByteArray &bytes, int gapMs, qint64 fromUs = -1);
    void play(const QList<QByteArray> &frames);

    int m_fd;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    mutable std::mutex m_mutex;
    std::condition_variable m_cv;
    Mode m_mode = Mode::AcceptAll;
    int m_refused = -1;
    int m_slowMs = 0;
    QByteArray m_garbage;
    std::atomic<bool> m_paced{false};
    quint8 m_letter = 'E';
    std::deque<Job> m_jobs;
    bool m_busy = false;
    std::atomic<bool> m_playOk{true};
    QByteArray m_log;
    QList<QByteArray> m_frames;
    QList<QByteArray> m_answers;
    QList<qint64> m_answersInUs; // when each answer's last byte would have come over the line
    QByteArray m_pending; // bytes of a frame not yet complete
    qint64 m_pendingSinceUs = 0; // when the first of them arrived
    std::atomic<qint64> m_floorUs{15'000};
};

} // namespace testsupport
