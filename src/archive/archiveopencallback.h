#pragma once

#include "archive/myunknownimp.h"
#include "archive/sevenzipabi.h"

// What the library consults while it opens the package. No password is ever supplied, so an
// archive with encrypted headers fails to open.
class CArchiveOpenCallback final : public IArchiveOpenCallback,
                                   public ICryptoGetTextPassword,
                                   public CMyUnknownImp<CArchiveOpenCallback> {
public:
    HRESULT QueryInterface(const GUID& iid, void** out) noexcept override;
    ULONG AddRef() noexcept override { return AddRefImp(); }
    ULONG Release() noexcept override { return ReleaseImp(); }

    HRESULT SetTotal(const UInt64* files, const UInt64* bytes) noexcept override;
    HRESULT SetCompleted(const UInt64* files, const UInt64* bytes) noexcept override;
    HRESULT CryptoGetTextPassword(BSTR* password) noexcept override;

private:
    friend class CMyUnknownImp<CArchiveOpenCallback>;
    virtual ~CArchiveOpenCallback() = default;
};
