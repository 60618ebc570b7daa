#pragma once

#include <functional>

// Runs task on a worker thread of its own that nobody waits for.
void StartTask(std::function<void()> task);
