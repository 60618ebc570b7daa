/*
 * Tests ExtractArchive end to end using archives built by 7zz and bsdtar. The tests cover unpacked
 * content, modification times and permissions, the printed summary and per-item lines, and the
 * progress and path messages sent to a RecordingWindow. They also cover replacing existing files
 * and the failure cases: damaged, encrypted, truncated, foreign or missing archives, a folder
 * standing in a file's place, and a library that must be refused. Standard output is captured in
 * every test, and some tests check it exactly.
 */
#include "archivetestsupport.h"

#include "archive/extractarchive.h"
#include "archive/payloads.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

class ExtractArchiveTest : public ArchiveTest { };

void SetModifiedTime(const QString& path, time_t seconds)
{
    timespec times[2] = { { seconds, 0 }, { seconds, 0 } };
    // Sets both the access time and the modified time. A failure returns from this void helper
    // only, so the caller goes on.
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

struct stat Status(const QString& path)
{
    struct stat info { };
    // EXPECT rather than ASSERT because the function returns a value. On failure the zeroed struct
    // is returned. lstat does not follow symbolic links.
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &info), 0) << qPrintable(path);
    return info;
}

mode_t Permissions(const QString& path)
{
    // 07777 keeps the permission bits together with setuid, setgid and sticky, and drops the file
    // type.
    return Status(path).st_mode & 07777;
}

QByteArray Pattern(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char((i * 131 + i / 4096) % 251);
    return bytes;
}

} // namespace

TEST_F(ExtractArchiveTest, UnpacksStructureTimesAndPermissions)
{
    const QString source = Work(QStringLiteral("source"));
    // Just over 5 MiB, so the item spans many 4096-byte pattern blocks.
    const QByteArray big = Pattern(5 * 1024 * 1024 + 123);
    WriteFile(source + "/docs/readme.txt", "read me\n");
    WriteFile(source + "/docs/sub/empty.bin", QByteArray());
    WriteFile(source + "/big.bin", big);
    WriteFile(source + "/readonly.txt", "keep\n");
    WriteFile(source + "/tool.sh", "#!/bin/sh\n");
    ASSERT_EQ(::chmod(QFile::encodeName(source + "/readonly.txt").constData(), 0444), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(source + "/tool.sh").constData(), 0755), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(source + "/docs/readme.txt").constData(), 0640), 0);
    // The docs folder gets its own mode, so the test checks folder permissions as well as file
    // permissions.
    ASSERT_EQ(::chmod(QFile::encodeName(source + "/docs").constData(), 0750), 0);
    SetModifiedTime(source + "/docs/readme.txt", 1614834367);
    SetModifiedTime(source + "/big.bin", 946684800);
    Make7zArchive(Work("pkg.7z"), { "docs", "big.bin", "readonly.txt", "tool.sh" }, source);

    const QString card = Work(QStringLiteral("card"));
    StandardOutputCapture output;
    EXPECT_EQ(ExtractArchive(Work("pkg.7z"), card, nullptr), 1);
    const QByteArray printed = output.Finish();

    EXPECT_EQ(ReadFile(card + "/docs/readme.txt"), "read me\n");
    EXPECT_TRUE(QFileInfo(card + "/docs/sub/empty.bin").isFile());
    EXPECT_EQ(QFileInfo(card + "/docs/sub/empty.bin").size(), 0);
    EXPECT_EQ(ReadFile(card + "/big.bin"), big);
    EXPECT_EQ(ReadFile(card + "/readonly.txt"), "keep\n");

    EXPECT_EQ(Status(card + "/docs/readme.txt").st_mtim.tv_sec, 1614834367);
    EXPECT_EQ(Status(card + "/big.bin").st_mtim.tv_sec, 946684800);
    EXPECT_EQ(Permissions(card + "/readonly.txt"), 0444u);
    EXPECT_EQ(Permissions(card + "/tool.sh"), 0755u);
    EXPECT_EQ(Permissions(card + "/docs/readme.txt"), 0640u);
    EXPECT_EQ(Permissions(card + "/docs"), 0750u);

    // The printed total is the sum of item sizes: "read me\n" is 8 bytes, "keep\n" 5,
    // "#!/bin/sh\n" 10 and empty.bin 0.
    const qint64 total = big.size() + 8 + 5 + 10;
    EXPECT_TRUE(printed.startsWith("Totol " + QByteArray::number(total) + "\r\n")) << printed.constData();
    EXPECT_TRUE(printed.contains("\nExtracting  docs/readme.txt\n")) << printed.constData();
    // Folder items get an "Extracting" line too.
    EXPECT_TRUE(printed.contains("\nExtracting  docs/sub\n")) << printed.constData();
    EXPECT_FALSE(printed.contains("Error")) << printed.constData();
}

