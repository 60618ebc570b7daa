#pragma once

#include "archive/itemproperties.h"
#include "archive/myunknownimp.h"
#include "archive/sevenzipabi.h"

#include <functional>

class CSevenZipLibrary;

// What the library calls while it tests every item (Extract in test mode): checks each item's
// path as the extraction would, collects the operation results and reports the share of items
// checked. Writes nothing and sends no window messages.
class CArchiveTestCallback final : public IArchiveExtractCallback,
                                   public ICryptoGetTextPassword,
                                   public CMyUnknownImp<CArchiveTestCallback> {
public:
    CArchiveTestCallback(
        IInArchive* archive, const CSevenZipLibrary& library, std::function<void(unsigned percent)> progress);

    // Every item has been checked, its path accepted and its data found whole.
    bool AllItemsSound() const;

    HRESULT QueryInterface(const GUID& iid, void** out) noexcept override;
    ULONG AddRef() noexcept override { return AddRefImp(); }
    ULONG Release() noexcept override { return ReleaseImp(); }

    HRESULT SetTotal(UInt64 total) noexcept override;
    HRESULT SetCompleted(const UInt64* completed) noexcept override;
    HRESULT GetStream(UInt32 index, ISequentialOutStream** out, Int32 askMode) noexcept override;
    HRESULT PrepareOperation(Int32 askMode) noexcept override;
    HRESULT SetOperationResult(Int32 result) noexcept override;
    HRESULT CryptoGetTextPassword(BSTR* password) noexcept override;

private:
    friend class CMyUnknownImp<CArchiveTestCallback>;
    virtual ~CArchiveTestCallback() = default;

    CItemProperties m_items;
    std::function<void(unsigned percent)> m_progress;
    UInt32 m_itemCount = 0;
    UInt32 m_checkedCount = 0;
    unsigned m_lastPercent = 0;
    bool m_faultFound = false;
};
