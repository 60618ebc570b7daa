/*
 * Tests the server settings. The update server address comes from the option set by
 * SetUpdateServerUrl, then from an environment variable, then from the build default.
 * PackageFilePath puts the package in the cache folder and creates that folder. Each test restores
 * whatever it changed.
 */
#include "server/serversettings.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(ServerSettings, ServerUrlComesFromTheOptionThenTheEnvironmentThenTheBuild)
{
    struct Case {
        const char* option;
        const char* environment;
        QString expected;
    };
    // An empty option counts as unset, and so does an empty variable: both fall through to the
    // build default.
    const Case cases[] = {
        { "", nullptr, QStringLiteral(ZEMPLAR_DEFAULT_SERVER) },
        { "", "", QStringLiteral(ZEMPLAR_DEFAULT_SERVER) },
        { "", "http://env.example:81", QStringLiteral("http://env.example:81") },
        { "http://option.example:82", "http://env.example:81", QStringLiteral("http://option.example:82") },
        { "http://option.example:82", nullptr, QStringLiteral("http://option.example:82") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.toStdString());
        if (c.environment)
            qputenv("ZEMPLAR_SERVER", c.environment);
        else
            qunsetenv("ZEMPLAR_SERVER");
        SetUpdateServerUrl(QString::fromLatin1(c.option));
        EXPECT_EQ(UpdateServerUrl(), c.expected);
    }
    SetUpdateServerUrl(QString());
    qunsetenv("ZEMPLAR_SERVER");
}

TEST(ServerSettings, PackageLivesInTheCacheFolderWhichIsCreated)
{
    const QTemporaryDir cache;
    ASSERT_TRUE(cache.isValid());
    // Records whether the variable was set at all, so an unset variable is unset again afterwards
    // rather than left empty.
    const bool wasSet = qEnvironmentVariableIsSet("XDG_CACHE_HOME");
    const QByteArray saved = qgetenv("XDG_CACHE_HOME");
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cache.path()));

    const QString path = PackageFilePath();
    EXPECT_TRUE(path.startsWith(cache.path() + u'/')) << path.toStdString();
    EXPECT_TRUE(path.endsWith(QStringLiteral("/ruk.7z"))) << path.toStdString();
    EXPECT_TRUE(QFileInfo(path).dir().exists());
    // A second call, with the folder already there, gives the same path.
    EXPECT_EQ(PackageFilePath(), path);

    if (wasSet)
        qputenv("XDG_CACHE_HOME", saved);
    else
        qunsetenv("XDG_CACHE_HOME");
}

} // namespace
