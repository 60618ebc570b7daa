/*
 * Opens the output root once, then reaches each item's folder by walking its components with
 * openat from that descriptor.
 */
#include "archive/outputfolder.h"

#include "platform/textcodec.h"

#include "archive/itempath.h"

#include <QDir>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

// O_PATH needs only search permission, and the descriptor serves the *at calls.
constexpr int kFolderFlags = O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

} // namespace

bool COutputFolder::Open(const QString& path)
{
    const QString folder = path.isEmpty() ? QStringLiteral(".") : path;
    QDir().mkpath(folder);
    m_root = CFileDescriptor(::open(ToFileName(folder).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    return m_root.IsValid();
}

CFileDescriptor COutputFolder::OpenItemFolder(const QString& itemPath, QByteArray& name) const
{
    QStringList components = ItemPathComponents(itemPath);
    name = components.isEmpty() ? QByteArray() : ToFileName(components.takeLast());

    // A fresh descriptor for the root, so the walk can replace it without closing m_root.
    CFileDescriptor folder(::openat(m_root.Get(), ".", kFolderFlags));
    for (const QString& component : components) {
        if (!folder.IsValid())
            break;
        const QByteArray entry = ToFileName(component);
        ::mkdirat(folder.Get(), entry.constData(), 0777);
        folder = CFileDescriptor(::openat(folder.Get(), entry.constData(), kFolderFlags));
    }
    return folder;
}
