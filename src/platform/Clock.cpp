/*
 * Hands out the clock the program reads and sleeps by: the steady one, unless setClock has put
 * another in its place.
 */
#include "platform/Clock.h"

#include <QThread>
#include <chrono>

namespace platform {

namespace {
class SteadyClock final : public Clock {
public:
    qint64 nowMs() override
    {
        using namespace std::chrono;
        return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    }
    void sleepMs(int ms) override { QThread::msleep(static_cast<unsigned long>(ms)); }
};

SteadyClock g_steady;
// Not owned: a clock set here must outlive its use.
Clock *g_clock = nullptr;
} // namespace

Clock &clock()
{
    return g_clock ? *g_clock : g_steady;
}

void setClock(Clock *c)
{
    g_clock = c;
}

} // namespace platform
