#pragma once

#include <cstdint>

// Milliseconds from a monotonic clock, wrapping at 2^32 like the Windows tick count.
uint32_t GetTickCount();
