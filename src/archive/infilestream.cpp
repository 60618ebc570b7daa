/*
 * Serves a package file to the library as a seekable input stream that can also answer size and
 * property queries, all through one CArchiveFile opened by Open. The stat-based answers come fresh
 * from fstat on each call, with times converted by FileTimeFromTimespec and the mode by
 * AttributesFromMode.
 */
#include "archive/infilestream.h"

#include "archive/fileattributes.h"
#include "archive/filetime.h"

#include <cerrno>

bool CInFileStream::Open(const QString& path)
{
    return m_file.OpenForReading(path);
}

HRESULT CInFileStream::QueryInterface(const GUID& iid, void** out) noexcept
{
    *out = nullptr;
    // IUnknown and IInStream share one pointer; each other interface is cast so the library gets
    // its own matching base.
    if (iid == IUnknown::iid || iid == IInStream::iid)
        return Answer(static_cast<IInStream*>(this), out);
    if (iid == IStreamGetSize::iid)
        return Answer(static_cast<IStreamGetSize*>(this), out);
    if (iid == IStreamGetProps::iid)
        return Answer(static_cast<IStreamGetProps*>(this), out);
    if (iid == IStreamGetProps2::iid)
        return Answer(static_cast<IStreamGetProps2*>(this), out);
    return E_NOINTERFACE;
}

HRESULT CInFileStream::Read(void* data, UInt32 size, UInt32* processed) noexcept
{
    UInt32 done = 0;
    // A failure still passes on a processed count of 0 before errno becomes the HRESULT.
    const bool ok = m_file.Read(data, size, done);
    if (processed)
        *processed = done;
    return ok ? S_OK : HResultFromErrno(errno);
}

HRESULT CInFileStream::Seek(Int64 offset, UInt32 origin, UInt64* newPosition) noexcept
{
    return m_file.Seek(offset, origin, newPosition);
}

HRESULT CInFileStream::GetSize(UInt64* size) noexcept
{
    struct stat info { };
    if (!m_file.GetInfo(info))
        return HResultFromErrno(errno);
    *size = UInt64(info.st_size);
    return S_OK;
}

HRESULT CInFileStream::GetProps(
    UInt64* size, FILETIME* cTime, FILETIME* aTime, FILETIME* mTime, UInt32* attrib) noexcept
{
    struct stat info { };
    if (!m_file.GetInfo(info))
        return HResultFromErrno(errno);
    // Each output is optional, and a null pointer skips that value; st_ctim, the inode change
    // time, is what is reported as the creation time.
    if (size)
        *size = UInt64(info.st_size);
    if (cTime)
        *cTime = FileTimeFromTimespec(info.st_ctim);
    if (aTime)
        *aTime = FileTimeFromTimespec(info.st_atim);
    if (mTime)
        *mTime = FileTimeFromTimespec(info.st_mtim);
    if (attrib)
        *attrib = AttributesFromMode(info.st_mode);
    return S_OK;
}

HRESULT CInFileStream::GetProps2(CStreamFileProps* props) noexcept
{
    struct stat info { };
    if (!m_file.GetInfo(info))
        return HResultFromErrno(errno);
    props->Size = UInt64(info.st_size);
    // The device and inode number identify the file, and the link count is given as 1 whatever
    // st_nlink holds.
    props->VolumeId = UInt64(info.st_dev);
    props->FileIdLow = UInt64(info.st_ino);
    props->FileIdHigh = 0;
    props->NumLinks = 1;
    props->Attributes = AttributesFromMode(info.st_mode);
    props->CreationTime = FileTimeFromTimespec(info.st_ctim);
    props->AccessTime = FileTimeFromTimespec(info.st_atim);
    props->ModificationTime = FileTimeFromTimespec(info.st_mtim);
    return S_OK;
}
