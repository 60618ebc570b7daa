/*
 * Reads the steady clock in milliseconds; the cast keeps the low 32 bits, so the value wraps after
 * about 49.7 days.
 */
#include "platform/tickcount.h"

#include <chrono>

uint32_t GetTickCount()
{
    const auto sinceStart = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(sinceStart).count());
}
