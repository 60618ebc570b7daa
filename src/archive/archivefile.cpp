/*
 * Wraps one owned descriptor with the few system calls the archive streams need. Reads and writes
 * interrupted by a signal are retried, and each is capped at kMaxChunk bytes. Callers read errno
 * after a false result; only Seek turns the error into an HRESULT itself.
 */
#include "archive/archivefile.h"

#include "platform/textcodec.h"

#include "archive/filetime.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

bool CArchiveFile::OpenForReading(const QString& path)
{
    if (!Close())
        return false;
    // O_CLOEXEC keeps the descriptor out of any program this process starts.
    m_fd = CFileDescriptor(::open(ToFileName(path).constData(), O_RDONLY | O_CLOEXEC));
    return m_fd.IsValid();
}

bool CArchiveFile::CreateInFolder(int folderFd, const QByteArray& name)
{
    if (!Close())
        return false;
    // O_EXCL with O_NOFOLLOW refuses any existing entry, a symbolic link included, so the data
    // never lands where an old name pointed.
    m_fd = CFileDescriptor(
        ::openat(folderFd, name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    return m_fd.IsValid();
}

bool CArchiveFile::Close()
{
    return m_fd.Close();
}

bool CArchiveFile::Read(void* data, uint32_t size, uint32_t& processed)
{
    processed = 0;
    ssize_t result;
    do {
        // A short count is not retried here; processed reports what one call moved, and a size of
        // 0 gives success with processed 0.
        result = ::read(m_fd.Get(), data, std::min(size, kMaxChunk));
    } while (result < 0 && errno == EINTR);
    if (result < 0)
        return false;
    processed = uint32_t(result);
    return true;
}

bool CArchiveFile::WritePiece(const void* data, uint32_t size, uint32_t& processed)
{
    processed = 0;
    ssize_t result;
    do {
        // One call only: a request of 6 MiB moves at most kMaxChunk, 4 MiB, and the rest is left
        // to the caller.
        result = ::write(m_fd.Get(), data, std::min(size, kMaxChunk));
    } while (result < 0 && errno == EINTR);
    if (result < 0)
        return false;
    processed = uint32_t(result);
    return true;
}

HRESULT CArchiveFile::Seek(Int64 offset, UInt32 origin, UInt64* newPosition)
{
    // The origins 0, 1 and 2 are SEEK_SET, SEEK_CUR and SEEK_END.
    if (origin > 2)
        return STG_E_INVALIDFUNCTION;
    // lseek errors, such as a resulting position below 0, come back as an HRESULT built from
    // errno.
    const off_t position = ::lseek(m_fd.Get(), off_t(offset), int(origin));
    if (position < 0)
        return HResultFromErrno(errno);
    if (newPosition)
        *newPosition = UInt64(position);
    return S_OK;
}

bool CArchiveFile::GetInfo(struct stat& info) const
{
    return ::fstat(m_fd.Get(), &info) == 0;
}

bool CArchiveFile::SetLength(uint64_t length)
{
    return ::ftruncate(m_fd.Get(), off_t(length)) == 0;
}

bool CArchiveFile::SetModifiedTime(const FILETIME& time)
{
    timespec times[2];
    times[0].tv_sec = 0;
    // UTIME_OMIT leaves the access time as it is, so only the modification time changes.
    times[0].tv_nsec = UTIME_OMIT;
    times[1] = TimespecFromFileTime(time);
    return ::futimens(m_fd.Get(), times) == 0;
}
