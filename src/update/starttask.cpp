/*
 * Starts the task on a detached std::thread, so the caller never joins it.
 */
#include "update/starttask.h"

#include <thread>

void StartTask(std::function<void()> task)
{
    std::thread(std::move(task)).detach();
}
