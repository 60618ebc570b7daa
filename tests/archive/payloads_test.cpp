/*
 * Checks how tool payloads are written into a private per-user runtime folder, and how that
 * folder's path is chosen. PayloadTest packs a small 7z archive for each test; Extract runs it to
 * the card with output captured, which writes 7z.so into PayloadFolder() as a side effect. A
 * folder that is a link, owned by another user, open to others or a plain file makes every write
 * and load refuse. Helpers use lstat and set times without following links, so a planted link is
 * seen as a link.
 */
#include "archivetestsupport.h"

#include "archive/extractarchive.h"
#include "archive/payloads.h"
#include "archive/runtimefolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class PayloadTest : public ArchiveTest {
protected:
    void SetUp() override
    {
        ArchiveTest::SetUp();
        WriteFile(Work("source/data.txt"), "data");
        Make7zArchive(Work("pkg.7z"), { "data.txt" }, Work("source"));
    }

    int Extract()
    {
        StandardOutputCapture output;
        return ExtractArchive(Work("pkg.7z"), Work("card"), nullptr);
    }
};

struct stat Status(const QString& path)
{
    struct stat info { };
    // EXPECT rather than ASSERT, so a missing path is reported and the zeroed stat is still
    // returned to the caller.
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &info), 0) << qPrintable(path);
    return info;
}

void SetOldModifiedTime(const QString& path)
{
    timespec times[2] = { { 1000000000, 0 }, { 1000000000, 0 } };
    // Both access and modified time are set to second 1000000000. A later rewrite of the file
    // would move the modified time away from it.
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW), 0);
}

} // namespace

TEST_F(PayloadTest, TheArchiverIsWrittenWholeWithItsExecuteBitAtEveryCall)
{
    QString global;
    for (int call = 0; call < 2; ++call) {
        // WriteToolPayload fills in the path it wrote; the 7zz payload must match the reference
        // binary byte for byte and have mode 0700 on each of the two calls.
        WriteToolPayload(QStringLiteral("7zz"), global);
        EXPECT_EQ(global, PayloadFolder() + "/7zz");
        EXPECT_EQ(ReadFile(global), ReadFile(QStringLiteral(ZEMPLAR_TEST_7ZZ)));
        EXPECT_EQ(Status(global).st_mode & 07777, 0700u);
        SetOldModifiedTime(global);
    }
    EXPECT_EQ(Status(PayloadFolder()).st_mode & 07777, 0700u);
}

TEST_F(PayloadTest, AnUnknownPayloadLeavesEverythingAlone)
{
    QString global = QStringLiteral("unchanged");
    WriteToolPayload(QStringLiteral("7z.exe"), global);
    EXPECT_EQ(global, "unchanged");
    EXPECT_FALSE(QFileInfo::exists(PayloadFolder() + "/7z.exe"));
}

TEST_F(PayloadTest, TheLibraryIsWrittenOnceAndAgainWhenItHasGone)
{
    EXPECT_EQ(Extract(), 1);
    const QString library = PayloadFolder() + "/7z.so";
    EXPECT_EQ(SevenZipDllPath(), library);
    EXPECT_EQ(ReadFile(library), ReadFile(QStringLiteral(ZEMPLAR_TEST_7Z_SO)));
    EXPECT_EQ(Status(library).st_mode & 07777, 0600u);

    SetOldModifiedTime(library);
    // The library already exists in this process, so a second extraction leaves it alone and its
    // old modified time stays. Once the file is deleted, the next extraction writes it again.
    EXPECT_EQ(Extract(), 1);
    EXPECT_EQ(Status(library).st_mtim.tv_sec, 1000000000);

    ASSERT_TRUE(QFile::remove(library));
    EXPECT_EQ(Extract(), 1);
    EXPECT_TRUE(QFileInfo(library).isFile());
}

