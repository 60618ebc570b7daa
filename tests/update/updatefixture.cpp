#include "updatefixture.h"

#include "card/sdcard.h"
#include "server/internetsession.h"
#include "server/serversettings.h"
#include "update/environment.h"
#include "update/versionrefresh.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace {

std::unique_ptr<QTemporaryDir> g_userFolders;

bool WriteFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
}

} // namespace

void UpdateFixture::SetUpTestSuite()
{
    // The payloads and the package go to folders of the test's own.
    g_userFolders = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(g_userFolders->isValid());
    const QString runtime = g_userFolders->filePath(QStringLiteral("runtime"));
    const QString cache = g_userFolders->filePath(QStringLiteral("cache"));
    ASSERT_TRUE(QDir().mkpath(runtime) && QDir().mkpath(cache));
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cache));
    ClearProxyEnvironment();
    InitEnvironment();
}

void UpdateFixture::TearDownTestSuite()
{
    g_userFolders.reset();
}

void UpdateFixture::SetUp()
{
    m_workspace = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(m_workspace->isValid());
    m_card = std::make_unique<QTemporaryDir>(m_workspace->filePath(QStringLiteral("card-XXXXXX")));
    ASSERT_TRUE(m_card->isValid());
    ASSERT_TRUE(QDir(m_card->path()).mkdir(QStringLiteral("data")));
    SetCardFolders({ m_card->path() });
    SetUpdateServerUrl(m_server.Url(QString()));
    SetPageErrorReporter([this](const QString& message) { m_pageErrors.append(message); });
    ServeVersion(QString::fromLatin1(kLatestVersion), PackageUrl());
    ServePackage(NewerPackage());
}

void UpdateFixture::TearDown()
{
    SetPageErrorReporter({});
    SetUpdateServerUrl(QString());
    SetCardFolders({});
}

void UpdateFixture::ServeVersion(const QString& latest, const QString& ossPath, const QString& releaseDate)
{
    const std::string reply = QStringLiteral(R"({"success":true,"data":{"version":"%1","verDate":"%2",)"
                                             R"("verDesc":"%3","ossPath":"%4"}})")
                                  .arg(latest, releaseDate, QString::fromUtf8(kReleaseNotes), ossPath)
                                  .toStdString();
    m_server.Handle("/downfile/getRUKVer", [reply](const httplib::Request&, httplib::Response& response) {
        response.set_content(reply, "application/json");
    });
}

void UpdateFixture::ServePackage(const QByteArray& package)
{
    const std::string body = package.toStdString();
    m_server.Handle("/ruk.7z", [this, body](const httplib::Request&, httplib::Response& response) {
        ++m_packageRequests;
        response.set_content(body, "application/octet-stream");
    });
}

QByteArray UpdateFixture::MakePackage(const QMap<QString, QByteArray>& files, const QStringList& options)
{
    QTemporaryDir staging;
    QStringList items;
    for (auto file = files.begin(); file != files.end(); ++file) {
        // Items that climb out of the staging folder ("x/../../evil.txt") come from a folder beside it.
        if (!WriteFile(QDir::cleanPath(staging.filePath(QStringLiteral("in/") + file.key())), file.value()))
            return {};
        if (file.key().contains(QStringLiteral("/../")))
            QDir(staging.path()).mkpath(QStringLiteral("in/") + file.key().section(u'/', 0, 0));
        items.append(file.key());
    }
    const QString package = staging.filePath(QStringLiteral("package.7z"));
    QProcess sevenZip;
    sevenZip.setWorkingDirectory(staging.filePath(QStringLiteral("in")));
    sevenZip.start(QStringLiteral("7zz"),
        QStringList { QStringLiteral("a"), QStringLiteral("-bd"), QStringLiteral("-spf") } + options
            + QStringList { package } + items);
    if (!sevenZip.waitForFinished(-1) || sevenZip.exitCode() != 0)
        return {};
    QFile file(package);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray UpdateFixture::NewerPackage()
{
    static const QByteArray package = MakePackage({
        { QStringLiteral("data/a.txt"), "alpha" },
        { QStringLiteral("data/sub/b.txt"), "beta" },
        { QStringLiteral("version.txt"), "V2.0\r\n" },
        { QStringLiteral("RUK.bin"), "ruk image 2.0" },
        { QStringLiteral("TIV.bin"), "tiv image 2.0" },
    });
    return package;
}

void UpdateFixture::WriteCardFile(const QString& path, const QByteArray& content) const
{
    ASSERT_TRUE(WriteFile(CardRoot() + path, content));
}

QByteArray UpdateFixture::ReadCardFile(const QString& path) const
{
    QFile file(CardRoot() + path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

bool UpdateFixture::CardHas(const QString& path) const
{
    return QFileInfo::exists(CardRoot() + path);
}

QMap<QString, QByteArray> UpdateFixture::CardContents() const
{
    QMap<QString, QByteArray> contents;
    QDirIterator entries(m_card->path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
        QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QFileInfo entry = entries.nextFileInfo();
        const QString path = QDir(m_card->path()).relativeFilePath(entry.filePath());
        contents[path] = entry.isDir() ? QByteArray("<folder>") : ReadCardFile(path);
    }
    return contents;
}

void UpdateFixture::DetectAndRefresh()
{
    QString root;
    ASSERT_TRUE(FindSdCard(root));
    ASSERT_EQ(root, CardRoot());
    RefreshVersionInfo(m_view);
}