TEST_F(ExtractArchiveTest, CreatesTheFoldersOfNestedFilesWithoutFolderItems)
{
    WriteFile(Work("a/b/c.txt"), "nested");
    // Only the file path is given, so the archive has no folder items for a or a/b. The output
    // folder is also named with a trailing separator.
    Make7zArchive(Work("nested.7z"), { "a/b/c.txt" }, Work());

    StandardOutputCapture output;
    EXPECT_EQ(ExtractArchive(Work("nested.7z"), Work("card/"), nullptr), 1);
    EXPECT_EQ(ReadFile(Work("card/a/b/c.txt")), "nested");
}

struct ProgressCase {
    const char* name;
    QStringList sources;
    std::vector<unsigned> progress;
    QStringList items;
};

// Google Test prints a parameter with this function, so failure messages show the case name and
// not raw bytes.
void PrintTo(const ProgressCase& test, std::ostream* out)
{
    *out << test.name;
}

class ExtractProgressTest : public ArchiveTest, public ::testing::WithParamInterface<ProgressCase> { };

TEST_P(ExtractProgressTest, SendsTheShareOfItemsBegunAndEachItemPath)
{
    for (const char* file : { "dir/file1.txt", "dir/sub/file2.txt", "one", "two", "three" })
        WriteFile(Work(QStringLiteral("source/") + file), file);
    Make7zArchive(Work("pkg.7z"), GetParam().sources, Work("source"));

    RecordingWindow window;
    StandardOutputCapture output;
    EXPECT_EQ(ExtractArchive(Work("pkg.7z"), Work("card"), &window), 1);

    EXPECT_EQ(window.Progress(), GetParam().progress);
    QStringList items = window.Files();
    items.sort();
    EXPECT_EQ(items, GetParam().items);
    // Each item: first its progress, then its path.
    ASSERT_EQ(window.m_messages.size(), 2 * GetParam().progress.size());
    for (size_t i = 0; i < window.m_messages.size(); i += 2) {
        EXPECT_EQ(window.m_messages[i].message, WM_EXTRACT_PROGRESS);
        EXPECT_EQ(window.m_messages[i + 1].message, WM_EXTRACT_FILE);
    }
}

INSTANTIATE_TEST_SUITE_P(ItemCounts, ExtractProgressTest,
    ::testing::Values(ProgressCase { "TwoFoldersTwoFiles", { "dir" }, { 25, 50, 75, 100 },
                          { "dir", "dir/file1.txt", "dir/sub", "dir/sub/file2.txt" } },
        ProgressCase { "ThreeFiles", { "one", "two", "three" }, { 33, 66, 100 }, { "one", "three", "two" } }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ExtractArchiveTest, ReplacesAnExistingFileEvenWhenReadOnly)
{
    WriteFile(Work("source/data.txt"), "new");
    Make7zArchive(Work("pkg.7z"), { "data.txt" }, Work("source"));
    // The old content is longer and read-only. Reading back exactly "new" shows the file was
    // replaced and not just overwritten in place.
    WriteFile(Work("card/data.txt"), "old and longer");
    ASSERT_EQ(::chmod(QFile::encodeName(Work("card/data.txt")).constData(), 0444), 0);

    StandardOutputCapture output;
    EXPECT_EQ(ExtractArchive(Work("pkg.7z"), Work("card"), nullptr), 1);
    EXPECT_EQ(ReadFile(Work("card/data.txt")), "new");
}

TEST_F(ExtractArchiveTest, FailsWhenAFolderStandsWhereAFileGoes)
{
    WriteFile(Work("source/data.txt"), "new");
    Make7zArchive(Work("pkg.7z"), { "data.txt" }, Work("source"));
    ASSERT_TRUE(QDir().mkpath(Work("card/data.txt/inner")));

    // The output folder is named with and without its closing separator.
    for (const QString& card : { Work("card"), Work("card/") }) {
        StandardOutputCapture output;
        EXPECT_EQ(ExtractArchive(Work("pkg.7z"), card, nullptr), 0);
        EXPECT_EQ(output.Finish(),
            "Totol 3\r\nError: \nCan not delete output file\n" + QFile::encodeName(Work("card/data.txt")));
        // The blocking folder and its contents must survive the failed run.
        EXPECT_TRUE(QFileInfo(Work("card/data.txt/inner")).isDir());
    }
}

TEST_F(ExtractArchiveTest, AnItemWithoutAPathLandsAsContentInTheOutputFolder)
{
    // With -si, 7zz takes the data from standard input and stores an item with no name.
    RunTool(QStringLiteral("/bin/sh"), { "-c", "printf data | \"" ZEMPLAR_TEST_7ZZ "\" a -bd -si piped.7z" }, Work());

    RecordingWindow window;
    StandardOutputCapture output;
    EXPECT_EQ(ExtractArchive(Work("piped.7z"), Work("card"), &window), 1);
    EXPECT_EQ(window.Files(), QStringList { "[Content]" });
    EXPECT_EQ(ReadFile(Work("card/[Content]")), "data");
    EXPECT_TRUE(output.Finish().contains("Extracting  [Content]\n"));
}

TEST_F(ExtractArchiveTest, AnEmptyOutputFolderIsTheCurrentFolder)
{
    WriteFile(Work("source/data.txt"), "here");
    Make7zArchive(Work("pkg.7z"), { "data.txt" }, Work("source"));
    ASSERT_TRUE(QDir().mkdir(Work("current")));
    const QString saved = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(Work("current")));

    StandardOutputCapture output;
    EXPECT_EQ(ExtractArchive(Work("pkg.7z"), QString(), nullptr), 1);
    // The previous folder is restored right after the call, before any check can fail.
    QDir::setCurrent(saved);
    EXPECT_EQ(ReadFile(Work("current/data.txt")), "here");
}

