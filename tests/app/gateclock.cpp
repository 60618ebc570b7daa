/*
 * Every Sleep adds its milliseconds to the tick under the mutex. It then either returns after one
 * real millisecond or, when a hold was requested, marks itself held and blocks on the condition
 * variable until Release or Open clears the flag.
 */
#include "gateclock.h"

#include <chrono>
#include <thread>

TaskClock GateClock::Clock()
{
    // Each lambda captures its own shared pointer, so every TaskClock copy adds two references;
    // TasksEnded counts on that.
    return { [self = shared_from_this()](uint32_t milliseconds) { self->Sleep(milliseconds); },
        [self = shared_from_this()] {
            const std::lock_guard lock(self->m_mutex);
            return self->m_nTick;
        } };
}

void GateClock::HoldNextPause()
{
    const std::lock_guard lock(m_mutex);
    // Once Open has run, requests to hold are dropped, so teardown cannot strand a task in a
    // pause.
    m_bHoldNext = !m_bOpen;
}

bool GateClock::IsHeld() const
{
    const std::lock_guard lock(m_mutex);
    return m_bHeld;
}

void GateClock::Release()
{
    const std::lock_guard lock(m_mutex);
    m_bHeld = false;
    m_released.notify_all();
}

void GateClock::Open()
{
    const std::lock_guard lock(m_mutex);
    m_bOpen = true;
    m_bHoldNext = false;
    m_bHeld = false;
    m_released.notify_all();
}

void GateClock::Sleep(uint32_t milliseconds)
{
    std::unique_lock lock(m_mutex);
    m_nTick += milliseconds;
    if (m_bHoldNext) {
        m_bHoldNext = false;
        m_bHeld = true;
        m_released.wait(lock, [this] { return !m_bHeld; });
        return;
    }
    lock.unlock();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}
