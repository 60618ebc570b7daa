#pragma once

#include <QtGlobal>

// Owns one POSIX file descriptor and closes it when it goes.
class CFileDescriptor {
public:
    CFileDescriptor() = default;
    explicit CFileDescriptor(int fd)
        : m_fd(fd)
    {
    }
    CFileDescriptor(CFileDescriptor&& other) noexcept;
    CFileDescriptor& operator=(CFileDescriptor&& other) noexcept;
    ~CFileDescriptor();
    Q_DISABLE_COPY(CFileDescriptor)

    int Get() const { return m_fd; }
    bool IsValid() const { return m_fd >= 0; }

    // Closes now and reports the outcome (errno on failure). Linux releases the descriptor even
    // when close reports an error, so the object holds none afterwards either way.
    bool Close();

private:
    int m_fd = -1;
};
