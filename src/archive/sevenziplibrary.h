#pragma once

#include "archive/sevenzipabi.h"

#include <QString>
#include <memory>

// The 7-Zip library loaded at run time. Loading succeeds only for a library that exports what we
// call and follows our interface convention (IUnknown without a virtual destructor); any other
// build is refused rather than called into. Unloaded when the object goes.
class CSevenZipLibrary {
public:
    bool Load(const QString& path);
    bool IsLoaded() const { return m_handle != nullptr; }

    HRESULT CreateObject(const GUID& clsid, const GUID& iid, void** out) const;
    // Releases what a property value holds, through the library's own allocator.
    void VariantClear(PROPVARIANT* value) const;

private:
    struct Unloader {
        void operator()(void* handle) const;
    };

    std::unique_ptr<void, Unloader> m_handle;
    CreateObjectFunc m_createObject = nullptr;
    VariantClearFunc m_variantClear = nullptr;
};
