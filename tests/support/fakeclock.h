#pragma once

#include "update/taskclock.h"

#include <cstdint>
#include <functional>
#include <vector>

// A pause and a clock that do not wait: each pause is recorded and moves the clock on, then runs
// the test's hook with the pause's number (1 for the first).
class FakeClock {
public:
    // Just below the 32-bit wrap, so that an elapsed time across it must be taken modulo 2^32.
    uint32_t tick = 0xFFFFFFFFu - 2999u;
    std::vector<uint32_t> sleeps;
    std::function<void(size_t pause)> onSleep;

    TaskClock Clock()
    {
        return { [this](uint32_t milliseconds) {
                    sleeps.push_back(milliseconds);
                    tick += milliseconds;
                    if (onSleep)
                        onSleep(sleeps.size());
                },
            [this] { return tick; } };
    }
};
