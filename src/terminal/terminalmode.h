#pragma once

#include "update/taskclock.h"

#include <cstdio>

// What the terminal mode is asked to do.
struct TerminalOptions {
    bool upgrade = false; // run the upgrade after the summary
    bool wait = false; // without a card, wait for one instead of ending
    int model = -1; // the model for a card that does not name its own: 0 "RUK", 1 "Tivra", -1 none
};

// Exit statuses of the terminal mode.
inline constexpr int kTerminalSuccess = 0;
inline constexpr int kTerminalUpgradeFailed = 1;
inline constexpr int kTerminalNotReady = 2; // no card, or no model for an upgrade

// Zemplar without a window: starts up as the window does (payload, session, card detection and
// model identity, version refresh), prints the card path, the model, the versions, the release
// date and the release notes, and with options.upgrade runs the upgrade task, printing its
// progress. Needs a QCoreApplication. Lines go to standard output (the progress line redrawn in
// place when it is a terminal), errors to standard error.
int RunTerminalMode(const TerminalOptions& options, const TaskClock& clock = TaskClock::System());
