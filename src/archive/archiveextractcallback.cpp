/*
 * Carries out the library's extraction callbacks for one package. Init readies the item
 * properties, the output folder and the item count. Then, for each item, GetStream reads the path
 * and reports progress, and in extract mode it also reads the attributes and time and opens the
 * output file. PrepareOperation prints the action and the path. SetOperationResult records any
 * damage, stamps and closes the file, and applies the attributes. The current item's path, folder
 * descriptor, name, stream, time and attributes stay in members between these calls, so the code
 * relies on GetStream coming first for each item.
 */
#include "archive/archiveextractcallback.h"

#include "platform/messagewindow.h"

#include "archive/extractconsole.h"
#include "archive/fileattributes.h"
#include "archive/itempath.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Gives the text for the library's non-zero operation results; an unknown code gets null, and
// SetOperationResult then prints the number instead.
const char* OperationResultText(Int32 result)
{
    switch (result) {
    case 1:
        return "Unsupported Method";
    case 2:
        return "Data Error";
    case 3:
        return "CRC Failed";
    case 4:
        return "Unavailable data";
    case 5:
        return "Unexpected end of data";
    case 6:
        return "There are some data after the end of the payload data";
    case 7:
        return "Is not archive";
    case 8:
        return "Headers Error";
    default:
        return nullptr;
    }
}

} // namespace

bool CArchiveExtractCallback::Init(
    IInArchive* archive, const CSevenZipLibrary& library, const QString& outputFolder, MessageWindow* window)
{
    m_items = CItemProperties(archive, library);
    m_outputFolder = outputFolder;
    m_window = window;
    m_processedCount = 0;
    // A failed count leaves 0, and the progress then reads 0.
    m_itemCount = 0;
    archive->GetNumberOfItems(&m_itemCount);
    // Adds a separator so that item paths can be joined on directly: "out" becomes "out/". An
    // empty folder stays empty.
    if (!m_outputFolder.isEmpty() && !m_outputFolder.endsWith(u'/') && !m_outputFolder.endsWith(u'\\'))
        m_outputFolder.append(u'/');
    // The result of opening the folder that items are created under is the only way Init can
    // return false.
    return m_output.Open(m_outputFolder);
}

HRESULT CArchiveExtractCallback::QueryInterface(const GUID& iid, void** out) noexcept
{
    *out = nullptr;
    // Besides IUnknown only the password interface is offered, and both are answered with the same
    // base pointer.
    if (iid == IUnknown::iid || iid == ICryptoGetTextPassword::iid)
        return Answer(static_cast<ICryptoGetTextPassword*>(this), out);
    return E_NOINTERFACE;
}

HRESULT CArchiveExtractCallback::SetTotal(UInt64 total) noexcept
{
    // Prints the library's total cut to its low 32 bits and read as signed: a total of 5000000000
    // prints as 705032704.
    PrintOutput("Totol " + QByteArray::number(int32_t(uint32_t(total))) + "\r\n");
    return S_OK;
}

// Byte progress is ignored; the window hears progress per item through ReportProgress instead.
HRESULT CArchiveExtractCallback::SetCompleted(const UInt64*) noexcept
{
    return S_OK;
}

void CArchiveExtractCallback::ReportProgress()
{
    if (!m_window)
        return;
    // Percent of items reached, rounded down: the 3rd of 8 items gives 300 / 8 = 37.
    const UInt32 percent = m_itemCount == 0 ? 0 : m_processedCount * 100 / m_itemCount;
    m_window->SendMessage(WM_EXTRACT_PROGRESS, percent, 0);
    // The pointer refers to m_itemPath's buffer, which holds this item's path only until the next
    // GetStream overwrites it.
    m_window->SendMessage(WM_EXTRACT_FILE, reinterpret_cast<uintptr_t>(m_itemPath.utf16()), 0);
}

HRESULT CArchiveExtractCallback::GetStream(UInt32 index, ISequentialOutStream** out, Int32 askMode) noexcept
{
    *out = nullptr;
    // Clears what the previous item left, so a failed lookup below leaves no stale stream, folder
    // or name for SetOperationResult to use.
    m_outStream.Reset();
    m_itemFolder = CFileDescriptor();
    m_itemName.clear();

    if (const HRESULT result = m_items.Path(index, m_itemPath); result != S_OK)
        return result;
    // Counted before the mode check, so tested and skipped items move the progress too.
    ++m_processedCount;
    ReportProgress();

    if (askMode != kAskExtract)
        return S_OK;
    if (const HRESULT result = ReadItemDetails(index); result != S_OK)
        return result;
    // A path that IsItemPathInside rejects returns E_ABORT before anything is created on disk.
    if (!IsItemPathInside(m_itemPath))
        return E_ABORT;
    return CreateOutput(out);
}

