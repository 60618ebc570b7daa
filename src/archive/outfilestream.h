#pragma once

#include "archive/archivefile.h"
#include "archive/myunknownimp.h"
#include "archive/sevenzipabi.h"

#include <QByteArray>

// A writable stream over a new file: the library writes one unpacked item into it.
class COutFileStream final : public IOutStream, public CMyUnknownImp<COutFileStream> {
public:
    // Creates the file `name` in the open folder, never through a symbolic link.
    bool Create(int folderFd, const QByteArray& name);
    bool SetModifiedTime(const FILETIME& time);
    HRESULT Close();

    HRESULT QueryInterface(const GUID& iid, void** out) noexcept override;
    ULONG AddRef() noexcept override { return AddRefImp(); }
    ULONG Release() noexcept override { return ReleaseImp(); }

    // Writes everything in pieces of at most CArchiveFile::kMaxChunk bytes, or reports the failure.
    HRESULT Write(const void* data, UInt32 size, UInt32* processed) noexcept override;
    HRESULT Seek(Int64 offset, UInt32 origin, UInt64* newPosition) noexcept override;
    // Changes the length and leaves the position where it was.
    HRESULT SetSize(UInt64 newSize) noexcept override;

private:
    friend class CMyUnknownImp<COutFileStream>;
    // Only Release destroys the object; the file closes with it.
    virtual ~COutFileStream() = default;

    CArchiveFile m_file;
};
