/*
 * Supplies the real clock: Sleep blocks the calling thread for the given milliseconds, and
 * TickCount reads GetTickCount.
 */
#include "update/taskclock.h"

#include "platform/tickcount.h"

#include <chrono>
#include <thread>

TaskClock TaskClock::System()
{
    return { [](uint32_t milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); },
        [] { return GetTickCount(); } };
}
