/*
 * Sets up what the update code meets outside the program: private XDG folders, and handlers on a
 * loopback server for the version query and the package. PackageUrl and ServePackage share one
 * fixed path, so a version reply whose ossPath is PackageUrl points at the served package.
 */
#include "support/updateworld.h"

#include <QDir>
#include <QFile>

namespace {

constexpr char kPackagePath[] = "/ruk.7z";

// Backslashes are escaped first so that the ones added for quotes are not doubled again: say "hi"
// becomes "say \"hi\"". Other control characters pass through unchanged.
QString JsonString(const QString& text)
{
    QString escaped = text;
    escaped.replace(u'\\', QStringLiteral("\\\\"));
    escaped.replace(u'"', QStringLiteral("\\\""));
    escaped.replace(u'\n', QStringLiteral("\\n"));
    escaped.replace(u'\r', QStringLiteral("\\r"));
    return u'"' + escaped + u'"';
}

} // namespace

std::unique_ptr<QTemporaryDir> UsePrivateUserFolders()
{
    auto folders = std::make_unique<QTemporaryDir>();
    const QString runtime = folders->filePath(QStringLiteral("runtime"));
    const QString cache = folders->filePath(QStringLiteral("cache"));
    if (!folders->isValid() || !QDir().mkpath(runtime) || !QDir().mkpath(cache))
        return nullptr;
    // The runtime folder is limited to its owner, as the XDG rules ask of XDG_RUNTIME_DIR.
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cache));
    ClearProxyEnvironment();
    return folders;
}

void ServeVersionReply(LoopbackHttpServer& server, const VersionReplyFields& reply)
{
    const std::string body = QStringLiteral(R"({"success":true,"data":{"version":%1,"verDate":%2,)"
                                            R"("verDesc":%3,"ossPath":%4}})")
                                 .arg(JsonString(reply.version), JsonString(reply.verDate), JsonString(reply.verDesc),
                                     JsonString(reply.ossPath))
                                 .toStdString();
    // The body is built once and copied into the handler, so later changes to reply do not reach
    // it. Calling the function again replaces the handler.
    server.Handle("/downfile/getRUKVer", [body](const httplib::Request&, httplib::Response& response) {
        response.set_content(body, "application/json");
    });
}

QString PackageUrl(const LoopbackHttpServer& server)
{
    return server.Url(QString::fromLatin1(kPackagePath));
}

void ServePackage(LoopbackHttpServer& server, const QByteArray& package, std::function<void()> onRequest)
{
    server.Handle(kPackagePath,
        [body = package.toStdString(), onRequest = std::move(onRequest)](
            const httplib::Request&, httplib::Response& response) {
            if (onRequest)
                onRequest();
            response.set_content(body, "application/octet-stream");
        });
}
