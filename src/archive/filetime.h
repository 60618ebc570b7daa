#pragma once

#include "archive/sevenzipabi.h"

#include <ctime>

// FILETIME counts 100-nanosecond intervals since 1601-01-01 UTC; times before that clamp to 0.
FILETIME FileTimeFromTimespec(const timespec& time);
timespec TimespecFromFileTime(const FILETIME& time);
