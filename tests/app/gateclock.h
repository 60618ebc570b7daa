#pragma once

#include "update/taskclock.h"

#include <condition_variable>
#include <memory>
#include <mutex>

// The tasks' pauses and clock for window tests. A pause moves the clock on and returns at once
// (after a millisecond, so that a polling task does not spin), unless the test has asked to hold
// the next one: that pause then waits until the test releases it. Tasks keep the clock alive
// through the shared pointer in the TaskClock they copy.
class GateClock : public std::enable_shared_from_this<GateClock> {
public:
    TaskClock Clock();

    // The next pause of any task waits for Release.
    void HoldNextPause();
    bool IsHeld() const;
    void Release();
    // No pause is held from now on; for the end of a test.
    void Open();

private:
    void Sleep(uint32_t milliseconds);

    mutable std::mutex m_mutex;
    std::condition_variable m_released;
    bool m_bHoldNext = false;
    bool m_bHeld = false;
    bool m_bOpen = false;
    uint32_t m_nTick = 0;
};