HRESULT CArchiveExtractCallback::ReadItemDetails(UInt32 index)
{
    if (const HRESULT result = m_items.Attributes(index, m_attributes); result != S_OK)
        return result;
    if (const HRESULT result = m_items.IsFolder(index, m_isFolder); result != S_OK)
        return result;
    m_modifiedTime.reset();
    return m_items.ModifiedTime(index, m_modifiedTime);
}

HRESULT CArchiveExtractCallback::CreateOutput(ISequentialOutStream** out)
{
    // Fills m_itemName with the item's name and returns the descriptor of the folder that holds
    // it; mkdirat, unlinkat, Create and ApplyAttributes all work relative to that descriptor.
    m_itemFolder = m_output.OpenItemFolder(m_itemPath, m_itemName);
    // m_diskPath is used only in error lines.
    m_diskPath = m_outputFolder + m_itemPath;

    // A folder that cannot be made shows when a file inside it cannot be opened.
    if (m_isFolder) {
        // The result of mkdirat is ignored, so a folder that already exists is no error.
        if (m_itemFolder.IsValid() && !m_itemName.isEmpty())
            ::mkdirat(m_itemFolder.Get(), m_itemName.constData(), 0777);
        return S_OK;
    }

    if (!m_itemFolder.IsValid()) {
        PrintError("Can not open output file", m_diskPath);
        return E_ABORT;
    }
    // Whatever stands there goes first; a symbolic link is removed itself, never followed.
    if (::unlinkat(m_itemFolder.Get(), m_itemName.constData(), 0) != 0 && errno != ENOENT) {
        PrintError("Can not delete output file", m_diskPath);
        return E_ABORT;
    }
    CComPtr<COutFileStream> stream = CreateCounted<COutFileStream>();
    // The file is created from the folder descriptor and the bare name, not from the joined disk
    // path.
    if (!stream->Create(m_itemFolder.Get(), m_itemName)) {
        PrintError("Can not open output file", m_diskPath);
        return E_ABORT;
    }
    // m_outStream keeps one reference for SetOperationResult, and CopyTo hands the library a
    // reference of its own.
    m_outStream = stream;
    stream.CopyTo(out);
    return S_OK;
}

HRESULT CArchiveExtractCallback::PrepareOperation(Int32 askMode) noexcept
{
    // Remembered so that attributes are applied later only to items that were extracted.
    m_extractMode = askMode == kAskExtract;
    switch (askMode) {
    case kAskExtract:
        PrintOutput("Extracting  ");
        break;
    case kAskTest:
        PrintOutput("Testing     ");
        break;
    case kAskSkip:
        PrintOutput("Skipping    ");
        break;
    }
    // m_itemPath is the path GetStream stored for this item.
    PrintPath(m_itemPath);
    return S_OK;
}

HRESULT CArchiveExtractCallback::SetOperationResult(Int32 result) noexcept
{
    if (result != kOperationOk) {
        // A damaged item does not stop the run: it only makes HasDamagedItem true, and its file is
        // still closed below.
        m_damagedItem = true;
        PrintOutput("  :  ");
        if (const char* text = OperationResultText(result))
            PrintOutput(QByteArray("Error : ") + text);
        else
            PrintOutput("Error #" + QByteArray::number(result));
    }

    if (m_outStream) {
        // The time is stamped while the stream is still open. A close error goes back to the
        // library and skips the attribute step.
        if (m_modifiedTime)
            m_outStream->SetModifiedTime(*m_modifiedTime);
        if (const HRESULT closed = m_outStream->Close(); closed != S_OK)
            return closed;
    }
    m_outStream.Reset();

    // Runs after Close, and only for extracted items that have stored attributes; folders get them
    // too, since m_itemFolder and m_itemName are set for them as well.
    if (m_extractMode && m_attributes && m_itemFolder.IsValid() && !m_itemName.isEmpty())
        ApplyAttributes(m_itemFolder.Get(), m_itemName, *m_attributes);

    PrintOutput("\n");
    return S_OK;
}

// Every password request aborts, so encrypted items are never extracted.
HRESULT CArchiveExtractCallback::CryptoGetTextPassword(BSTR* password) noexcept
{
    *password = nullptr;
    PrintError("Password is not defined");
    return E_ABORT;
}
