/*
 * Moves hand the descriptor over and leave -1 behind, so only one object ever closes it. A
 * self-move is ignored rather than closing the descriptor it would keep.
 */
#include "archive/filedescriptor.h"

#include <unistd.h>
#include <utility>

CFileDescriptor::CFileDescriptor(CFileDescriptor&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1))
{
}

CFileDescriptor& CFileDescriptor::operator=(CFileDescriptor&& other) noexcept
{
    if (this != &other) {
        Close();
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

CFileDescriptor::~CFileDescriptor()
{
    Close();
}

bool CFileDescriptor::Close()
{
    const int fd = std::exchange(m_fd, -1);
    // An object holding nothing reports success.
    return fd < 0 || ::close(fd) == 0;
}
