/*
 * Builds each test's update world. Once per suite, it switches to private user folders and runs
 * InitEnvironment. Before each test, it creates a fresh workspace with a card folder holding data,
 * points the server URL and page-error reporter at the fixture, and serves a newer version with
 * its package. TearDown clears those global settings so no test leaks into the next; card helpers
 * resolve paths against CardRoot.
 */
#include "updatefixture.h"

#include "card/sdcard.h"
#include "server/internetsession.h"
#include "server/serversettings.h"
#include "update/environment.h"
#include "update/versionrefresh.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

namespace {

// Kept for the whole suite so the private folders outlive every test; resetting it in
// TearDownTestSuite removes them.
std::unique_ptr<QTemporaryDir> g_userFolders;

} // namespace

void UpdateFixture::SetUpTestSuite()
{
    // The payloads and the package go to folders of the test's own.
    g_userFolders = UsePrivateUserFolders();
    ASSERT_TRUE(g_userFolders);
    // Runs after the folder switch so the payloads it writes land in the test's folders.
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
    // The card lies inside the workspace, so one removal of the workspace clears both; Qt replaces
    // the XXXXXX with random characters.
    m_card = std::make_unique<QTemporaryDir>(m_workspace->filePath(QStringLiteral("card-XXXXXX")));
    ASSERT_TRUE(m_card->isValid());
    // The data folder is what makes the folder a card; tests remove it to simulate a missing card.
    ASSERT_TRUE(QDir(m_card->path()).mkdir(QStringLiteral("data")));
    SetCardFolders({ m_card->path() });
    // An empty path gives the server's base URL.
    SetUpdateServerUrl(m_server.Url(QString()));
    SetPageErrorReporter([this](const QString& message) { m_pageErrors.append(message); });
    // By default the reply names V2.0 with the package address, so an untouched test sees a newer
    // version than the V1.0 card.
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
    ServeVersionReply(m_server, { latest, releaseDate, QString::fromUtf8(kReleaseNotes), ossPath });
}

void UpdateFixture::ServePackage(const QByteArray& package)
{
    ::ServePackage(m_server, package, [this] { ++m_packageRequests; });
}

QByteArray UpdateFixture::NewerPackage()
{
    // Built on the first call and shared by every later call in the process.
    static const QByteArray package = MakeSevenZipPackage({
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
    ASSERT_TRUE(WriteTestFile(CardRoot() + path, content));
}

QByteArray UpdateFixture::ReadCardFile(const QString& path) const
{
    return ReadTestFile(CardRoot() + path);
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
        // Keys are relative to the card folder, e.g. "data/sub/b.txt".
        const QString path = QDir(m_card->path()).relativeFilePath(entry.filePath());
        // Folders map to "<folder>", so comparisons also catch folders added, removed or left
        // empty.
        contents[path] = entry.isDir() ? QByteArray("<folder>") : ReadCardFile(path);
    }
    return contents;
}

void UpdateFixture::DetectAndRefresh()
{
    QString root;
    // Detection must find exactly this card, with the trailing slash CardRoot adds.
    ASSERT_TRUE(FindSdCard(root));
    ASSERT_EQ(root, CardRoot());
    RefreshVersionInfo(m_view);
}
