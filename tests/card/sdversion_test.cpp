/*
 * Tests GetSdVersion against a temporary folder set as the only card folder, writing, replacing or
 * removing its version.txt before each call. The result is the file's first line without its LF or
 * CR LF, with each byte kept as the character of the same value. A read that fails partway gives
 * what was read, and a file that cannot be opened gives "NULL".
 */
#include "card/sdcard.h"
#include "card/sdversion.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// A card in a temporary folder, found through a named card folder.
class SdVersion : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The data subfolder is made before the card folders are set, and FindSdCard must then
        // succeed, so every test starts with a located card.
        ASSERT_TRUE(m_card.isValid());
        ASSERT_TRUE(QDir(m_card.path()).mkdir(QStringLiteral("data")));
        SetCardFolders({ m_card.path() });
        QString root;
        ASSERT_TRUE(FindSdCard(root));
        m_versionFile = m_card.path() + QStringLiteral("/version.txt");
    }

    // Clearing the folders keeps later tests from finding this fixture's deleted temporary folder.
    void TearDown() override { SetCardFolders({}); }

    void WriteVersion(const QByteArray& content)
    {
        QFile file(m_versionFile);
        // Truncate lets each loop case replace the last one's content; a failed assert here
        // returns only from this helper.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    }

    QTemporaryDir m_card;
    QString m_versionFile;
};

} // namespace

TEST_F(SdVersion, FirstLineByteForByte)
{
    const QByteArray longLine(100000, '7');
    const struct {
        const char* name;
        QByteArray content;
        QString version;
    } cases[] = {
        { "CR LF and more lines", "V2.10\r\nV9.99\r\n", QStringLiteral("V2.10") },
        { "LF only", "V2.10\nV9.99", QStringLiteral("V2.10") },
        { "no line end", "V2.10", QStringLiteral("V2.10") },
        { "trailing spaces and tab", "V2.10  \t\n", QStringLiteral("V2.10  \t") },
        { "leading space", " V2.10\n", QStringLiteral(" V2.10") },
        { "byte 233", "V2.1\xE9\n", QStringLiteral("V2.1") + QChar(233) },
        { "byte-order mark stays", "\xEF\xBB\xBFV2.10\n", QString::fromLatin1("\xEF\xBB\xBFV2.10") },
        { "lone CR at the end", "V2.10\r", QStringLiteral("V2.10\r") },
        { "only the CR before LF goes", "V2.10\r\r\n", QStringLiteral("V2.10\r") },
        { "empty file", "", QString() },
        { "empty first line", "\nV2.10\n", QString() },
        { "long line", longLine + "\n", QString::fromLatin1(longLine) },
    };
    for (const auto& c : cases) {
        WriteVersion(c.content);
        EXPECT_EQ(GetSdVersion(), c.version) << c.name;
    }
}

TEST_F(SdVersion, NullWhenTheFileCannotBeOpened)
{
    EXPECT_EQ(GetSdVersion(), QStringLiteral("NULL")); // missing

    // A folder under the file's name exists but cannot be opened as a file.
    ASSERT_TRUE(QDir(m_card.path()).mkdir(QStringLiteral("version.txt")));
    EXPECT_EQ(GetSdVersion(), QStringLiteral("NULL"));
}

TEST_F(SdVersion, NullWhenTheCardIsGone)
{
    WriteVersion("V2.10\n");
    // Removing the temporary folder also deletes the version file inside it.
    ASSERT_TRUE(m_card.remove());
    EXPECT_EQ(GetSdVersion(), QStringLiteral("NULL"));
}

TEST_F(SdVersion, ReadErrorGivesWhatWasRead)
{
    // Opens, then fails with an input/output error before the first byte.
    ASSERT_TRUE(QFile::link(QStringLiteral("/proc/self/mem"), m_versionFile));
    EXPECT_EQ(GetSdVersion(), QString());
}
