// The frame protocol on the scripted in-memory line with a test clock: golden frames worked
// out by hand from the frame tables, and every failure result of the three routines.
#include "Hex.h"
#include "link/Frames.h"
#include "link/MemoryLink.h"
#include "link/XferBuf.h"
#include "platform/Clock.h"

#include <QTest>
#include <array>

using namespace scalelink;
using testsupport::hex;

namespace {

QByteArray ack(char letter)
{
    // 02 31 31 L 03, check = 31 ^ 31 ^ L ^ 03 = L ^ 03
    return hex(u"02 31 31"_qs) + letter + char(0x03) + char(letter ^ 0x03);
}

QByteArray nak(char letter)
{
    // check = 31 ^ 30 ^ L ^ 03 = L ^ 02
    return hex(u"02 31 30"_qs) + letter + char(0x03) + char(letter ^ 0x02);
}

// A data block with its check byte (31 ^ N ^ C ^ data ^ 03).
QByteArray dataBlock(quint8 n, const QByteArray &data)
{
    QByteArray f = hex(u"02 31"_qs) + char(n) + char(data.size()) + data + char(0x03);
    quint8 x = 0;
    for (qsizetype i = 1; i < f.size(); ++i)
        x ^= quint8(f[i]);
    return f + char(x);
}

CommandLetter letterOf(char c)
{
    return CommandLetter(quint8(c));
}

} // namespace

class FramesTest : public QObject {
    Q_OBJECT

    platform::ManualClock m_clock;
    MemoryLink m_line;
    std::array<quint8, XferBufSize> m_data{};

    // The scale answers each frame the program writes with the next reply of the list (an
    // empty reply: silence), each byte gapMs after the one before.
    void script(QList<QByteArray> replies, qint64 gapMs = 0)
    {
        m_line.setResponder([this, replies, gapMs, i = 0](QByteArrayView) mutable {
            if (i < replies.size())
                m_line.feed(replies[i], m_line.responseDelayMs(), gapMs);
            ++i;
            return QByteArray();
        });
    }

    // ReceiveFrame, with a record's block 0 answered 31 as the receive does once it is stored.
    FrameResult receive(ReceiveState &st, qint16 &length, const CancelCheck &cancel = {})
    {
        const FrameResult r = receiveFrame(m_line, st, length, m_data, cancel);
        if (r == FrameResult::Record)
            sendAnswer(m_line, AnswerStatus::Ack, st.letter);
        return r;
    }

private Q_SLOTS:
    void init()
    {
        platform::setClock(&m_clock);
        m_line.reset();
        m_line.setResponder({});
        m_data.fill(0xEE);
    }
    void cleanup() { platform::setClock(nullptr); }

    void checkByte()
    {
        const std::array<quint8, 4> body{0x31, 0x49, 0x03, 0x00};
        QCOMPARE(scalelink::checkByte(std::span(body).first(3)), quint8(0x7B));
        QCOMPARE(scalelink::checkByte({}), quint8(0));
    }

    // Every command frame with its accepting and refusing answers.
    void goldenCommands_data()
    {
        QTest::addColumn<char>("letter");
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("result");
        struct Row {
            char letter;
            const char *frame, *ack, *nak;
        };
        const Row rows[] = {
            {'I', "02 31 49 03 7B", "02 31 31 49 03 4A", "02 31 30 49 03 4B"},
            {'M', "02 31 4D 03 7F", "02 31 31 4D 03 4E", "02 31 30 4D 03 4F"},
            {'S', "02 31 53 03 61", "02 31 31 53 03 50", "02 31 30 53 03 51"},
            {'P', "02 31 50 03 62", "02 31 31 50 03 53", "02 31 30 50 03 52"},
            {'F', "02 31 46 03 74", "02 31 31 46 03 45", "02 31 30 46 03 44"},
            {'C', "02 31 43 03 71", "02 31 31 43 03 40", "02 31 30 43 03 41"},
            {'E', "02 31 45 03 77", "02 31 31 45 03 46", "02 31 30 45 03 47"},
        };
        for (const Row &r : rows) {
            const QString frame = QString::fromLatin1(r.frame);
            QTest::addRow("%s / %s", r.frame, r.ack) << r.letter << hex(frame) << hex(QString::fromLatin1(r.ack)) << 49;
            QTest::addRow("%s / %s", r.frame, r.nak) << r.letter << hex(frame) << hex(QString::fromLatin1(r.nak)) << 48;
        }
        // A refusal may carry any letter.
        QTest::newRow("02 31 49 03 7B / 02 31 30 58 03 5A") << 'I' << hex(u"02 31 49 03 7B"_qs)
                                                          << hex(u"02 31 30 58 03 5A"_qs) << 48;
    }
    void goldenCommands()
    {
        QFETCH(char, letter);
        QFETCH(QByteArray, frame);
        QFETCH(QByteArray, answer);
        QFETCH(int, result);
        script({answer});
        QCOMPARE(int(sendCommand(m_line, letterOf(letter))), result);
        QCOMPARE(m_line.written(), frame);
        QCOMPARE(m_line.writeCalls(), 1); // the frame goes out in one call
    }

