#pragma once

#include "update/zemplarview.h"

#include <QObject>
#include <functional>

class CZemplarDlg;

// The main window as the core sees it. Tasks hold it by shared pointer, so it outlives the window:
// every call is carried to the window's thread and waited for there, in order, and once the window
// has gone (Detach) the calls do nothing. A call made on the window's thread is applied directly.
class WindowView final : public ZemplarView {
public:
    // Made on the window's thread.
    explicit WindowView(CZemplarDlg& window);

    // The window is going away; called on the window's thread.
    void Detach();

    // Runs action with the window on the window's thread and waits for it. False when the window
    // has gone and nothing was run.
    bool OnWindow(const std::function<void(CZemplarDlg&)>& action);

    void SetText(ViewText control, const QString& text) override;
    void SetReleaseNotes(const QString& text) override;
    void EnableCommands(bool enable) override;
    void LockModelList(int index) override;
    void OpenModelList(const QString& prompt) override;
    void SetProgressPos(int pos) override;
    void SetProgressText(const QString& caption) override;
    intptr_t SendMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) override;

private:
    // Queued calls are delivered to the window's thread through this object.
    QObject m_relay;
    // Read and written only on the window's thread.
    CZemplarDlg* m_window;
};
