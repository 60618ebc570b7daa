/*
 * Tests TerminalView, which writes the window's texts, errors and progress to an output stream and
 * an error stream. Each test builds the view over the fixture's two temporary-file streams and
 * drives it with the calls the upgrade core makes. It then compares each stream's whole content
 * byte for byte. Upgrade() replays one failed upgrade with the extraction's own lines mixed in, so
 * the same sequence is checked both with one line per caption and with a single line redrawn in
 * place.
 */
#include "terminal/terminalview.h"

#include <QByteArray>
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A stream in a temporary file whose whole content a test can read.
class Stream {
public:
    std::FILE* File() const { return m_file.get(); }

    // Returns everything written so far and leaves the stream ready for more. It flushes, takes
    // the current position as the size (every write appends, so that is the end), reads from the
    // start, then trims the buffer to the byte count fread returned.
    QByteArray Text() const
    {
        std::fflush(File());
        const long size = std::ftell(File());
        QByteArray text(size, '\0');
        std::rewind(File());
        text.resize(qsizetype(std::fread(text.data(), 1, size_t(size), File())));
        // C requires a positioning call between reading and writing on an update stream; seeking
        // to the end also makes later writes append after the text just read.
        std::fseek(File(), 0, SEEK_END);
        return text;
    }

    // What the extraction prints itself, on the same stream.
    void Print(const char* text) const { std::fputs(text, File()); }

private:
    struct Close {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    // tmpfile opens a read-write stream whose file goes away when closed; the Close deleter closes
    // it when the Stream is destroyed.
    std::unique_ptr<std::FILE, Close> m_file { std::tmpfile() };
};

struct TerminalViewTest : ::testing::Test {
    // inPlace true selects the single redrawn line checked by RedrawsOneLineInPlaceOnATerminal;
    // false gives one line per caption.
    TerminalView View(bool inPlace) { return TerminalView(out.File(), err.File(), inPlace); }