TEST_F(ExtractArchiveTest, ADamagedItemIsPrintedAndFailsTheRun)
{
    ASSERT_NO_FATAL_FAILURE(MakeStoredAndDamagedArchives(QByteArray("zemplar stored content ").repeated(200)));

    StandardOutputCapture output;
    EXPECT_EQ(ExtractArchive(Work("damaged.7z"), Work("card"), nullptr), 0);
    EXPECT_TRUE(output.Finish().contains("Extracting  data.txt  :  Error : CRC Failed\n"));
}

TEST_F(ExtractArchiveTest, EncryptedPackagesFailForWantOfAPassword)
{
    WriteFile(Work("source/data.txt"), "secret");
    for (const QStringList& options : { QStringList { "-pSecret" }, QStringList { "-pSecret", "-mhe=on" } }) {
        SCOPED_TRACE(qPrintable(options.join(u' ')));
        // Naming by option count gives enc1.7z and enc2.7z. With -mhe=on the headers are encrypted
        // as well, so even listing needs the password, and both cases must fail the same way.
        const QString archive = Work("enc" + QString::number(options.size()) + ".7z");
        Make7zArchive(archive, options + QStringList { "data.txt" }, Work("source"));

        StandardOutputCapture output;
        EXPECT_EQ(ExtractArchive(archive, Work("card"), nullptr), 0);
        EXPECT_TRUE(output.Finish().contains("Error: \nPassword is not defined\n"));
        // An unreadable file reads as empty, so this passes when nothing was written and when the
        // bytes differ.
        EXPECT_NE(ReadFile(Work("card/data.txt")), "secret");
    }
}

TEST_F(ExtractArchiveTest, TruncatedMissingAndForeignFilesFailSilently)
{
    WriteFile(Work("source/data.bin"), Pattern(300000));
    Make7zArchive(Work("whole.7z"), { "data.bin" }, Work("source"));
    const QByteArray whole = ReadFile(Work("whole.7z"));
    // Half of the archive keeps part of the data but cuts off its end.
    WriteFile(Work("truncated.7z"), whole.left(whole.size() / 2));
    WriteFile(Work("text.7z"), "this is not an archive\n");

    for (const char* name : { "truncated.7z", "text.7z", "missing.7z" }) {
        SCOPED_TRACE(name);
        StandardOutputCapture output;
        EXPECT_EQ(ExtractArchive(Work(name), Work("card"), nullptr), 0);
        // Nothing is printed at all, not even the "Totol" line.
        EXPECT_EQ(output.Finish(), QByteArray());
        EXPECT_FALSE(QFileInfo::exists(Work("card/data.bin")));
    }
}

TEST_F(ExtractArchiveTest, ALibraryOfAnotherConventionIsRefusedNotCalled)
{
    WriteFile(Work("source/data.txt"), "data");
    Make7zArchive(Work("pkg.7z"), { "data.txt" }, Work("source"));
    // g_strSevenZipDll is reset again in TearDown, so this setting does not reach other tests.
    g_strSevenZipDll = QStringLiteral(ZEMPLAR_TEST_STANDIN_OLD_CONVENTION);

    StandardOutputCapture output;
    EXPECT_EQ(ExtractArchive(Work("pkg.7z"), Work("card"), nullptr), 0);
    EXPECT_FALSE(QFileInfo::exists(Work("card/data.txt")));
}
