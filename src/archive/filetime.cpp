/*
 * Converts between timespec and FILETIME's count of 100-nanosecond intervals, with
 * kUnixEpochInFileTime as the distance between the two starting points. Parts smaller than 100
 * nanoseconds are dropped.
 */
#include "archive/filetime.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr int64_t kUnixEpochInFileTime = 116444736000000000;
constexpr int64_t kIntervalsPerSecond = 10000000;
constexpr int64_t kNanosecondsPerInterval = 100;

} // namespace

FILETIME FileTimeFromTimespec(const timespec& time)
{
    const int64_t intervals
        = kUnixEpochInFileTime + int64_t(time.tv_sec) * kIntervalsPerSecond + time.tv_nsec / kNanosecondsPerInterval;
    // A count below 0 becomes 0.
    const uint64_t value = intervals < 0 ? 0 : uint64_t(intervals);
    return FILETIME { uint32_t(value), uint32_t(value >> 32) };
}

timespec TimespecFromFileTime(const FILETIME& time)
{
    const uint64_t intervals = uint64_t(time.dwHighDateTime) << 32 | time.dwLowDateTime;
    // Counts above INT64_MAX are clamped before the signed subtraction.
    const int64_t sinceEpoch = int64_t(std::min<uint64_t>(intervals, INT64_MAX)) - kUnixEpochInFileTime;
    int64_t seconds = sinceEpoch / kIntervalsPerSecond;
    int64_t rest = sinceEpoch % kIntervalsPerSecond;
    // Division truncates toward zero, so times before 1970 need this step: -5 intervals give
    // seconds -1 with 9999995 intervals left, so tv_nsec is 999999500.
    if (rest < 0) {
        rest += kIntervalsPerSecond;
        --seconds;
    }
    timespec result {};
    result.tv_sec = time_t(seconds);
    result.tv_nsec = long(rest * kNanosecondsPerInterval);
    return result;
}
