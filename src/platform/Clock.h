#pragma once
// A steady clock that does not restart at midnight. Tests replace it with one they move by hand.
#include <QtGlobal>

namespace platform {

class Clock {
public:
    virtual ~Clock() = default;
    virtual qint64 nowMs() = 0;
    // Waiting is part of the clock, so a test clock can jump instead of sleeping.
    virtual void sleepMs(int ms) = 0;
};

Clock &clock();
void setClock(Clock *clock); // nullptr restores the real steady clock

inline qint64 nowSeconds() { return clock().nowMs() / 1000; }

// A clock that only moves when told to; sleeping advances it.
class ManualClock final : public Clock {
public:
    qint64 nowMs() override { return m_now; }
    void sleepMs(int ms) override { m_now += ms; }
    void advanceMs(qint64 ms) { m_now += ms; }

private:
    qint64 m_now = 1'000'000;
};

} // namespace platform
