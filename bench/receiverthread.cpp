/*
 * Runs a Qt event loop on its own thread and counts the progress messages sent to it, keeping the
 * last item name or percentage. The constructor waits until run has published a receiver object
 * that belongs to the new thread, so SendMessage never targets a null one.
 */
#include "receiverthread.h"

ReceiverThread::ReceiverThread()
{
    start();
    std::unique_lock lock(m_mutex);
    m_ready.wait(lock, [this] { return m_receiver != nullptr; });
}

ReceiverThread::~ReceiverThread()
{
    quit();
    wait();
}

intptr_t ReceiverThread::SendMessage(uint32_t message, uintptr_t wParam, intptr_t)
{
    // Blocking, so the text that wParam points to is read while the sender's call is still in
    // progress.
    QMetaObject::invokeMethod(
        m_receiver,
        [this, message, wParam] {
            ++m_messages;
            if (message == WM_EXTRACT_FILE)
                m_strItem = QString::fromUtf16(reinterpret_cast<const char16_t*>(wParam));
            else
                m_percent = wParam;
        },
        Qt::BlockingQueuedConnection);
    return 0;
}

void ReceiverThread::run()
{
    QObject receiver;
    {
        const std::lock_guard lock(m_mutex);
        m_receiver = &receiver;
    }
    m_ready.notify_all();
    // Messages come only from the benchmark's own calls, which all return before the destructor
    // ends this loop.
    exec();
}
