/*
 * Holds the process-wide update server URL override and the transfer stall timeout, and builds the
 * package's cache path. The override sits behind a mutex and the timeout in an atomic, so any
 * thread may read or set them.
 */
#include "server/serversettings.h"

#include <QDir>
#include <QStandardPaths>
#include <atomic>
#include <mutex>

namespace {

std::mutex g_serverUrlMutex;
QString g_serverUrlOverride;

std::atomic<std::chrono::seconds::rep> g_stallTimeoutSeconds { 60 };

} // namespace

QString UpdateServerUrl()
{
    {
        // An empty override counts as none, so the lookup falls through to the environment.
        const std::lock_guard lock(g_serverUrlMutex);
        if (!g_serverUrlOverride.isEmpty())
            return g_serverUrlOverride;
    }
    const QString fromEnvironment = qEnvironmentVariable("ZEMPLAR_SERVER");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    return QStringLiteral(ZEMPLAR_DEFAULT_SERVER);
}

void SetUpdateServerUrl(const QString& url)
{
    const std::lock_guard lock(g_serverUrlMutex);
    g_serverUrlOverride = url;
}

QString PackageFilePath()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    // The folder is made before the path is returned, so callers can open the file without
    // creating its folder.
    QDir().mkpath(folder);
    return folder + QStringLiteral("/ruk.7z");
}

std::chrono::seconds TransferStallTimeout()
{
    return std::chrono::seconds(g_stallTimeoutSeconds.load());
}

void SetTransferStallTimeout(std::chrono::seconds timeout)
{
    g_stallTimeoutSeconds.store(timeout.count());
}
