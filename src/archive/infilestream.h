#pragma once

#include "archive/archivefile.h"
#include "archive/myunknownimp.h"
#include "archive/sevenzipabi.h"

#include <QString>

// A readable, seekable stream over an existing file: how the library reads the package.
class CInFileStream final : public IInStream,
                            public IStreamGetSize,
                            public IStreamGetProps,
                            public IStreamGetProps2,
                            public CMyUnknownImp<CInFileStream> {
public:
    bool Open(const QString& path);

    HRESULT QueryInterface(const GUID& iid, void** out) noexcept override;
    ULONG AddRef() noexcept override { return AddRefImp(); }
    ULONG Release() noexcept override { return ReleaseImp(); }

    HRESULT Read(void* data, UInt32 size, UInt32* processed) noexcept override;
    HRESULT Seek(Int64 offset, UInt32 origin, UInt64* newPosition) noexcept override;
    HRESULT GetSize(UInt64* size) noexcept override;
    HRESULT GetProps(UInt64* size, FILETIME* cTime, FILETIME* aTime, FILETIME* mTime, UInt32* attrib) noexcept override;
    HRESULT GetProps2(CStreamFileProps* props) noexcept override;

private:
    friend class CMyUnknownImp<CInFileStream>;
    // Only Release destroys the object; the file closes with it.
    virtual ~CInFileStream() = default;

    CArchiveFile m_file;
};
