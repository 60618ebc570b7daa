/*
 * Answers the library while it opens a package: progress reports are accepted and ignored, and a
 * password request prints an error and aborts.
 */
#include "archive/archiveopencallback.h"

#include "archive/extractconsole.h"

HRESULT CArchiveOpenCallback::QueryInterface(const GUID& iid, void** out) noexcept
{
    *out = nullptr;
    // The password interface is exposed so that the library's request reaches
    // CryptoGetTextPassword and fails there.
    if (iid == IUnknown::iid || iid == ICryptoGetTextPassword::iid)
        return Answer(static_cast<ICryptoGetTextPassword*>(this), out);
    return E_NOINTERFACE;
}

HRESULT CArchiveOpenCallback::SetTotal(const UInt64*, const UInt64*) noexcept
{
    return S_OK;
}

HRESULT CArchiveOpenCallback::SetCompleted(const UInt64*, const UInt64*) noexcept
{
    return S_OK;
}

HRESULT CArchiveOpenCallback::CryptoGetTextPassword(BSTR* password) noexcept
{
    *password = nullptr;
    PrintError("Password is not defined");
    return E_ABORT;
}
