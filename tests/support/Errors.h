#pragma once
// The error number a piece of code raises, for tests that expect a failure.
#include "platform/RuntimeError.h"

#include <functional>

namespace testsupport {

// Runs f and returns the number of the RuntimeError it raised, 0 when none.
inline int errorOf(const std::function<void()> &f)
{
    try {
        f();
    } catch (const platform::RuntimeError &e) {
        return e.number();
    }
    return 0;
}

} // namespace testsupport
