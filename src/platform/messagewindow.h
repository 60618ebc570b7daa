#pragma once

#include <cstdint>

// The window messages by which the download and the extraction report to the main window.
inline constexpr uint32_t WM_USER = 0x0400;
inline constexpr uint32_t WM_EXTRACT_PROGRESS = WM_USER + 1;  // wParam: share of items begun, 0..100
inline constexpr uint32_t WM_EXTRACT_FILE = WM_USER + 2;      // wParam: const char16_t*, item path
inline constexpr uint32_t WM_DOWNLOAD_PROGRESS = WM_USER + 3; // wParam: share received, 0..100

// A window that receives messages from worker threads. SendMessage returns only once the window
// has handled the message, so messages arrive in order and a text passed by address needs to
// live only until the call returns.
class MessageWindow {
public:
    virtual ~MessageWindow() = default;
    virtual intptr_t SendMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) = 0;
};