TEST_F(PayloadTest, ALibraryLeftByAnEarlierRunIsReplaced)
{
    // A folder made beforehand with owner-only access is accepted, but the 7z.so found in it is
    // overwritten with the real library.
    ASSERT_TRUE(QDir().mkdir(PayloadFolder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    WriteFile(PayloadFolder() + "/7z.so", "left over");
    EXPECT_EQ(Extract(), 1);
    EXPECT_EQ(ReadFile(PayloadFolder() + "/7z.so"), ReadFile(QStringLiteral(ZEMPLAR_TEST_7Z_SO)));
}

TEST_F(PayloadTest, ALinkPlantedAtThePayloadNameIsReplacedNotFollowed)
{
    ASSERT_TRUE(QDir().mkdir(PayloadFolder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    WriteFile(Work("victim"), "victim");
    ASSERT_EQ(::symlink(QFile::encodeName(Work("victim")).constData(),
                  QFile::encodeName(PayloadFolder() + "/7z.so").constData()),
        0);

    // The planted link is replaced by a regular file, and the file it pointed to is left
    // unchanged.
    EXPECT_EQ(Extract(), 1);
    EXPECT_EQ(ReadFile(Work("victim")), "victim");
    EXPECT_TRUE(S_ISREG(Status(PayloadFolder() + "/7z.so").st_mode));
}

struct RefusedFolderCase {
    const char* name;
    // Prepares a bad runtime folder at the first path; the second path is a folder a link may
    // point to, which must stay empty.
    void (*plant)(const QString& folder, const QString& elsewhere);
};

// Gives gtest a readable name when it prints a parameter.
void PrintTo(const RefusedFolderCase& test, std::ostream* out)
{
    *out << test.name;
}

class RefusedFolderTest : public PayloadTest, public ::testing::WithParamInterface<RefusedFolderCase> { };

TEST_P(RefusedFolderTest, NothingIsWrittenOrLoaded)
{
    ASSERT_TRUE(QDir().mkdir(Work("elsewhere")));
    GetParam().plant(PayloadFolder(), Work("elsewhere"));
    // ASSERT and GTEST_SKIP inside plant only return from the lambda, so the test checks here
    // whether it must stop.
    if (HasFatalFailure() || IsSkipped())
        return;

    QString global = QStringLiteral("unchanged");
    WriteToolPayload(QStringLiteral("7zz"), global);
    EXPECT_EQ(global, "unchanged");
    // With the folder refused, nothing is written or loaded: extraction returns 0, no library path
    // is reported, and nothing reaches the other folder.
    EXPECT_EQ(Extract(), 0);
    EXPECT_EQ(SevenZipDllPath(), QString());
    EXPECT_FALSE(QFileInfo::exists(PayloadFolder() + "/7z.so"));
    EXPECT_TRUE(QDir(Work("elsewhere")).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Folders, RefusedFolderTest,
    ::testing::Values(
        RefusedFolderCase { "SymbolicLink",
            [](const QString& folder, const QString& elsewhere) {
                ASSERT_EQ(
                    ::symlink(QFile::encodeName(elsewhere).constData(), QFile::encodeName(folder).constData()), 0);
            } },
        RefusedFolderCase { "ForeignOwner",
            [](const QString& folder, const QString&) {
                // chown to another user needs root, so other users skip this case.
                if (::geteuid() != 0)
                    GTEST_SKIP() << "only root can give a folder to another user";
                ASSERT_EQ(::mkdir(QFile::encodeName(folder).constData(), 0700), 0);
                ASSERT_EQ(::chown(QFile::encodeName(folder).constData(), 65534, 65534), 0);
            } },
        RefusedFolderCase { "OpenToOthers",
            [](const QString& folder, const QString&) {
                // mkdir's mode is reduced by the umask, while chmod is not, so 0755 is set in a
                // second step to be sure the folder is open to others.
                ASSERT_EQ(::mkdir(QFile::encodeName(folder).constData(), 0700), 0);
                ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
            } },
        RefusedFolderCase {
            "PlainFile", [](const QString& folder, const QString&) { WriteFile(folder, "not a folder"); } }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RuntimeFolder, IsPrivatePerUserWithTheTemporaryFolderAsFallback)
{
    const QByteArray savedRuntime = qgetenv("XDG_RUNTIME_DIR");
    const QByteArray savedTemp = qgetenv("TMPDIR");
    // Records whether each variable was set at all, so that one originally unset is unset again
    // afterwards rather than left set to an empty value.
    const bool hadRuntime = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
    const bool hadTemp = qEnvironmentVariableIsSet("TMPDIR");
    const QString uid = QString::number(::geteuid());

    qputenv("XDG_RUNTIME_DIR", "/run/user/7");
    EXPECT_EQ(RuntimeFolderPath(), "/run/user/7/zemplar");
    qunsetenv("XDG_RUNTIME_DIR");
    qputenv("TMPDIR", "/var/tmp");
    // Without XDG_RUNTIME_DIR, the folder moves to TMPDIR, or else /tmp, and its name gets the
    // effective user id as a suffix.
    EXPECT_EQ(RuntimeFolderPath(), "/var/tmp/zemplar-" + uid);
    qunsetenv("TMPDIR");
    EXPECT_EQ(RuntimeFolderPath(), "/tmp/zemplar-" + uid);

    hadRuntime ? qputenv("XDG_RUNTIME_DIR", savedRuntime) : qunsetenv("XDG_RUNTIME_DIR");
    hadTemp ? qputenv("TMPDIR", savedTemp) : qunsetenv("TMPDIR");
}

TEST_F(PayloadTest, AFolderCreatedUnderARestrictiveUmaskStillGetsMode0700)
{
    // Umask 0277 would strip the owner's write and execute bits. It is put back right after the
    // call, before any check can stop the test, and the folder still gets 0700.
    const mode_t saved = ::umask(0277);
    const CFileDescriptor folder = OpenRuntimeFolder(PayloadFolder());
    ::umask(saved);
    EXPECT_TRUE(folder.IsValid());
    EXPECT_EQ(Status(PayloadFolder()).st_mode & 07777, 0700u);
}
