/*
 * Extracts the embedded 7-Zip payloads into the private runtime folder and keeps their paths in
 * two globals that one mutex guards. Every public function takes the lock, and writing goes
 * through WritePayloadLocked so ProvideSevenZipLibrary can check and write under a single hold.
 */
#include "archive/payloads.h"

#include "platform/debugtrace.h"
#include "platform/textcodec.h"

#include "archive/filedescriptor.h"
#include "archive/runtimefolder.h"

#include <QResource>
#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

QString g_strSevenZipExe;
QString g_strSevenZipDll;

namespace {

std::mutex& PayloadMutex()
{
    // A function-local static, built on first use whatever the order of static initialisation.
    static std::mutex mutex;
    return mutex;
}

bool WriteAll(int fd, const uchar* data, qint64 size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size_t(size));
        // An interrupted write is retried; any other zero or negative result means failure, so the
        // loop cannot spin.
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        size -= written;
    }
    return true;
}

void WritePayloadLocked(const QString& payloadName, QString& global)
{
    const QResource resource(QStringLiteral(":/payloads/") + payloadName);
    // resource.data() is written as it stands, which only holds for an uncompressed resource.
    if (!resource.isValid() || resource.compressionAlgorithm() != QResource::NoCompression) {
        DebugTrace(QStringLiteral("payload '%1' is not among the resources").arg(payloadName));
        return;
    }
    const QString folderPath = RuntimeFolderPath();
    const CFileDescriptor folder = OpenRuntimeFolder(folderPath);
    if (!folder.IsValid())
        return;

    global = folderPath + u'/' + payloadName;
    const QByteArray name = ToFileName(payloadName);
    ::unlinkat(folder.Get(), name.constData(), 0);
    CFileDescriptor file(
        ::openat(folder.Get(), name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!file.IsValid()) {
        DebugTrace(QStringLiteral("cannot create '%1'").arg(global));
        return;
    }
    const mode_t mode = payloadName == QLatin1String(kSevenZipExePayload) ? 0700 : 0600;
    // The mode is set before any byte is written, and fsync pushes the data out before Close
    // reports success.
    const bool written = ::fchmod(file.Get(), mode) == 0 && WriteAll(file.Get(), resource.data(), resource.size())
        && ::fsync(file.Get()) == 0;
    if (!file.Close() || !written) {
        DebugTrace(QStringLiteral("cannot write '%1'; removed").arg(global));
        ::unlinkat(folder.Get(), name.constData(), 0);
    }
}

bool IsRegularFile(const QString& path)
{
    struct stat info { };
    // lstat does not follow links, so a symbolic link at the path does not count as the library
    // file.
    return !path.isEmpty() && ::lstat(ToFileName(path).constData(), &info) == 0 && S_ISREG(info.st_mode);
}

} // namespace

QString SevenZipExePath()
{
    const std::lock_guard lock(PayloadMutex());
    return g_strSevenZipExe;
}

QString SevenZipDllPath()
{
    const std::lock_guard lock(PayloadMutex());
    return g_strSevenZipDll;
}

void WriteToolPayload(const QString& payloadName, QString& global)
{
    const std::lock_guard lock(PayloadMutex());
    WritePayloadLocked(payloadName, global);
}

QString ProvideSevenZipLibrary()
{
    const std::lock_guard lock(PayloadMutex());
    if (!IsRegularFile(g_strSevenZipDll))
        WritePayloadLocked(QLatin1String(kSevenZipDllPayload), g_strSevenZipDll);
    return g_strSevenZipDll;
}