    // Records cut into blocks. Byte i of the record is i mod 251, so every block starts at a
    // value of its own and a slice taken from the wrong place shows: positions 250, 500, 750
    // and 1000 hold FA, F9, F8 and F7. Check = 31 ^ N ^ C ^ data ^ 03, worked out per row.
    void goldenBlocks_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<QByteArray>("frames");
        // Positions 0..249 as block 1.
        const QString first1 = u"02 31 01 FA 00-F9 03 C8 "_qs;
        const QList<std::pair<int, QString>> rows = {
            {1, u"02 31 00 01 00 03 33"_qs},
            {250, u"02 31 00 FA 00-F9 03 C9"_qs},
            // Position 250 alone.
            {251, first1 + u"02 31 00 01 FA 03 C9"_qs},
            // 250..273.
            {274, first1 + u"02 31 00 18 FA 00-16 03 C7"_qs},
            // 250..499.
            {500, first1 + u"02 31 00 FA FA 00-F8 03 CA"_qs},
            // 0..249, 250..499, 500..749, 750..999, 1000..1023.
            {1024, u"02 31 04 FA 00-F9 03 CD "
                   u"02 31 03 FA FA 00-F8 03 C9 "
                   u"02 31 02 FA F9 FA 00-F7 03 C9 "
                   u"02 31 01 FA F8 F9 FA 00-F6 03 C5 "
                   u"02 31 00 18 F7 F8 F9 FA 00-13 03 26"_qs},
        };
        for (const auto &[length, frames] : rows)
            QTest::addRow("%d bytes", length) << length << hex(frames);
    }
    void goldenBlocks()
    {
        QFETCH(int, length);
        QFETCH(QByteArray, frames);
        for (size_t i = 0; i < m_data.size(); ++i)
            m_data[i] = quint8(i % 251);
        m_data[size_t(length)] = 0x55; // never sent
        script(QList<QByteArray>(6, ack('I')));
        QCOMPARE(int(sendBlocks(m_line, CommandLetter::Item, qint16(length), m_data)), 49);
        QCOMPARE(m_line.written().toHex(' '), frames.toHex(' '));
        // Cleared after each block's last byte, before its answer.
        QCOMPARE(m_line.clears(), (length + 249) / 250);
        QCOMPARE(m_line.writeCalls(), (length + 249) / 250); // one call a block
    }

    void goldenReceive_data()
    {
        QTest::addColumn<QByteArray>("incoming");
        QTest::addColumn<char>("letterBefore");
        QTest::addColumn<int>("result");
        QTest::addColumn<char>("letterAfter");
        QTest::addColumn<int>("length");
        QTest::addColumn<QByteArray>("answers");
        QTest::newRow("02 31 49 03 7B") << hex(u"02 31 49 03 7B"_qs) << 'E' << int(FrameResult::Command) << 'I'
                                        << -1 << ack('I');
        QTest::newRow("02 31 45 03 77") << hex(u"02 31 45 03 77"_qs) << 'I' << int(FrameResult::Command) << 'E'
                                        << -1 << ack('E');
        // The second byte is not compared with 31 (check = FF ^ 46 ^ 03).
        QTest::newRow("02 FF 46 03 BA") << hex(u"02 FF 46 03 BA"_qs) << 'E' << int(FrameResult::Command) << 'F'
                                        << -1 << ack('F');
        QTest::newRow("02 31 00 05 01 02 03 04 05 03 36")
            << hex(u"02 31 00 05 01 02 03 04 05 03 36"_qs) << 'M' << int(FrameResult::Record) << 'M' << 5
            << ack('M');
        // A count above 250 reads 250 bytes: 31 ^ 00 ^ FF ^ 03 = CD.
        QTest::newRow("02 31 00 FF AA*250 03 CD") << hex(u"02 31 00 FF AA*250 03 CD"_qs) << 'I'
                                                  << int(FrameResult::Record) << 'I' << 250 << ack('I');
        QTest::newRow("02 31 01 FA AA*250 03 C9 + 02 31 00 18 AA*24 03 2A")
            << hex(u"02 31 01 FA AA*250 03 C9 02 31 00 18 AA*24 03 2A"_qs) << 'F' << int(FrameResult::Record)
            << 'F' << 274 << ack('F') + ack('F');
        // Damaged command frames are refused and change nothing; the call waits on.
        QTest::newRow("02 31 45 03 00 + 02 31 49 03 7B")
            << hex(u"02 31 45 03 00 02 31 49 03 7B"_qs) << 'S' << int(FrameResult::Command) << 'I' << -1
            << nak('E') + ack('I');
        // A damaged block is refused, then sent again intact.
        QTest::newRow("02 31 00 01 AA 03 00 + 02 31 00 01 AA 03 99")
            << hex(u"02 31 00 01 AA 03 00 02 31 00 01 AA 03 99"_qs) << 'I' << int(FrameResult::Record) << 'I'
            << 1 << nak('I') + ack('I');
        // Unanswered faults.
        QTest::newRow("41 (no 02)") << hex(u"41"_qs) << 'I' << int(FrameResult::Framing) << 'I' << -1
                                    << QByteArray();
        QTest::newRow("02 31 49 04") << hex(u"02 31 49 04"_qs) << 'E' << int(FrameResult::Framing) << 'E'
                                     << -1 << QByteArray();
        QTest::newRow("02 31 30 (block 48)") << hex(u"02 31 30 01 AA 03 9B"_qs) << 'I'
                                            << int(FrameResult::Framing) << 'I' << -1 << QByteArray();
        QTest::newRow("02 31 00 01 AA 04") << hex(u"02 31 00 01 AA 04"_qs) << 'I' << int(FrameResult::NoEtx)
                                           << 'I' << -1 << QByteArray();
        QTest::newRow("02 31 00 FF AA*251 (no 03 after 250)") << hex(u"02 31 00 FF AA*251"_qs) << 'I'
                                                              << int(FrameResult::NoEtx) << 'I' << -1 << QByteArray();
        QTest::newRow("02 31 (then silence)") << hex(u"02 31"_qs) << 'I' << int(FrameResult::TimeOut) << 'I'
                                             << -1 << QByteArray();
        QTest::newRow("02 31 00 02 AA (then silence)") << hex(u"02 31 00 02 AA"_qs) << 'I'
                                                       << int(FrameResult::TimeOut) << 'I' << -1 << QByteArray();
        // A damaged first block not sent again: block 0 after it would complete a shorter
        // record of its own, so it is refused.
        QTest::newRow("02 31 01 FA AA*250 03 00 + 02 31 00 01 AA 03 99")
            << hex(u"02 31 01 FA AA*250 03 00 02 31 00 01 AA 03 99"_qs) << 'I' << int(FrameResult::Framing)
            << 'I' << -1 << nak('I') + nak('I');
        // Block 1 damaged, then sent again intact: the record completes.
        QTest::newRow("02 31 01 FA AA*250 03 00 + blocks 1 and 0")
            << hex(u"02 31 01 FA AA*250 03 00 02 31 01 FA AA*250 03 C9 02 31 00 18 AA*24 03 2A"_qs) << 'I'
            << int(FrameResult::Record) << 'I' << 274 << nak('I') + ack('I') + ack('I');
        // A damaged block's number as read stays owed (here 5): blocks 1 and 0 after it do
        // not pay it, whatever the damaged byte was.
        QTest::newRow("02 31 05 01 AA 03 00 + blocks 1 and 0")
            << hex(u"02 31 05 01 AA 03 00 02 31 01 FA AA*250 03 C9 02 31 00 18 AA*24 03 2A"_qs) << 'I'
            << int(FrameResult::Framing) << 'I' << -1 << nak('I') + ack('I') + nak('I');
        // A damaged block 0 is paid by block 0 sent again, and a damaged block 1 by a
        // higher one that begins the record again.
        QTest::newRow("02 31 01 01 AA 03 00 + blocks 2, 1 and 0")
            << hex(u"02 31 01 01 AA 03 00 02 31 02 01 AA 03 9B 02 31 01 01 AA 03 98 02 31 00 01 AA 03 99"_qs)
            << 'I' << int(FrameResult::Record) << 'I' << 501 << nak('I') + ack('I') + ack('I') + ack('I');
        // Block 1 never arrived between block 2 and block 0: refused, nothing passed on.
        QTest::newRow("02 31 02 01 AA 03 9B + 02 31 00 01 AA 03 99")
            << hex(u"02 31 02 01 AA 03 9B 02 31 00 01 AA 03 99"_qs) << 'I' << int(FrameResult::Framing) << 'I'
            << -1 << ack('I') + nak('I');
        // Block 2 after block 1: block 1 was placed for a lower top and is no longer in place.
        QTest::newRow("blocks 1, 2, 0")
            << hex(u"02 31 01 01 AA 03 98 02 31 02 01 AA 03 9B 02 31 00 01 AA 03 99"_qs) << 'I'
            << int(FrameResult::Framing) << 'I' << -1 << ack('I') + ack('I') + nak('I');
        // Block 20 fits at 0, but its block 0 would lie at 5000: refused unanswered.
        QTest::newRow("02 31 14 01 AA 03 8D + 02 31 00 01 AA 03 99")
            << hex(u"02 31 14 01 AA 03 8D 02 31 00 01 AA 03 99"_qs) << 'I' << int(FrameResult::Framing) << 'I'
            << -1 << ack('I');
        // A command frame between the blocks ends the call; the half record is dropped.
        QTest::newRow("02 31 01 FA AA*250 03 C9 + 02 31 45 03 77")
            << hex(u"02 31 01 FA AA*250 03 C9 02 31 45 03 77"_qs) << 'I' << int(FrameResult::Command) << 'E'
            << -1 << ack('I') + ack('E');
    }
    void goldenReceive()
    {
        QFETCH(QByteArray, incoming);
        QFETCH(char, letterBefore);
        QFETCH(int, result);
        QFETCH(char, letterAfter);
        QFETCH(int, length);
        QFETCH(QByteArray, answers);
        m_line.feed(incoming);
        ReceiveState st{letterOf(letterBefore)};
        qint16 got = -1;
        QCOMPARE(int(receive(st, got)), result);
        QCOMPARE(char(st.letter), letterAfter);
        QCOMPARE(int(got), length);
        QCOMPARE(m_line.written(), answers);
    }

    void receivedRecordPlacedAndRestZeroed()
    {
        QByteArray record(274, '\0');
        for (int i = 0; i < record.size(); ++i)
            record[i] = char(i * 7 + 1);
        // Block 1 carries 0..249, block 0 250..273.
        m_line.feed(dataBlock(1, record.left(250)) + dataBlock(0, record.mid(250)));
        ReceiveState st{CommandLetter::Item};
        qint16 length = 0;
        QCOMPARE(receiveFrame(m_line, st, length, m_data), FrameResult::Record);
        QCOMPARE(length, qint16(274));
        // Block 1 is answered, block 0 is left to the caller.
        QCOMPARE(m_line.written(), ack('I'));
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(m_data.data()), 274), record);
        // No byte of an earlier record is left behind the new one.
        QVERIFY(std::all_of(m_data.begin() + 274, m_data.end(), [](quint8 b) { return b == 0; }));
    }

    void shortBlockLeavesNoOldBytes()
    {
        // A 250-byte record of AA, then one whose block 1 carries a single byte: the rest of
        // block 1's slot is zeros, not the AA of the record before.
        m_line.feed(hex(u"02 31 00 FA AA*250 03 C8  02 31 01 01 01 03 33  02 31 00 01 02 03 31"_qs));
        ReceiveState st{CommandLetter::Item};
        qint16 length = 0;
        QCOMPARE(receive(st, length), FrameResult::Record);
        QCOMPARE(length, qint16(250));
        QCOMPARE(receive(st, length), FrameResult::Record);
        QCOMPARE(length, qint16(251));
        QCOMPARE(m_data[0], quint8(0x01));
        QVERIFY(std::all_of(m_data.begin() + 1, m_data.begin() + 250, [](quint8 b) { return b == 0; }));
        QCOMPARE(m_data[250], quint8(0x02));
        QCOMPARE(m_line.written(), ack('I').repeated(3));
    }

    // Blocks 12 down to 1 of 250 bytes, then block 0: 73 bytes end at 3072, 74 would not fit.
    void receiveAtTheBufferEnd_data()
    {
        QTest::addColumn<int>("lastCount");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("answers");
        QTest::newRow("3073 bytes") << 73 << int(FrameResult::Record) << 13;
        QTest::newRow("3074 bytes") << 74 << int(FrameResult::Framing) << 12;
    }
    void receiveAtTheBufferEnd()
    {
        QFETCH(int, lastCount);
        QFETCH(int, result);
        QFETCH(int, answers);
        QByteArray frames;
        for (int n = 12; n >= 1; --n)
            frames += dataBlock(quint8(n), QByteArray(250, char(n)));
        frames += dataBlock(0, QByteArray(lastCount, '\x07'));
        m_line.feed(frames);
        ReceiveState st{CommandLetter::Format};
        qint16 length = 0;
        QCOMPARE(int(receive(st, length)), result);
        QCOMPARE(m_line.written(), ack('F').repeated(answers));
        if (result == int(FrameResult::Record)) {
            QCOMPARE(length, qint16(3073));
            QCOMPARE(m_data[2999], quint8(1));
            QCOMPARE(m_data[3072], quint8(7));
        }
    }

    void damagedBlockLeavesBufferAlone()
    {
        m_line.feed(hex(u"02 31 00 02 11 22 03 00"_qs));
        ReceiveState st{CommandLetter::Item};
        qint16 length = 0;
        QCOMPARE(receiveFrame(m_line, st, length, m_data, [this] { return m_line.pending() == 0; }),
                 FrameResult::Cancelled);
        QCOMPARE(m_data[0], quint8(0xEE));
        QCOMPARE(m_data[1], quint8(0xEE));
        QCOMPARE(m_line.written(), nak('I'));
    }

    void receiveTimeLimits_data()
    {
        QTest::addColumn<int>("gapMs");
        QTest::addColumn<int>("result");
        QTest::newRow("2999 ms between bytes") << 2999 << int(FrameResult::Command);
        QTest::newRow("3000 ms between bytes") << 3000 << int(FrameResult::Command);
        QTest::newRow("3001 ms between bytes") << 3001 << int(FrameResult::TimeOut);
    }
    void receiveTimeLimits()
    {
        QFETCH(int, gapMs);
        QFETCH(int, result);
        // A long wait for the frame's first byte is no time-out.
        m_line.feed(hex(u"02 31 49 03 7B"_qs), 60'000, gapMs);
        ReceiveState st;
        qint16 length = 0;
        QCOMPARE(int(receiveFrame(m_line, st, length, m_data)), result);
    }

    void blockTimeLimit_data()
    {
        QTest::addColumn<int>("gapMs");
        QTest::addColumn<int>("result");
        // Seven bytes of a one-byte block: six gaps.
        QTest::newRow("1660 ms between bytes") << 1660 << int(FrameResult::Record);
        QTest::newRow("1670 ms between bytes") << 1670 << int(FrameResult::TimeOut);
        QTest::newRow("2500 ms between bytes") << 2500 << int(FrameResult::TimeOut);
    }
    void blockTimeLimit()
    {
        // Every byte within 3 s, but a whole block may take no more than 10 s from its 02.
        QFETCH(int, gapMs);
        QFETCH(int, result);
        const qint64 stx = m_clock.nowMs() + 1000;
        m_line.feed(hex(u"02 31 00 01 AA 03 99"_qs), 1000, gapMs);
        ReceiveState st{CommandLetter::Item};
        qint16 length = 0;
        QCOMPARE(int(receiveFrame(m_line, st, length, m_data, [] { return false; })), result);
        if (result == int(FrameResult::TimeOut)) {
            QCOMPARE(m_clock.nowMs(), stx + 10'000);
            QVERIFY(m_line.written().isEmpty());
        }
    }

    // Several calls in a row: what a command frame in the middle of a record, or damage
    // before it, does to the record that follows.
    void receiveAcrossCommands_data()
    {
        QTest::addColumn<QByteArray>("incoming");
        QTest::addColumn<QList<int>>("results");
        QTest::addColumn<QByteArray>("answers");
        const int rec = int(FrameResult::Record), cmd = int(FrameResult::Command), bad = int(FrameResult::Framing);
        QTest::newRow("block 1, command M, block 0: refused")
            << hex(u"02 31 01 FA AA*250 03 C9 02 31 4D 03 7F 02 31 00 01 AA 03 99"_qs) << QList<int>{cmd, bad}
            << ack('I') + ack('M') + nak('M');
        QTest::newRow("block 1, command M, blocks 1 and 0: refused")
            << hex(u"02 31 01 FA AA*250 03 C9 02 31 4D 03 7F 02 31 01 FA AA*250 03 C9 02 31 00 01 AA 03 99"_qs)
            << QList<int>{cmd, bad} << ack('I') + ack('M') + ack('M') + nak('M');
        QTest::newRow("record, command M, record")
            << hex(u"02 31 00 01 AA 03 99 02 31 4D 03 7F 02 31 00 01 AA 03 99"_qs) << QList<int>{rec, cmd, rec}
            << ack('I') + ack('M') + ack('M');
        QTest::newRow("damaged block 1, command M, block 0: the damage is not the new record's")
            << hex(u"02 31 01 01 AA 03 00 02 31 4D 03 7F 02 31 00 01 AA 03 99"_qs) << QList<int>{cmd, rec}
            << nak('I') + ack('M') + ack('M');
    }
    void receiveAcrossCommands()
    {
        QFETCH(QByteArray, incoming);
        QFETCH(QList<int>, results);
        QFETCH(QByteArray, answers);
        m_line.feed(incoming);
        ReceiveState st{CommandLetter::Item};
        QList<int> got;
        for (qsizetype i = 0; i < results.size(); ++i) {
            qint16 length = 0;
            got.append(int(receive(st, length)));
        }
        QCOMPARE(got, results);
        QCOMPARE(m_line.written(), answers);
    }

    void lostLineEndsEveryWait()
    {
        // The far end gone: no routine waits out its limits.
        m_line.hangUp();
        ReceiveState st;
        qint16 length = 0;
        const qint64 start = m_clock.nowMs();
        QCOMPARE(receiveFrame(m_line, st, length, m_data, [] { return false; }), FrameResult::TimeOut);
        QCOMPARE(receiveFrame(m_line, st, length, m_data), FrameResult::TimeOut);
        QCOMPARE(sendCommand(m_line, CommandLetter::Item), qint16(0));
        QCOMPARE(sendBlocks(m_line, CommandLetter::Item, 600, m_data), qint16(99));
        QCOMPARE(m_clock.nowMs(), start);
        // Bytes that came before the hang-up are still read.
        m_line.reset();
        m_line.feed(hex(u"02 31 49 03 7B 02 31"_qs));
        m_line.hangUp();
        QCOMPARE(receiveFrame(m_line, st, length, m_data), FrameResult::Command);
        QCOMPARE(receiveFrame(m_line, st, length, m_data), FrameResult::TimeOut);
        QCOMPARE(m_clock.nowMs(), start);
    }

    void receiveCancel()
    {
        int asked = 0;
        ReceiveState st;
        qint16 length = 0;
        const qint64 start = m_clock.nowMs();
        QCOMPARE(receiveFrame(m_line, st, length, m_data, [&] { return ++asked == 5; }),
                 FrameResult::Cancelled);
        QCOMPARE(asked, 5);
        QVERIFY(m_clock.nowMs() - start <= 1000); // asked several times a second
        QVERIFY(m_line.written().isEmpty());
    }

    // SendCommand: per attempt the scale's reply; the result and how many attempts went out.
    void sendCommandFailures_data()
    {
        QTest::addColumn<QList<QByteArray>>("replies");
        QTest::addColumn<int>("gapMs");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("attempts");
        const QByteArray badCheck = hex(u"02 31 31 49 03 00"_qs);
        QTest::newRow("silent") << QList<QByteArray>{} << 0 << 0 << 3;
        QTest::newRow("wrong check byte three times")
            << QList<QByteArray>{badCheck, badCheck, badCheck} << 0 << 0 << 3;
        QTest::newRow("refused with a wrong check byte three times")
            << QList<QByteArray>{hex(u"02 31 30 49 03 00"_qs), hex(u"02 31 30 49 03 00"_qs),
                                 hex(u"02 31 30 49 03 00"_qs)}
            << 0 << 0 << 3;
        QTest::newRow("wrong check byte, then accepted") << QList<QByteArray>{badCheck, ack('I')} << 0 << 49 << 2;
        QTest::newRow("refused at once") << QList<QByteArray>{nak('I')} << 0 << 48 << 1;
        QTest::newRow("accepted for another letter") << QList<QByteArray>{ack('M'), ack('M'), ack('M')} << 0 << 0
                                                     << 3;
        QTest::newRow("garbage 55 02 31 41 then the answer")
            << QList<QByteArray>{hex(u"55 02 31 41"_qs) + ack('I')} << 0 << 49 << 1;
        // The 02 that did not fit is dropped, so this answer is not seen.
        QTest::newRow("02 then the answer (02 dropped)")
            << QList<QByteArray>{hex(u"02"_qs) + ack('I'), ack('I')} << 0 << 49 << 2;
        QTest::newRow("answer bytes 1900 ms apart") << QList<QByteArray>{ack('I')} << 1900 << 49 << 1;
        // Each byte within 3 s, but the answer not complete within 10 s.
        QTest::newRow("answer bytes 2100 ms apart") << QList<QByteArray>{ack('I'), ack('I'), ack('I')} << 2100
                                                    << 0 << 3;
        QTest::newRow("answer bytes 3001 ms apart") << QList<QByteArray>{ack('I'), ack('I'), ack('I')} << 3001
                                                    << 0 << 3;
    }
    void sendCommandFailures()
    {
        QFETCH(QList<QByteArray>, replies);
        QFETCH(int, gapMs);
        QFETCH(int, result);
        QFETCH(int, attempts);
        script(replies, gapMs);
        QCOMPARE(int(sendCommand(m_line, CommandLetter::Item)), result);
        QCOMPARE(m_line.written(), hex(u"02 31 49 03 7B"_qs).repeated(attempts));
        QCOMPARE(m_line.clears(), attempts);
    }

    void sendCommandSilentCostsThreeTimeLimits()
    {
        const qint64 start = m_clock.nowMs();
        QCOMPARE(sendCommand(m_line, CommandLetter::Jumju), qint16(0));
        QCOMPARE(m_clock.nowMs() - start, qint64(3 * 3000));
    }

    void sendCommandEndlessBytesEndAfterTenSeconds()
    {
        // Bytes keep coming every 100 ms, never a whole answer: each attempt ends at 10 s.
        m_line.feed(QByteArray(400, '\x55'), 1, 100);
        const qint64 start = m_clock.nowMs();
        QCOMPARE(sendCommand(m_line, CommandLetter::Item), qint16(0));
        QVERIFY(m_clock.nowMs() - start <= 3 * 10'000 + 300);
        QVERIFY(m_clock.nowMs() - start >= 3 * 10'000 - 300);
    }

    // A record of three blocks (2, 1, 0): the reply to each block, and the result.
    void sendBlocksResults_data()
    {
        QTest::addColumn<QList<QByteArray>>("replies");
        QTest::addColumn<int>("result");
        const QByteArray a = ack('P'), n = nak('P'), badCheck = hex(u"02 31 31 50 03 00"_qs);
        QTest::newRow("all accepted") << QList<QByteArray>{a, a, a} << 49;
        QTest::newRow("block 1 refused") << QList<QByteArray>{a, n, a} << 48;
        QTest::newRow("block 0 refused") << QList<QByteArray>{a, a, n} << 48;
        QTest::newRow("block 2 unanswered") << QList<QByteArray>{{}, a, a} << 99;
        QTest::newRow("block 0 unanswered") << QList<QByteArray>{a, a} << 99;
        QTest::newRow("block 1 wrong check byte") << QList<QByteArray>{a, badCheck, a} << 99;
        QTest::newRow("block 1 refused, block 0 unanswered") << QList<QByteArray>{a, n} << 99;
        QTest::newRow("block 0 accepted for another letter") << QList<QByteArray>{a, a, ack('I')} << 99;
        QTest::newRow("block 0 refused with another letter") << QList<QByteArray>{a, a, nak('I')} << 48;
    }
    void sendBlocksResults()
    {
        QFETCH(QList<QByteArray>, replies);
        QFETCH(int, result);
        m_data.fill(0);
        script(replies);
        QCOMPARE(int(sendBlocks(m_line, CommandLetter::Preset, 600, m_data)), result);
        // Every block once, none again, whatever the answers.
        QCOMPARE(m_line.written().size(), qsizetype(3 * 6 + 600));
        QCOMPARE(m_line.clears(), 3);
    }

    void sendBlocksLengthLimits_data()
    {
        QTest::addColumn<int>("length");
        QTest::newRow("0") << 0;
        QTest::newRow("-1") << -1;
        QTest::newRow("3074") << 3074;
        QTest::newRow("11750") << 11750;
    }
    void sendBlocksLengthLimits()
    {
        QFETCH(int, length);
        script({ack('I')});
        QCOMPARE(sendBlocks(m_line, CommandLetter::Item, qint16(length), m_data), qint16(99));
        QVERIFY(m_line.written().isEmpty());
        // Nor beyond the array it was given.
        QCOMPARE(sendBlocks(m_line, CommandLetter::Item, 11, std::span(m_data).first(10)), qint16(99));
        QVERIFY(m_line.written().isEmpty());
    }

    void sendBlocksLongestRecord()
    {
        m_data.fill(0x11);
        script(QList<QByteArray>(13, ack('F')));
        QCOMPARE(sendBlocks(m_line, CommandLetter::Format, 3073, m_data), qint16(49));
        QCOMPARE(m_line.written().size(), qsizetype(13 * 6 + 3073));
        QCOMPARE(quint8(m_line.written()[2]), quint8(12)); // blocks 12 down to 0
    }

    void sendBlocksDiscardsStaleAnswer()
    {
        // An answer that was already there before the block went out is not its answer.
        m_line.feed(ack('I'));
        QCOMPARE(sendBlocks(m_line, CommandLetter::Item, 1, m_data), qint16(99));
    }

    void sendOnCurrentLink()
    {
        setCurrentLink(&m_line);
        script({ack('C'), ack('C')});
        XferBuf.fill(0);
        QCOMPARE(sendCommand(CommandLetter::Config), qint16(49));
        QCOMPARE(sendBlocks(CommandLetter::Config, 3), qint16(49));
        setCurrentLink(nullptr);
        QCOMPARE(m_line.written(), hex(u"02 31 43 03 71 02 31 00 03 00 00 00 03 31"_qs));
    }
};

QTEST_GUILESS_MAIN(FramesTest)
#include "FramesTest.moc"
