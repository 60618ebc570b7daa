#pragma once

#include "platform/messagewindow.h"

#include <QObject>
#include <QThread>
#include <atomic>
#include <condition_variable>
#include <mutex>

// The window's end of the progress messages, as the benchmarks need it: a thread of its own running
// a Qt event loop, which each message reaches through a blocking queued call, the way a task's
// message reaches the window. It keeps what the window would: the last percentage and a copy of
// the item path.
class ReceiverThread final : public QThread, public MessageWindow {
public:
    // Starts the thread and returns once its event loop takes messages.
    ReceiverThread();
    // Ends the event loop and waits for the thread.
    ~ReceiverThread() override;

    intptr_t SendMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) override;

    uint64_t Messages() const { return m_messages; }

protected:
    void run() override;

private:
    std::mutex m_mutex;
    std::condition_variable m_ready;
    QObject* m_receiver = nullptr; // lives on the thread's stack while its event loop runs

    std::atomic<uint64_t> m_messages = 0;
    uintptr_t m_percent = 0;
    QString m_strItem;
};
