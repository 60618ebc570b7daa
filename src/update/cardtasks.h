#pragma once

#include "update/taskclock.h"
#include "update/zemplarview.h"

#include <cstdint>

// Card detection and model identity, as at start-up and on Detection: the path box shows the card
// root, or "Please insert SD card!" with the commands disabled; the model list is locked on the
// model the card names, or opened with "Please select a model!". Returns whether a card was found;
// without one the caller starts WaitCardThreadProc.
bool DetectCard(ZemplarView& view);

// The card-wait task: polls for a card every 300 ms until one is found, then shows its root,
// enables the commands and shows the card's version. Runs until a card appears. Returns 0.
uint32_t WaitCardThreadProc(ZemplarView& view, const TaskClock& clock = TaskClock::System());
