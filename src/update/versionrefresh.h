#pragma once

#include "update/taskclock.h"
#include "update/zemplarview.h"

#include <cstdint>

// Asks the server for the latest version, reads the card's version, and shows the latest version,
// the card's version, the release date and the release notes.
void RefreshVersionInfo(ZemplarView& view);

// The Refresh command's own steps before its task: disables the commands, shows "Update..." as the
// latest version, an empty release date and empty release notes. The caller then starts
// RefreshThreadProc.
void BeginRefresh(ZemplarView& view);

// The refresh task: a 2 s pause, RefreshVersionInfo, then the commands enabled. Returns 0.
uint32_t RefreshThreadProc(ZemplarView& view, const TaskClock& clock = TaskClock::System());
