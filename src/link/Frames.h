#pragma once
// The frame protocol with the scale: command frames, data blocks of up to 250 bytes and the
// answer frame, each closed by a check byte (XOR of every byte after the STX up to the ETX).
//
//   command frame  02 31 letter 03 check
//   data block     02 31 N C data[C] 03 check       (N block number, C 1..250)
//   answer frame   02 31 status letter 03 check     (status 31 accepted, 30 refused)
//
// Every byte inside an answer or a received frame must come within 3 seconds.
#include "link/ByteLink.h"

#include <QtGlobal>
#include <bitset>
#include <functional>
#include <span>
#include <vector>

namespace scalelink {

enum class CommandLetter : quint8 {
    Item = 0x49,   // "I"
    Kanggo = 0x4D, // "M"
    Jumju = 0x53,  // "S"
    Preset = 0x50, // "P"
    Format = 0x46, // "F"
    Config = 0x43, // "C"
    End = 0x45,    // "E"
};
bool isCommandLetter(quint8 b);

enum class AnswerStatus : quint8 { Ack = 0x31, Nak = 0x30 };

enum class FrameResult : qint16 {
    Record = 1,     // block 0 arrived intact; the record is complete and its length set
    Command = 44,   // a command frame arrived intact and was answered; its letter is set
    Framing = 9,    // not a frame, no 03 after a letter, a block number above 47, a block
                    // past the end of the buffer, or an incomplete record (refused with 30)
    TimeOut = 99,   // a byte inside a frame did not come within 3 seconds, a block took more
                    // than 10 seconds, or the line is gone
    NoEtx = 0,      // a data block's data was not followed by 03
    Cancelled = -1, // the caller's cancel check said so; nothing of the frame is answered
};

inline constexpr quint8 Stx = 0x02;
inline constexpr quint8 FrameSecond = 0x31;
inline constexpr quint8 Etx = 0x03;
inline constexpr int BlockSize = 250;
inline constexpr int ByteLimitMs = 3000;   // every byte of an answer or a received frame
inline constexpr int AnswerLimitMs = 10000; // a whole answer, from the end of its frame
inline constexpr int BlockLimitMs = 10000;  // a whole received data block, from its 02
inline constexpr int CancelStepMs = 50;     // the longest time between two cancel checks
inline constexpr int HighestReceivedBlock = 47;

// XOR of the bytes; over a frame's bytes after the STX up to and including the ETX it is
// the frame's check byte.
quint8 checkByte(std::span<const quint8> bytes);

// Sends the command frame of letter (up to three attempts) and returns the status of the
// first complete and correct answer: 49 accepted or 48 refused; 0 when all three failed.
qint16 sendCommand(ByteLink &link, CommandLetter letter);
qint16 sendCommand(CommandLetter letter); // on currentLink()

// Sends data[0 .. length-1] as data blocks top down to 0, each once, reading an answer after
// each. 49 when every block was accepted; 48 when one was refused and every answer came
// right; 99 when an answer was missing or damaged, or length is below 1 or beyond data or
// 3073 (then nothing is written).
qint16 sendBlocks(ByteLink &link, CommandLetter letter, qint16 length, std::span<const quint8> data);
qint16 sendBlocks(CommandLetter letter, qint16 length); // XferBuf on currentLink()

// Asked at least every CancelStepMs while a frame is awaited or arriving; true ends the
// receive with FrameResult::Cancelled. It may process events.
using CancelCheck = std::function<bool()>;

// What one receive carries from frame to frame. Start each receive with a fresh one.
struct ReceiveState {
    ReceiveState() = default;
    explicit ReceiveState(CommandLetter start) : letter(start) {}

    // The current letter: set by every intact command frame and put into every answer to a
    // block.
    CommandLetter letter = CommandLetter::End;

    // The record whose blocks are arriving (all of it is cleared when its block 0 is dealt
    // with). A damaged block counts for nothing, but its number as read stays owed until an
    // intact block of that number or a higher one follows.
    int top = 0; // the highest intact block, where the record's blocks are placed from
    std::bitset<HighestReceivedBlock + 1> intact;
    std::bitset<HighestReceivedBlock + 1> damaged;
    bool interrupted = false; // a command frame came while blocks above 0 were outstanding
    qint64 nextCancelCheckMs = 0;

    // The record last given back, as it was received, with where its block 0 begins.
    std::vector<quint8> record;
    qsizetype block0At = 0;
    // That record was answered 30: the scale may send its block 0 again, which then re-forms
    // the whole record (a block 0 of other bytes, a block above 0 or a command frame drops it).
    bool refused = false;
    // That record was answered 31: a block 0 sent again with the same bytes is its retry too
    // (the 31 was lost on the line), dropped the same way.
    bool accepted = false;
    // The record last given back is a kept one whose block 0 came again; acceptedAgain when
    // it had been answered 31, so it is in the file already.
    bool again = false;
    bool acceptedAgain = false;
    // The last Framing answered a block 0 with 30: a record was refused for being incomplete.
    bool refusedIncomplete = false;
};

// Writes the answer frame 02 31 status letter 03 check.
void sendAnswer(ByteLink &link, AnswerStatus status, CommandLetter letter);
void sendAnswer(AnswerStatus status, CommandLetter letter); // on currentLink()

// Answers the block 0 of the record receiveFrame gave back: 31 once it is stored, 30 when it
// is not. The record is kept for the scale's retry of its block 0.
void answerRecord(ByteLink &link, ReceiveState &state, AnswerStatus status);
void answerRecord(ReceiveState &state, AnswerStatus status); // on currentLink()

// Receives the next command frame or whole record. A command frame and every block above 0
// are answered here; a record comes back with its block 0 unanswered, so the caller answers
// it with answerRecord once it knows whether the record is stored. After its answer, the same
// block 0 again gives back the same whole record (state.again), never that block alone. A damaged frame is answered
// with 30 and the call waits on; block 0 of an incomplete record (a block still owed, or a
// command frame in its middle) is answered with 30 and gives Framing. length is set only
// with Record; the bytes of data past the record are zeroed then. Without a cancel check the
// wait for a frame ends only with the line.
FrameResult receiveFrame(ByteLink &link, ReceiveState &state, qint16 &length, std::span<quint8> data,
                         const CancelCheck &cancel = {});
FrameResult receiveFrame(ReceiveState &state, qint16 &length, const CancelCheck &cancel = {}); // XferBuf

} // namespace scalelink
