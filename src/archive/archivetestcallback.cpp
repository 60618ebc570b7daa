/*
 * Follows a test run over every item. GetStream checks each path and hands back no stream, and
 * SetOperationResult records faults and counts the items. AllItemsSound then needs both no fault
 * and every item counted. Progress reaches the caller's function only when the whole percentage
 * changes.
 */
#include "archive/archivetestcallback.h"

#include "archive/extractconsole.h"
#include "archive/itempath.h"

#include <utility>

CArchiveTestCallback::CArchiveTestCallback(
    IInArchive* archive, const CSevenZipLibrary& library, std::function<void(unsigned percent)> progress)
    : m_items(archive, library)
    , m_progress(std::move(progress))
{
    // Without a count no item can be shown checked, and the archive is not sound.
    archive->GetNumberOfItems(&m_itemCount);
}

bool CArchiveTestCallback::AllItemsSound() const
{
    // Comparing against the count catches a run that stopped early: 7 results out of 8 items fail
    // even with no fault.
    return !m_faultFound && m_checkedCount == m_itemCount;
}

HRESULT CArchiveTestCallback::QueryInterface(const GUID& iid, void** out) noexcept
{
    *out = nullptr;
    if (iid == IUnknown::iid || iid == ICryptoGetTextPassword::iid)
        return Answer(static_cast<ICryptoGetTextPassword*>(this), out);
    return E_NOINTERFACE;
}

HRESULT CArchiveTestCallback::SetTotal(UInt64) noexcept
{
    return S_OK;
}

HRESULT CArchiveTestCallback::SetCompleted(const UInt64*) noexcept
{
    return S_OK;
}

HRESULT CArchiveTestCallback::GetStream(UInt32 index, ISequentialOutStream** out, Int32) noexcept
{
    *out = nullptr;
    QString path;
    if (const HRESULT result = m_items.Path(index, path); result != S_OK)
        return result;
    // The same path check that extraction makes, so a package that extraction would refuse fails
    // here too.
    if (!IsItemPathInside(path)) {
        m_faultFound = true;
        return E_ABORT;
    }
    // *out stays null, so no data is written anywhere.
    return S_OK;
}

HRESULT CArchiveTestCallback::PrepareOperation(Int32) noexcept
{
    return S_OK;
}

HRESULT CArchiveTestCallback::SetOperationResult(Int32 result) noexcept
{
    if (result != kOperationOk)
        m_faultFound = true;
    ++m_checkedCount;
    // An empty package reports 100 at once. With 300 items, item 1 gives 0, the same as
    // m_lastPercent, so nothing is reported; item 3 gives 1 and is reported.
    const unsigned percent = m_itemCount == 0 ? 100 : m_checkedCount * 100 / m_itemCount;
    if (percent != m_lastPercent && m_progress) {
        m_lastPercent = percent;
        m_progress(percent);
    }
    return S_OK;
}

HRESULT CArchiveTestCallback::CryptoGetTextPassword(BSTR* password) noexcept
{
    *password = nullptr;
    PrintError("Password is not defined");
    return E_ABORT;
}
