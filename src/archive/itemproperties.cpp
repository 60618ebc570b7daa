/*
 * Reads single item properties from the opened archive, each into a CPropVariant that hands the
 * value back to the library's allocator when it goes out of scope, on every return path. Each
 * query maps an empty value to a default and the one accepted type to the result.
 */
#include "archive/itemproperties.h"

#include "archive/sevenziplibrary.h"

namespace {

// A property value that the library's allocator frees again.
class CPropVariant {
public:
    explicit CPropVariant(const CSevenZipLibrary& library)
        : m_library(library)
    {
    }
    // Runs on every exit of a query, so a BSTR the library allocated is freed even when its type
    // is rejected.
    ~CPropVariant() { m_library.VariantClear(&m_value); }
    Q_DISABLE_COPY_MOVE(CPropVariant)

    PROPVARIANT* Out() { return &m_value; }
    const PROPVARIANT& Value() const { return m_value; }

private:
    const CSevenZipLibrary& m_library;
    // Starts as VT_EMPTY through PROPVARIANT's member initialisers, so a value the library leaves
    // untouched reads as empty.
    PROPVARIANT m_value;
};

} // namespace

CItemProperties::CItemProperties(IInArchive* archive, const CSevenZipLibrary& library)
    : m_archive(archive)
    , m_library(&library)
{
}

HRESULT CItemProperties::Path(UInt32 index, QString& path) const
{
    CPropVariant value(*m_library);
    if (const HRESULT result = m_archive->GetProperty(index, kpidPath, value.Out()); result != S_OK)
        return result;
    switch (value.Value().vt) {
    case VT_EMPTY:
        path = QStringLiteral("[Content]");
        return S_OK;
    case VT_BSTR:
        // A null BSTR yields an empty path; otherwise the text is read up to its terminating null.
        path = value.Value().bstrVal ? QString::fromWCharArray(value.Value().bstrVal) : QString();
        return S_OK;
    default:
        return E_FAIL;
    }
}

HRESULT CItemProperties::IsFolder(UInt32 index, bool& isFolder) const
{
    CPropVariant value(*m_library);
    if (const HRESULT result = m_archive->GetProperty(index, kpidIsDir, value.Out()); result != S_OK)
        return result;
    switch (value.Value().vt) {
    case VT_EMPTY:
        isFolder = false;
        return S_OK;
    case VT_BOOL:
        // VARIANT_BOOL true is -1, so any nonzero value counts as a folder.
        isFolder = value.Value().boolVal != 0;
        return S_OK;
    default:
        return E_FAIL;
    }
}

HRESULT CItemProperties::Attributes(UInt32 index, std::optional<uint32_t>& attributes) const
{
    CPropVariant value(*m_library);
    if (const HRESULT result = m_archive->GetProperty(index, kpidAttrib, value.Out()); result != S_OK)
        return result;
    switch (value.Value().vt) {
    case VT_EMPTY:
        // No stored attributes leave the optional empty rather than zero.
        attributes.reset();
        return S_OK;
    case VT_UI4:
        attributes = value.Value().ulVal;
        return S_OK;
    default:
        return E_FAIL;
    }
}

HRESULT CItemProperties::ModifiedTime(UInt32 index, std::optional<FILETIME>& time) const
{
    CPropVariant value(*m_library);
    if (const HRESULT result = m_archive->GetProperty(index, kpidMTime, value.Out()); result != S_OK)
        return result;
    switch (value.Value().vt) {
    case VT_EMPTY:
        time.reset();
        return S_OK;
    case VT_FILETIME:
        time = value.Value().filetime;
        return S_OK;
    default:
        return E_FAIL;
    }
}
