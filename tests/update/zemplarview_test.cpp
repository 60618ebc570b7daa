/*
 * Checks how the recorder view turns progress window messages into recorded events and caption
 * frames. A fresh view is used per message so that events don't carry over.
 */
#include "recorderview.h"

#include <gtest/gtest.h>

namespace {

struct MessageCase {
    uint32_t message;
    uintptr_t wParam;
    QStringList events;
};

TEST(ZemplarView, ProgressMessagesMoveTheBarAndNameTheItem)
{
    // The file message carries a pointer to this text in wParam, so the text is static to stay
    // valid while the message is handled.
    static const char16_t itemPath[] = u"data\\a.txt";
    // Extract progress only moves the bar, while download progress also sets the caption. An
    // unhandled WM_USER records nothing but still returns 0.
    const MessageCase cases[] = {
        { WM_EXTRACT_PROGRESS, 40, { "pos 40" } },
        { WM_EXTRACT_FILE, reinterpret_cast<uintptr_t>(itemPath),
            { "text 1016 Processing:data\\a.txt......", "caption Unpacking..." } },
        { WM_DOWNLOAD_PROGRESS, 37, { "pos 37", "caption Downloading..." } },
        { WM_USER, 5, {} },
    };
    for (const auto& c : cases) {
        RecorderView view;
        EXPECT_EQ(view.SendMessage(c.message, c.wParam, 0), 0);
        EXPECT_EQ(view.Events(), c.events) << c.message;
    }
}

TEST(ZemplarView, ItemNameArrivesAfterTheSharePosition)
{
    RecorderView view;
    static const char16_t itemPath[] = u"RUK.bin";
    view.SetProgress(QStringLiteral("Downloading..."), 100);
    view.SendMessage(WM_EXTRACT_PROGRESS, 50, 0);
    view.SendMessage(WM_EXTRACT_FILE, reinterpret_cast<uintptr_t>(itemPath), 0);
    // Each frame is the caption plus a percent. The bar moves to 50% under the old Downloading
    // caption, and the caption switches to Unpacking only when the item name arrives.
    EXPECT_EQ(
        view.Frames(), QStringList({ "(100%)", "Downloading...(100%)", "Downloading...(50%)", "Unpacking...(50%)" }));
    EXPECT_EQ(view.Text(ViewText::Status), "Processing:RUK.bin......");
}

} // namespace
