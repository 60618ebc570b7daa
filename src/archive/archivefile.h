#pragma once

#include "archive/filedescriptor.h"
#include "archive/sevenzipabi.h"

#include <QByteArray>
#include <QString>
#include <sys/stat.h>

// The file layer under the archive streams: one POSIX file and the system calls on it. Every
// operation but Seek reports success; on failure errno holds the system's error code.
class CArchiveFile {
public:
    // The most one system read or write moves.
    static constexpr uint32_t kMaxChunk = 4194304;

    // Both opens first close a file already held, and fail if that close fails.
    bool OpenForReading(const QString& path);
    // A new file in the folder; an entry already standing there (a symbolic link included)
    // makes it fail.
    bool CreateInFolder(int folderFd, const QByteArray& name);
    bool Close();

    // One read of at most kMaxChunk bytes; 0 bytes at the end of the file.
    bool Read(void* data, uint32_t size, uint32_t& processed);
    // One write of at most kMaxChunk bytes.
    bool WritePiece(const void* data, uint32_t size, uint32_t& processed);
    // Both streams' Seek: origin 0, 1 or 2 counts from the start, the position or the end; the new
    // position goes to newPosition when given.
    HRESULT Seek(Int64 offset, UInt32 origin, UInt64* newPosition);
    bool GetInfo(struct stat& info) const;
    bool SetLength(uint64_t length);
    // Changes the last-write time only.
    bool SetModifiedTime(const FILETIME& time);

private:
    CFileDescriptor m_fd;
};
