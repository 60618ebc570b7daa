/*
 * Chooses the per-user runtime folder and opens it only after checking, through the open
 * descriptor, that it is a private folder of this user.
 */
#include "archive/runtimefolder.h"

#include "platform/debugtrace.h"
#include "platform/textcodec.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

QString RuntimeFolderPath()
{
    const QString runtimeDir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtimeDir.isEmpty())
        return runtimeDir + QStringLiteral("/zemplar");
    QString tempDir = qEnvironmentVariable("TMPDIR");
    if (tempDir.isEmpty())
        tempDir = QStringLiteral("/tmp");
    return tempDir + QStringLiteral("/zemplar-") + QString::number(::geteuid());
}

CFileDescriptor OpenRuntimeFolder(const QString& path)
{
    const QByteArray name = ToFileName(path);
    // A failing mkdir, for example on an existing folder, is not an error; the checks below
    // decide.
    const bool created = ::mkdir(name.constData(), 0700) == 0;
    // O_NOFOLLOW makes the open fail when the last component is a symbolic link.
    CFileDescriptor folder(::open(name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!folder.IsValid()) {
        DebugTrace(QStringLiteral("payload folder '%1' is not a real folder; refused").arg(path));
        return {};
    }
    // The process's umask must not take away what a folder of our own needs.
    if (created)
        ::fchmod(folder.Get(), 0700);

    struct stat info { };
    if (::fstat(folder.Get(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid()
        || (info.st_mode & 07777) != 0700) {
        DebugTrace(QStringLiteral("payload folder '%1' is not private to this user; refused").arg(path));
        return {};
    }
    return folder;
}
