#pragma once

#include <cstdint>
#include <functional>

// The pauses and the millisecond clock of the tasks. The program uses the system's; tests put in
// their own so that they neither wait nor depend on time.
struct TaskClock {
    std::function<void(uint32_t milliseconds)> Sleep;
    std::function<uint32_t()> TickCount;

    static TaskClock System();
};
