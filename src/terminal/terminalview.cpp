/*
 * Prints the window's updates as lines on a stream. Every public call takes m_mutex, and the
 * private helpers write through StartLine, which uses m_line to clear a redrawn progress line or
 * end an open item line before anything new goes out. Label texts are stored quietly until
 * PrintSummary, and from then on each change prints at once. Progress redraws in place on a
 * terminal and otherwise prints once per caption.
 */
#include "terminal/terminalview.h"

#include "platform/textcodec.h"

namespace {

const char kClearLine[] = "\r\033[K";

QString LabelOf(ViewText control)
{
    switch (control) {
    case ViewText::CurrentVersion:
        return QStringLiteral("Current version: ");
    case ViewText::LatestVersion:
        return QStringLiteral("Latest version: ");
    case ViewText::CardPath:
        return QStringLiteral("SD card path: ");
    case ViewText::ReleaseDate:
        return QStringLiteral("Updated time: ");
    // Status has no label, because SetText prints its text as a line of its own.
    case ViewText::Status:
        break;
    }
    return {};
}

QString ModelName(int model)
{
    switch (model) {
    case 0:
        return QStringLiteral("RUK");
    case 1:
        return QStringLiteral("Tivra");
    default:
        return QStringLiteral("none");
    }
}

// Texts from the server, the card and the package must not drive the terminal: control
// characters other than line feed and tab show as '?'.
QByteArray Printable(const QString& text)
{
    QString printable = text;
    // CR LF becomes LF before filtering, so Windows line ends do not show up as '?'.
    printable.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    for (QChar& c : printable) {
        const char16_t code = c.unicode();
        // C0 controls other than LF and tab, DEL, and the C1 range 0x80 to 0x9F become '?', so ESC
        // (0x1B) cannot start a terminal sequence.
        if ((code < 0x20 && code != u'\n' && code != u'\t') || (code >= 0x7F && code <= 0x9F))
            c = u'?';
    }
    return ToConsoleText(printable);
}

void Write(std::FILE* stream, const QByteArray& bytes)
{
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

} // namespace

TerminalView::TerminalView(std::FILE* out, std::FILE* err, bool inPlace)
    : m_out(out)
    , m_err(err)
    , m_inPlace(inPlace)
{
}

void TerminalView::SetText(ViewText control, const QString& text)
{
    const std::lock_guard lock(m_mutex);
    if (control == ViewText::Status) {
        // Setting the same status again prints nothing, so a status repeated in a loop shows only
        // once.
        if (text != m_strStatus) {
            m_strStatus = text;
            PrintLine(text);
        }
        return;
    }
    QString& stored = m_texts[control];
    if (text == stored)
        return;
    stored = text;
    if (m_bSummaryPrinted)
        PrintLine(LabelOf(control) + text);
}

void TerminalView::SetReleaseNotes(const QString& text)
{
    const std::lock_guard lock(m_mutex);
    if (text == m_strReleaseNotes)
        return;
    m_strReleaseNotes = text;
    if (m_bSummaryPrinted)
        PrintLine(QStringLiteral("Update content: ") + text);
}

void TerminalView::EnableCommands(bool)
{
    // The terminal offers no commands while it runs.
}

void TerminalView::LockModelList(int index)
{
    const std::lock_guard lock(m_mutex);
    m_bModelLocked = true;
    // A card code other than 0 or 1 still locks the list, but on no model (-1).
    m_nLockedModel = index == 0 || index == 1 ? index : -1;
}

void TerminalView::OpenModelList(const QString&)
{
    const std::lock_guard lock(m_mutex);
    m_bModelLocked = false;
    m_nLockedModel = -1;
}

void TerminalView::SetProgressPos(int pos)
{
    const std::lock_guard lock(m_mutex);
    m_nPos = pos;
    ShowProgress();
}

void TerminalView::SetProgressText(const QString& caption)
{
    const std::lock_guard lock(m_mutex);
    m_strCaption = caption;
    ShowProgress();
}

intptr_t TerminalView::SendMessage(uint32_t message, uintptr_t wParam, intptr_t)
{
    {
        const std::lock_guard lock(m_mutex);
        // The next item's progress comes only after the extraction has ended the last item's line.
        if (message == WM_EXTRACT_PROGRESS && m_line == Line::ItemLine)
            m_line = Line::Clean;
        // The mutex is not held across HandleProgressMessage, so calls it makes back into this
        // view's locked methods can take the mutex again.
        m_bHoldProgress = message == WM_EXTRACT_FILE;
    }
    HandleProgressMessage(message, wParam);
    const std::lock_guard lock(m_mutex);
    if (message == WM_EXTRACT_FILE) {
        // After a file message the item's line counts as open on out, and the next StartLine ends
        // it with a line feed.
        StartLine();
        m_line = Line::ItemLine;
        m_bHoldProgress = false;
    }
    return 0;
}

bool TerminalView::ModelLocked() const
{
    const std::lock_guard lock(m_mutex);
    return m_bModelLocked;
}

int TerminalView::LockedModel() const
{
    const std::lock_guard lock(m_mutex);
    return m_nLockedModel;
}

void TerminalView::PrintSummary(int model)
{
    const std::lock_guard lock(m_mutex);
    PrintLabel(ViewText::CardPath, m_texts[ViewText::CardPath]);
    PrintLine(QStringLiteral("TPMS model: ") + ModelName(model));
    PrintLabel(ViewText::CurrentVersion, m_texts[ViewText::CurrentVersion]);
    PrintLabel(ViewText::LatestVersion, m_texts[ViewText::LatestVersion]);
    PrintLabel(ViewText::ReleaseDate, m_texts[ViewText::ReleaseDate]);
    PrintLine(QStringLiteral("Update content: ") + m_strReleaseNotes);
    m_bSummaryPrinted = true;
}

void TerminalView::PrintError(const QString& text)
{
    const std::lock_guard lock(m_mutex);
    StartLine();
    Write(m_err, Printable(text + u'\n'));
}

void TerminalView::Finish()
{
    const std::lock_guard lock(m_mutex);
    // A redrawn progress line is kept on screen by ending it with a line feed rather than being
    // erased, as StartLine would do.
    if (m_line == Line::Progress) {
        Write(m_out, "\n");
        m_line = Line::Clean;
    }
    StartLine();
}

void TerminalView::PrintLabel(ViewText control, const QString& text)
{
    PrintLine(LabelOf(control) + text);
}

void TerminalView::PrintLine(const QString& text)
{
    StartLine();
    Write(m_out, Printable(text + u'\n'));
}

void TerminalView::ShowProgress()
{
    // The bar draws no caption while it has neither a text nor a position.
    if ((m_inPlace && m_bHoldProgress) || (m_strCaption.isEmpty() && m_nPos == 0))
        return;
    // The percentage as the bar computes it from its range 0 to 100.
    const int percent = static_cast<int>(static_cast<double>(m_nPos) / 100.0 * 100.0);
    const QString text = QStringLiteral("Status: %1(%2%)").arg(m_strCaption).arg(percent);
    if (!m_inPlace) {
        // Line-by-line output prints only when the caption changes, so updates that change only
        // the percentage print nothing.
        if (m_strCaption.isEmpty() || m_strCaption == m_strShownCaption)
            return;
        m_strShownCaption = m_strCaption;
        PrintLine(text);
        return;
    }
    if (m_line == Line::Progress && text == m_strShownProgress)
        return;
    StartLine();
    m_strShownProgress = text;
    // The trailing erase clears what is left of a longer earlier text. No line feed follows, so
    // the next redraw overwrites this one.
    Write(m_out, Printable(text) + "\033[K");
    m_line = Line::Progress;
}

void TerminalView::StartLine()
{
    switch (m_line) {
    case Line::Clean:
        break;
    case Line::Progress:
        Write(m_out, kClearLine);
        break;
    case Line::ItemLine:
        Write(m_out, "\n");
        break;
    }
    m_line = Line::Clean;
}
