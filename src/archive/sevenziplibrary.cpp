/*
 * Loads the 7-Zip shared object with dlopen, looks up its exports, checks its interface convention
 * and keeps the handle and function pointers only when every step succeeds.
 */
#include "archive/sevenziplibrary.h"

#include "platform/debugtrace.h"
#include "platform/textcodec.h"

#include <QDir>
#include <dlfcn.h>

void CSevenZipLibrary::Unloader::operator()(void* handle) const
{
    ::dlclose(handle);
}

bool CSevenZipLibrary::Load(const QString& path)
{
    // Clearing first means a failed reload leaves the object unloaded rather than holding the old
    // library.
    m_handle.reset();
    m_createObject = nullptr;
    m_variantClear = nullptr;

    // A bare name would send dlopen searching the library path; only a named file is loaded.
    if (!QDir::isAbsolutePath(path)) {
        DebugTrace(QStringLiteral("7-Zip library path is not absolute: '%1'").arg(path));
        return false;
    }
    // RTLD_NOW resolves every symbol at load so a broken library fails here, and RTLD_LOCAL keeps
    // its symbols out of the global namespace; until the handle is moved, any early return closes
    // it.
    std::unique_ptr<void, Unloader> handle(::dlopen(ToFileName(path).constData(), RTLD_NOW | RTLD_LOCAL));
    if (!handle) {
        DebugTrace(QStringLiteral("cannot load the 7-Zip library: %1").arg(QString::fromLocal8Bit(::dlerror())));
        return false;
    }

    const auto createObject = reinterpret_cast<CreateObjectFunc>(::dlsym(handle.get(), "CreateObject"));
    const auto getModuleProp = reinterpret_cast<GetModulePropFunc>(::dlsym(handle.get(), "GetModuleProp"));
    const auto variantClear = reinterpret_cast<VariantClearFunc>(::dlsym(handle.get(), "VariantClear"));
    if (!createObject || !getModuleProp || !variantClear) {
        DebugTrace(QStringLiteral("the 7-Zip library lacks an export we need"));
        return false;
    }

    PROPVARIANT convention;
    const HRESULT result = getModuleProp(kModulePropInterfaceType, &convention);
    const bool matches = result == S_OK && convention.vt == VT_UI4 && convention.ulVal == 0;
    // Freed with the library's own VariantClear, whatever the result.
    variantClear(&convention);
    if (!matches) {
        DebugTrace(QStringLiteral("the 7-Zip library uses another interface convention; refused"));
        return false;
    }

    m_handle = std::move(handle);
    m_createObject = createObject;
    m_variantClear = variantClear;
    return true;
}

HRESULT CSevenZipLibrary::CreateObject(const GUID& clsid, const GUID& iid, void** out) const
{
    *out = nullptr;
    // *out is cleared first, and an unloaded library yields E_FAIL without a call.
    return m_createObject ? m_createObject(&clsid, &iid, out) : E_FAIL;
}

void CSevenZipLibrary::VariantClear(PROPVARIANT* value) const
{
    // Requires a loaded library, since m_variantClear is called without a check.
    m_variantClear(value);
}
