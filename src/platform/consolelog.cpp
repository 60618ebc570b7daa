/*
 * Formats a printf-style message, encodes it in the locale's encoding and writes the bytes to
 * standard error, looping until all of them are out.
 */
#include "platform/consolelog.h"

#include <cerrno>
#include <cstdarg>
#include <unistd.h>

void ConsoleLog(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const QByteArray line = QString::vasprintf(format, args).toLocal8Bit();
    va_end(args);

    const char* data = line.constData();
    qsizetype left = line.size();
    while (left > 0) {
        const ssize_t written = ::write(STDERR_FILENO, data, static_cast<size_t>(left));
        // An interrupted call wrote nothing and is retried; any other failure, or a write of zero
        // bytes, drops the rest of the line.
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        data += written;
        left -= written;
    }
}
