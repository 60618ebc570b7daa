/*
 * Wraps a CArchiveFile as the library's output stream: creation, times and closing are plain calls
 * for the extraction, while Write, Seek and SetSize serve the library.
 */
#include "archive/outfilestream.h"

#include <cerrno>

bool COutFileStream::Create(int folderFd, const QByteArray& name)
{
    return m_file.CreateInFolder(folderFd, name);
}

bool COutFileStream::SetModifiedTime(const FILETIME& time)
{
    return m_file.SetModifiedTime(time);
}

HRESULT COutFileStream::Close()
{
    // errno is read as soon as the close has failed, before another call can change it.
    return m_file.Close() ? S_OK : HResultFromErrno(errno);
}

HRESULT COutFileStream::QueryInterface(const GUID& iid, void** out) noexcept
{
    *out = nullptr;
    // Only IUnknown and IOutStream are answered; Answer adds the reference.
    if (iid == IUnknown::iid || iid == IOutStream::iid)
        return Answer(static_cast<IOutStream*>(this), out);
    return E_NOINTERFACE;
}

HRESULT COutFileStream::Write(const void* data, UInt32 size, UInt32* processed) noexcept
{
    const auto* bytes = static_cast<const char*>(data);
    UInt32 written = 0;
    HRESULT result = S_OK;
    while (written < size) {
        UInt32 piece = 0;
        if (!m_file.WritePiece(bytes + written, size - written, piece)) {
            result = HResultFromErrno(errno);
            break;
        }
        // A piece of zero bytes ends the loop, so Write returns S_OK with a short *processed
        // instead of spinning; for 10 bytes written as 6 and then 4, *processed is 10.
        if (piece == 0)
            break;
        written += piece;
    }
    if (processed)
        *processed = written;
    return result;
}

HRESULT COutFileStream::Seek(Int64 offset, UInt32 origin, UInt64* newPosition) noexcept
{
    return m_file.Seek(offset, origin, newPosition);
}

HRESULT COutFileStream::SetSize(UInt64 newSize) noexcept
{
    return m_file.SetLength(newSize) ? S_OK : E_FAIL;
}