    Stream out;
    Stream err;
};

// What an upgrade does to the window, with the lines the extraction prints itself: two items, the
// second one damaged.
void Upgrade(TerminalView& view, const Stream& out)
{
    view.SetProgressPos(0);
    view.SetProgressText(QStringLiteral("Upgrading..."));
    // The download message carries its percentage in wParam; the line-mode expectation shows 29
    // printed as 28%.
    view.SendMessage(WM_DOWNLOAD_PROGRESS, 29, 0);
    view.SendMessage(WM_DOWNLOAD_PROGRESS, 100, 0);
    view.SetText(ViewText::Status, QStringLiteral("Checking the package before unpacking......"));
    view.SetProgress(QStringLiteral("Checking package..."), 0);
    view.SetProgress(QStringLiteral("#"), 100);
    view.SendMessage(WM_EXTRACT_PROGRESS, 50, 0);
    // The file message passes a pointer to a UTF-16 path as wParam; the view prints it as a
    // "Processing:" status line.
    view.SendMessage(WM_EXTRACT_FILE, reinterpret_cast<uintptr_t>(u"data/a.txt"), 0);
    // Written straight to the stream between view calls, as the extraction would, so the tests see
    // how the view's line gives way to it.
    out.Print("Extracting  data/a.txt\n");
    view.SendMessage(WM_EXTRACT_PROGRESS, 100, 0);
    view.SendMessage(WM_EXTRACT_FILE, reinterpret_cast<uintptr_t>(u"b.txt"), 0);
    // This text has no trailing newline; both expectations show the view ending the line before it
    // prints anything else.
    out.Print("Error: \nCan not open output file\n/card/b.txt");
    view.SetProgress(QStringLiteral("Upgrade failed! ! !"), 100);
    // In place, Finish ends the redrawn line with a newline: the expectation closes with
    // "\033[K\n".
    view.Finish();
}

TEST_F(TerminalViewTest, PrintsTheSummaryThenWhatChanges)
{
    TerminalView view = View(false);
    view.SetText(ViewText::CardPath, QStringLiteral("/media/card/"));
    view.LockModelList(1);
    view.SetText(ViewText::CurrentVersion, QStringLiteral("V1.0"));
    view.SetText(ViewText::LatestVersion, QStringLiteral("V2.0"));
    view.SetText(ViewText::ReleaseDate, QStringLiteral("2024-05-01"));
    // Texts from outside cannot drive the terminal.
    view.SetReleaseNotes(QStringLiteral("Faster；更快\r\nColour\x1b[31m red\x07\u009b"));
    // Setting texts alone prints nothing; the first output comes from PrintSummary.
    EXPECT_EQ(out.Text(), "");
    EXPECT_TRUE(view.ModelLocked());
    EXPECT_EQ(view.LockedModel(), 1);

    // Model index 1 is printed as "Tivra".
    view.PrintSummary(view.LockedModel());
    view.SetText(ViewText::CurrentVersion, QStringLiteral("V2.0"));
    // A repeat of the same text prints nothing: the expectation holds one "Current version: V2.0"
    // line for the two calls.
    view.SetText(ViewText::CurrentVersion, QStringLiteral("V2.0"));
    view.PrintError(QStringLiteral("Couldn't connect to server"));
    // In the notes, ESC, BEL and U+009B each come out as '?', and "\r\n" becomes "\n".
    EXPECT_EQ(out.Text(),
        "SD card path: /media/card/\n"
        "TPMS model: Tivra\n"
        "Current version: V1.0\n"
        "Latest version: V2.0\n"
        "Updated time: 2024-05-01\n"
        "Update content: Faster；更快\nColour?[31m red??\n"
        "Current version: V2.0\n");
    // Errors go only to the error stream.
    EXPECT_EQ(err.Text(), "Couldn't connect to server\n");
}

TEST_F(TerminalViewTest, TellsTheModelListApart)
{
    TerminalView view = View(false);
    view.OpenModelList(QStringLiteral("Please select a model!"));
    EXPECT_FALSE(view.ModelLocked());
    // Index 100 still counts as locked, but LockedModel reports -1 and the summary prints "none".
    view.LockModelList(100);
    EXPECT_TRUE(view.ModelLocked());
    EXPECT_EQ(view.LockedModel(), -1);
    view.PrintSummary(view.LockedModel());
    EXPECT_TRUE(out.Text().contains("\nTPMS model: none\n"));
}

TEST_F(TerminalViewTest, PrintsALinePerCaptionOffTheTerminal)
{
    TerminalView view = View(false);
    Upgrade(view, out);
    // The percentage reads as the bar's does; the damaged item's line is ended before the caption.
    EXPECT_EQ(out.Text(),
        "Status: Upgrading...(0%)\n"
        "Status: Downloading...(28%)\n"
        "Checking the package before unpacking......\n"
        "Status: Checking package...(0%)\n"
        "Processing:data/a.txt......\n"
        "Status: Unpacking...(50%)\n"
        "Extracting  data/a.txt\n"
        "Processing:b.txt......\n"
        "Error: \nCan not open output file\n/card/b.txt\n"
        "Status: Upgrade failed! ! !(100%)\n");
}

// Each redraw starts with "\r\033[K" and ends with "\033[K". A new position shows first under the
// old caption, and a status line ends the bar line before the bar starts over.
TEST_F(TerminalViewTest, RedrawsOneLineInPlaceOnATerminal)
{
    TerminalView view = View(true);
    Upgrade(view, out);
    view.PrintError(QStringLiteral("late error"));
    // The position comes before the caption, as on the bar, and the line stands aside while the
    // extraction prints an item's line.
    EXPECT_EQ(out.Text().toStdString(),
        "Status: Upgrading...(0%)\033[K"
        "\r\033[KStatus: Upgrading...(28%)\033[K"
        "\r\033[KStatus: Downloading...(28%)\033[K"
        "\r\033[KStatus: Downloading...(100%)\033[K"
        "\r\033[KChecking the package before unpacking......\n"
        "Status: Downloading...(0%)\033[K"
        "\r\033[KStatus: Checking package...(0%)\033[K"
        "\r\033[KStatus: Checking package...(100%)\033[K"
        "\r\033[KStatus: Checking package...(50%)\033[K"
        "\r\033[KProcessing:data/a.txt......\n"
        "Extracting  data/a.txt\n"
        "Status: Unpacking...(100%)\033[K"
        "\r\033[KProcessing:b.txt......\n"
        "Error: \nCan not open output file\n/card/b.txt\n"
        "Status: Unpacking...(100%)\033[K"
        "\r\033[KStatus: Upgrade failed! ! !(100%)\033[K\n");
    // An error printed after Finish still goes only to the error stream.
    EXPECT_EQ(err.Text(), "late error\n");
}

} // namespace
