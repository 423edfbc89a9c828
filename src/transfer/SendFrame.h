#pragma once
// The frame shared by the six send routines: row count, command letter, one record per step,
// the reaction to each answer, progress, the end letter and the error handler.
#include "transfer/Kinds.h"

namespace transfer {

// What a send shows while it runs (the transfer-status window).
class SendProgress {
public:
    // The send lets its window paint at least this often while it waits on the line.
    static constexpr int PaintEveryMs = 100;

    virtual ~SendProgress() = default;
    virtual void showTotal(int rows) = 0;                // and redraw
    virtual void showSent(int count, float percent) = 0; // after every record; does not redraw
    // The send waits on the line, for an answer the scale takes its line time to send: the
    // window paints here, on its clock, and never in the program's turn between an answer
    // and the next frame. Called at least every PaintEveryMs while the wait lasts.
    virtual void whileWaiting() {}
};

// Runs the kind's send routine over rows (a selection holding at least one row). True when
// every record was accepted and "E" went out. Reports its own failures.
bool runSendRoutine(const KindInfo &kind, store::Recordset &rows, SendProgress &progress);

// The whole send of the status window: opens the kind's selection on store::OpenDb, refuses
// an empty one, runs the routine and shows the result.
void runSend(Kind kind, SendProgress &progress);

} // namespace transfer
