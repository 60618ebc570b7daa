/*
 * Shared logic of every ZemplarView. SetProgress maps its caption and position sentinels onto the
 * two pure virtual bar operations. HandleProgressMessage turns the download and extraction
 * messages into SetProgress and SetText calls on the window's thread.
 */
#include "update/zemplarview.h"

void ZemplarView::SetProgress(const QString& caption, int pos)
{
    // The -1 test comes first, so SetProgress("#", -1) sets the caption to "#" and leaves the
    // position alone.
    if (pos == -1) {
        SetProgressText(caption);
    } else if (caption == QStringLiteral("#")) {
        SetProgressPos(pos);
    } else {
        SetProgressPos(pos);
        SetProgressText(caption);
    }
}

void ZemplarView::HandleProgressMessage(uint32_t message, uintptr_t wParam)
{
    switch (message) {
    case WM_EXTRACT_PROGRESS:
        SetProgress(QStringLiteral("#"), static_cast<int>(wParam));
        break;
    case WM_EXTRACT_FILE: {
        // The item path belongs to the sender and lives only during the send: copy it now.
        const auto* itemPath = reinterpret_cast<const char16_t*>(wParam);
        SetText(
            ViewText::Status, QStringLiteral("Processing:") + QString::fromUtf16(itemPath) + QStringLiteral("......"));
        SetProgress(QStringLiteral("Unpacking..."), -1);
        break;
    }
    case WM_DOWNLOAD_PROGRESS:
        SetProgress(QStringLiteral("Downloading..."), static_cast<int>(wParam));
        break;
    default:
        break;
    }
}
