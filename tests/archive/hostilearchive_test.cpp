/*
 * Runs whole extractions of archives built with hostile item names and links, and checks that
 * nothing lands outside the output folder and that no link on disk or in the archive is followed.
 * HostileArchiveTest builds each archive from a bsdtar mtree manifest, so any item name can be
 * written as it stands. ExtractArchive returns 0 in every refused case and 1 where the item was
 * written. The RecordingWindow records the item names it was shown.
 */
#include "archivetestsupport.h"

#include "archive/extractarchive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class HostileArchiveTest : public ArchiveTest {
protected:
    // An archive whose single item carries `itemName`, whatever the name.
    QString ArchiveWithItem(const QString& itemName)
    {
        WriteFile(Work("source/payload.txt"), "planted");
        const QString archive = Work(QStringLiteral("hostile.7z"));
        // The manifest escapes each backslash by doubling it; without this, a name like "..\x"
        // would reach the archive changed.
        WriteFile(Work("source/items.mtree"),
            "#mtree\n" + QFile::encodeName(itemName).replace("\\", "\\\\") + " type=file contents=payload.txt\n");
        MakeBsdtarArchive(archive, { "@items.mtree" }, Work("source"));
        return archive;
    }

    void MakeLink(const QString& target, const QString& link)
    {
        // symlink does not create missing parent folders, so the link's folder is made first.
        QDir().mkpath(QFileInfo(link).absolutePath());
        ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()), 0);
    }
};

bool IsSymbolicLink(const QString& path)
{
    struct stat info { };
    // lstat is used so the link itself is examined, not whatever it points to.
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISLNK(info.st_mode);
}

} // namespace

TEST_F(HostileArchiveTest, ItemsLeavingTheOutputFolderAreRefused)
{
    const QString card = Work(QStringLiteral("deep/card"));
    // The names cover Unix and Windows climbs, mixed separators, a drive-relative "c:x" and a
    // root-relative "\x". Each one must be refused.
    const QStringList names { "../x", "a/../../x", "..\\x", "c:x", "\\x", "sub\\..\\..\\x" };
    for (const QString& name : names) {
        SCOPED_TRACE(qPrintable(name));
        const QString archive = ArchiveWithItem(name);

        RecordingWindow window;
        StandardOutputCapture output;
        EXPECT_EQ(ExtractArchive(archive, card, &window), 0);
        // The refused item is still reported under its own name, and the card must stay empty,
        // hidden entries included.
        EXPECT_EQ(window.Files(), QStringList { name });
        EXPECT_FALSE(QFileInfo::exists(Work("deep/x")));
        EXPECT_FALSE(QFileInfo::exists(Work("x")));
        EXPECT_TRUE(QDir(card).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
    }
}

TEST_F(HostileArchiveTest, AnAbsoluteItemIsRefused)
{
    WriteFile(Work("source/payload.txt"), "planted");
    const QString target = Work(QStringLiteral("absolute-target.txt"));
    MakeBsdtarArchive(
        Work("absolute.7z"), { "-P", "-s", ",^payload.txt$," + target + ",", "payload.txt" }, Work("source"));

    RecordingWindow window;
    StandardOutputCapture output;
    EXPECT_EQ(ExtractArchive(Work("absolute.7z"), Work("card"), &window), 0);
    EXPECT_EQ(window.Files(), QStringList { target });
    EXPECT_FALSE(QFileInfo::exists(target));
}

TEST_F(HostileArchiveTest, ASymbolicLinkItemBecomesAPlainFileWithItsTarget)
{
    MakeLink(QStringLiteral("/etc/hostname"), Work("source/link"));
    MakeBsdtarArchive(Work("links.7z"), { "link" }, Work("source"));

    StandardOutputCapture output;
    // The link item is written as a regular file whose content is the link's target text, with no
    // write access for others.
    EXPECT_EQ(ExtractArchive(Work("links.7z"), Work("card"), nullptr), 1);
    EXPECT_FALSE(IsSymbolicLink(Work("card/link")));
    EXPECT_EQ(ReadFile(Work("card/link")), "/etc/hostname");
    EXPECT_EQ(QFileInfo(Work("card/link")).permissions() & QFileDevice::WriteOther, 0);
}

TEST_F(HostileArchiveTest, NothingIsWrittenThroughALinkOnTheCard)
{
    ASSERT_TRUE(QDir().mkpath(Work("outside")));
    MakeLink(Work("outside"), Work("card/sub"));
    WriteFile(Work("source/sub/x.txt"), "through the link");
    Make7zArchive(Work("pkg.7z"), { "sub/x.txt" }, Work("source"));

    StandardOutputCapture output;
    // card/sub already exists as a link to a folder outside the card. Opening card/sub/x.txt fails
    // with the error shown, so nothing reaches outside/ and the link stays in place.
    EXPECT_EQ(ExtractArchive(Work("pkg.7z"), Work("card"), nullptr), 0);
    EXPECT_TRUE(
        output.Finish().contains("Error: \nCan not open output file\n" + QFile::encodeName(Work("card/sub/x.txt"))));
    EXPECT_FALSE(QFileInfo::exists(Work("outside/x.txt")));
    EXPECT_TRUE(IsSymbolicLink(Work("card/sub")));
}

TEST_F(HostileArchiveTest, ALinkStandingWhereAFileGoesIsReplacedNotFollowed)
{
    WriteFile(Work("outside/target.txt"), "untouched");
    MakeLink(Work("outside/target.txt"), Work("card/x.txt"));
    WriteFile(Work("source/x.txt"), "on the card");
    Make7zArchive(Work("pkg.7z"), { "x.txt" }, Work("source"));

    StandardOutputCapture output;
    // A link already standing at the item's name is replaced by a regular file, and the file it
    // pointed to is left unchanged.
    EXPECT_EQ(ExtractArchive(Work("pkg.7z"), Work("card"), nullptr), 1);
    EXPECT_EQ(ReadFile(Work("outside/target.txt")), "untouched");
    EXPECT_FALSE(IsSymbolicLink(Work("card/x.txt")));
    EXPECT_EQ(ReadFile(Work("card/x.txt")), "on the card");
}

TEST_F(HostileArchiveTest, ALinkItemCannotOpenAWayForLaterItems)
{
    ASSERT_TRUE(QDir().mkpath(Work("outside")));
    MakeLink(Work("outside"), Work("source/sub"));
    WriteFile(Work("source/payload.txt"), "through the link");
    WriteFile(Work("source/items.mtree"),
        "#mtree\nsub type=link link=" + QFile::encodeName(Work("outside"))
            + "\nsub/x.txt type=file contents=payload.txt\n");
    MakeBsdtarArchive(Work("chain.7z"), { "@items.mtree" }, Work("source"));

    StandardOutputCapture output;
    // The archive holds a link item sub pointing outside, followed by sub/x.txt. Neither becomes a
    // way out: no file appears outside, card/sub is not a link, and the run returns 0.
    EXPECT_EQ(ExtractArchive(Work("chain.7z"), Work("card"), nullptr), 0);
    EXPECT_FALSE(QFileInfo::exists(Work("outside/x.txt")));
    EXPECT_FALSE(IsSymbolicLink(Work("card/sub")));
}
