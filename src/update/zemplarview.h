#pragma once

#include "platform/messagewindow.h"
#include "update/zemplardata.h"

#include <QString>
#include <cstdint>

// The labels and boxes of the main window that the core writes.
enum class ViewText : int {
    CurrentVersion = 1004, // the card's version
    LatestVersion = 1005, // the server's version
    CardPath = 1008, // the card root, or a prompt to insert the card
    ReleaseDate = 1011, // the latest version's release date
    Status = 1016, // status line: item being unpacked, elapsed time
};

// What the core touches of the main window. The Qt window implements it, the terminal mode prints
// it, tests record it. Tasks call these from worker threads: each call must reach the window
// synchronously and in order (the sender waits until the window has applied it). A call made on
// the window's own thread, as from HandleProgressMessage, must be applied directly.
class ZemplarView : public MessageWindow {
public:
    virtual void SetText(ViewText control, const QString& text) = 0;
    // The release-notes box, filled after every refresh.
    virtual void SetReleaseNotes(const QString& text) = 0;
    // Upgrade, Refresh and Detection together: the only guard against overlapping tasks.
    virtual void EnableCommands(bool enable) = 0;
    // The card named its model: select index (0 "RUK", 1 "Tivra"; any other value selects
    // nothing) and lock the list so that it cannot be changed.
    virtual void LockModelList(int index) = 0;
    // The card did not name its model: unlock the list and show prompt as its text.
    virtual void OpenModelList(const QString& prompt) = 0;
    // The progress bar's own operations: position, and caption shown before the percentage.
    virtual void SetProgressPos(int pos) = 0;
    virtual void SetProgressText(const QString& caption) = 0;

    // Caption and position together; pos -1 sets the caption only, caption "#" the position only.
    void SetProgress(const QString& caption, int pos);

    // The window's handling of WM_EXTRACT_PROGRESS, WM_EXTRACT_FILE and WM_DOWNLOAD_PROGRESS; other
    // messages are ignored. The window's SendMessage calls it on the window's thread.
    void HandleProgressMessage(uint32_t message, uintptr_t wParam);

    ZemplarData& Data() { return m_data; }

private:
    ZemplarData m_data;
};
