/*
 * Tests CheckArchive, which verifies a package without extracting it. A sound archive must pass,
 * report progress by item and leave the work folder unchanged. Damaged, truncated, encrypted,
 * path-escaping, non-archive and missing files must all return 0, and none of them may print
 * extraction lines.
 */
#include "archivetestsupport.h"

#include "archive/extractarchive.h"

#include <QDir>
#include <QFile>

namespace {

class CheckArchiveTest : public ArchiveTest {
protected:
    int Check(const QString& archive)
    {
        // Progress is cleared per call because the failing test calls Check once per archive.
        m_progress.clear();
        StandardOutputCapture output;
        const int result = CheckArchive(archive, [this](unsigned percent) { m_progress.push_back(percent); });
        // Finish runs while the capture is still in scope, so m_printed holds the output before
        // the function returns.
        m_printed = output.Finish();
        return result;
    }

    std::vector<unsigned> m_progress;
    QByteArray m_printed;
};

} // namespace

TEST_F(CheckArchiveTest, ASoundPackagePassesWithoutWritingAnything)
{
    WriteFile(Work("source/dir/file1.txt"), "one");
    WriteFile(Work("source/dir/sub/file2.txt"), "two");
    Make7zArchive(Work("pkg.7z"), { "dir" }, Work("source"));
    const QStringList before = QDir(Work()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    EXPECT_EQ(Check(Work("pkg.7z")), 1);
    // The archive holds four items: dir, dir/file1.txt, dir/sub and dir/sub/file2.txt. Each one
    // adds 25 percent.
    EXPECT_EQ(m_progress, (std::vector<unsigned> { 25, 50, 75, 100 }));
    EXPECT_FALSE(m_printed.contains("Extracting"));
    EXPECT_EQ(QDir(Work()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
}

TEST_F(CheckArchiveTest, DamagedHostileEncryptedAndForeignPackagesFail)
{
    ASSERT_NO_FATAL_FAILURE(MakeStoredAndDamagedArchives(QByteArray("zemplar stored content ").repeated(200)));
    // 2000 bytes cuts into the roughly 4600 bytes of stored data and drops the archive's end.
    WriteFile(Work("truncated.7z"), ReadFile(Work("stored.7z")).left(2000));
    Make7zArchive(Work("encrypted.7z"), { "-pSecret", "data.txt" }, Work("source"));
    // bsdtar keeps the item name "../x". The check at the end shows nothing was written one folder
    // up.
    WriteFile(Work("source/items.mtree"), "#mtree\n../x type=file contents=data.txt\n");
    MakeBsdtarArchive(Work("escaping.7z"), { "@items.mtree" }, Work("source"));
    WriteFile(Work("text.7z"), "not an archive");

    for (const char* name : { "damaged.7z", "truncated.7z", "encrypted.7z", "escaping.7z", "text.7z", "missing.7z" }) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Check(Work(name)), 0);
        EXPECT_FALSE(m_printed.contains("Extracting"));
    }
    EXPECT_FALSE(QFile::exists(Work("x")));
}
