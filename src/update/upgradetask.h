#pragma once

#include "update/taskclock.h"
#include "update/zemplarview.h"

#include <QString>
#include <cstdint>

// The upgrade task, started by the Upgrade command with Data().Model() set. When the server's
// version is newer it downloads the package, checks it whole and unpacks it onto the card; then,
// unless it failed, it writes "Update.log", switches the model image and deletes "sn.sim".
// Returns 0 after "Update completed！", 1 after a failure caption.
uint32_t UpgradeThreadProc(ZemplarView& view, const TaskClock& clock = TaskClock::System());

// "Time: %02d minutes %02d seconds" for a duration in milliseconds; hours are not shown.
QString ElapsedText(uint32_t milliseconds);
