/*
 * Carries each view call to the window's thread and blocks until it has run there. m_relay is
 * created with the view, on the window's thread, so a queued invocation on it runs in that
 * thread's event loop. After Detach the actions are skipped and OnWindow reports false.
 */
#include "windowview.h"

#include "myprogressbar.h"
#include "zemplardlg.h"

#include <QThread>

WindowView::WindowView(CZemplarDlg& window)
    : m_window(&window)
{
}

void WindowView::Detach()
{
    m_window = nullptr;
}

bool WindowView::OnWindow(const std::function<void(CZemplarDlg&)>& action)
{
    bool applied = false;
    // action and applied are captured by reference, which holds only because the queued call below
    // blocks until the lambda has run.
    auto apply = [this, &action, &applied] {
        if (m_window) {
            action(*m_window);
            applied = true;
        }
    };
    if (QThread::currentThread() == m_relay.thread()) {
        apply();
    } else {
        QMetaObject::invokeMethod(&m_relay, apply, Qt::BlockingQueuedConnection);
    }
    return applied;
}

void WindowView::SetText(ViewText control, const QString& text)
{
    OnWindow([&](CZemplarDlg& window) { window.SetControlText(control, text); });
}

void WindowView::SetReleaseNotes(const QString& text)
{
    OnWindow([&](CZemplarDlg& window) { window.SetReleaseNotes(text); });
}

void WindowView::EnableCommands(bool enable)
{
    OnWindow([&](CZemplarDlg& window) { window.EnableCommands(enable); });
}

void WindowView::LockModelList(int index)
{
    OnWindow([&](CZemplarDlg& window) { window.LockModelList(index); });
}

void WindowView::OpenModelList(const QString& prompt)
{
    OnWindow([&](CZemplarDlg& window) { window.OpenModelList(prompt); });
}

void WindowView::SetProgressPos(int pos)
{
    OnWindow([&](CZemplarDlg& window) { window.Progress().SetPos(pos); });
}

void WindowView::SetProgressText(const QString& caption)
{
    OnWindow([&](CZemplarDlg& window) { window.Progress().SetText(caption); });
}

intptr_t WindowView::SendMessage(uint32_t message, uintptr_t wParam, intptr_t)
{
    // Forwarded only while the window exists; the result is always 0.
    OnWindow([&](CZemplarDlg&) { HandleProgressMessage(message, wParam); });
    return 0;
}
