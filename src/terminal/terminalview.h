#pragma once

#include "update/zemplarview.h"

#include <QString>
#include <cstdio>
#include <map>
#include <mutex>

// The main window as the terminal shows it. Start-up fills the labels quietly; PrintSummary then
// prints one line per label, and from there on each changed label is printed again as its line.
// Each new status-line text is a line of its own. Each new caption of the progress bar is printed
// as "Status: <caption>(<n>%)": on a terminal as one line redrawn in place, also when only the
// percentage changes; otherwise as a line per caption. Calls may come from any thread; each is
// printed before it returns.
class TerminalView final : public ZemplarView {
public:
    // out takes the view's lines, err the error lines. inPlace: out is a terminal.
    TerminalView(std::FILE* out, std::FILE* err, bool inPlace);

    void SetText(ViewText control, const QString& text) override;
    void SetReleaseNotes(const QString& text) override;
    void EnableCommands(bool enable) override;
    void LockModelList(int index) override;
    void OpenModelList(const QString& prompt) override;
    void SetProgressPos(int pos) override;
    void SetProgressText(const QString& caption) override;
    intptr_t SendMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) override;

    // Whether the card named its model, and which (-1 for a code that names none).
    bool ModelLocked() const;
    int LockedModel() const;

    // The card path, the model (0 "RUK", 1 "Tivra", else none), the versions, the release date
    // and the release notes.
    void PrintSummary(int model);
    // A line on the error stream.
    void PrintError(const QString& text);
    // Ends the progress line drawn in place, so that what follows starts on a line of its own.
    void Finish();

private:
    // The rest, called locked.
    // Prints a line of out on a line of its own.
    void PrintLine(const QString& text);
    // Prints or redraws the progress line when what it shows has changed.
    void ShowProgress();
    // Makes the current line of out an empty one: clears the progress line drawn in place, ends
    // an item line left open.
    void StartLine();
    void PrintLabel(ViewText control, const QString& text);

    std::FILE* m_out;
    std::FILE* m_err;
    const bool m_inPlace;

    mutable std::mutex m_mutex;
    std::map<ViewText, QString> m_texts;
    QString m_strReleaseNotes;
    bool m_bModelLocked = false;
    int m_nLockedModel = -1;
    bool m_bSummaryPrinted = false;
    QString m_strCaption;
    int m_nPos = 0;
    QString m_strStatus;
    // What the progress line showed last: its caption (line by line) or its whole text (in place).
    QString m_strShownCaption;
    QString m_strShownProgress;

    // What stands on the current line of out. The extraction prints each item's line itself, right
    // after the item's messages, and ends it only when the item came out whole.
    enum class Line { Clean, Progress, ItemLine };
    Line m_line = Line::Clean;
    // While an item's messages are handled, the progress line waits for the next change.
    bool m_bHoldProgress = false;
};
