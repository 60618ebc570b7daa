#include "card/sdcard.h"

#include "platform/volumes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <mutex>

namespace {

// The card path is written by detection on the window's thread or the card-wait task and read by
// every task.
std::mutex g_cardMutex;
QString g_strSdCardPath;
QStringList g_cardFolders;

// Only the first bytes of the identity file carry its code.
constexpr qint64 kIdentityBytes = 20;

QString FolderRoot(const QString& folder)
{
    const QString path = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    return path.endsWith(u'/') ? path : path + u'/';
}

QStringList CandidateRoots()
{
    QStringList folders;
    {
        const std::lock_guard lock(g_cardMutex);
        folders = g_cardFolders;
    }
    QStringList roots;
    if (!folders.isEmpty()) {
        for (const QString& folder : folders)
            roots.append(FolderRoot(folder));
        return roots;
    }
    // An unreadable mount table lists nothing rather than part of the volumes.
    const std::optional<std::vector<Volume>> volumes = ListVolumes();
    if (volumes) {
        for (const Volume& volume : *volumes) {
            if (volume.removable)
                roots.append(volume.root);
        }
    }
    return roots;
}

} // namespace

bool FindSdCard(QString& strPath)
{
    for (const QString& root : CandidateRoots()) {
        if (!QFileInfo::exists(root + QStringLiteral("data")))
            continue;
        {
            const std::lock_guard lock(g_cardMutex);
            g_strSdCardPath = root;
        }
        strPath = root;
        return true;
    }
    return false;
}

bool GetSdModel(const QString& strPath, int& nModel)
{
    QFile identity(strPath + QStringLiteral("sn.sim"));
    if (!identity.open(QIODevice::ReadOnly))
        return false;
    // A read error leaves nothing to search, like an empty file. The codes are sought as in a C string.
    QByteArray head = identity.read(kIdentityBytes);
    if (const qsizetype end = head.indexOf('\0'); end >= 0)
        head.truncate(end);
    if (head.contains("H61WXA"))
        nModel = 0;
    else if (head.contains("H61MPL"))
        nModel = 1;
    return true;
}

QString GetSdCardPath()
{
    const std::lock_guard lock(g_cardMutex);
    return g_strSdCardPath;
}

void SetCardFolders(const QStringList& folders)
{
    const std::lock_guard lock(g_cardMutex);
    g_cardFolders = folders;
}
