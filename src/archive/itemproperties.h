#pragma once

#include "archive/comptr.h"
#include "archive/sevenzipabi.h"

#include <QString>
#include <optional>

class CSevenZipLibrary;

// The properties of an archive's items, read in the types the extraction accepts. Each query
// returns a failing HRESULT unchanged and E_FAIL for a value of another type.
class CItemProperties {
public:
    CItemProperties() = default;
    CItemProperties(IInArchive* archive, const CSevenZipLibrary& library);

    IInArchive* Archive() const { return m_archive.Get(); }

    // An item without a stored path is "[Content]".
    HRESULT Path(UInt32 index, QString& path) const;
    HRESULT IsFolder(UInt32 index, bool& isFolder) const;
    HRESULT Attributes(UInt32 index, std::optional<uint32_t>& attributes) const;
    HRESULT ModifiedTime(UInt32 index, std::optional<FILETIME>& time) const;

private:
    CComPtr<IInArchive> m_archive;
    const CSevenZipLibrary* m_library = nullptr;
};
