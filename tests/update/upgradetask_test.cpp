/*
 * Tests UpgradeThreadProc end to end. Each test lays out a V1.0 card, serves a version reply and a
 * package from the loopback server, and runs detection, refresh and the upgrade with the fake
 * clock. It then checks the progress calls, the status texts, the card's files, the Update.log
 * record and the model image switch. Parameterized suites cover record write faults, each version
 * and model combination of the switch, download faults, and damaged or unsafe packages. The
 * failure tests require the card to be left exactly as it was.
 */
#include "updatefixture.h"

#include "server/serversettings.h"
#include "update/upgradetask.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>

namespace {

using Files = QMap<QString, QByteArray>;

class UpgradeTaskTest : public UpdateFixture {
protected:
    // A card with version V1.0 as the tool leaves it.
    void LayOutCard(const QString& identity = QStringLiteral("H61WXA"))
    {
        WriteCardFile(QStringLiteral("version.txt"), "V1.0\r\n");
        WriteCardFile(QStringLiteral("data/old.txt"), "old data");
        WriteCardFile(QStringLiteral("RUK.bin"), "ruk image 1.0");
        WriteCardFile(QStringLiteral("TIV.bin"), "tiv image 1.0");
        WriteCardFile(QStringLiteral("sn.sim"), identity.toLatin1());
    }

    uint32_t Upgrade(int model)
    {
        DetectAndRefresh();
        // The chosen model replaces whatever detection locked; -1 means no model, which leaves
        // both images in place.
        m_view.Data().SetModel(model);
        // The dates taken around the run let a record written across midnight still match.
        m_dayBefore = QDate::currentDate();
        const uint32_t result = UpgradeThreadProc(m_view, m_clock.Clock());
        m_dayAfter = QDate::currentDate();
        return result;
    }

    // "Update.log" as the run must have written it.
    void ExpectRecord(const QString& version, const QString& releaseDate) const
    {
        const QByteArray record = ReadCardFile(QStringLiteral("Update.log"));
        const auto expected = [&](const QDate& day) {
            return (QStringLiteral("VERSION=") + version + QStringLiteral("\r\nRELEASE=") + releaseDate
                + QStringLiteral("\r\nUPDATE=") + day.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("\r\n"))
                .toUtf8();
        };
        // The record may carry either day; the failure message shows what was written.
        EXPECT_TRUE(record == expected(m_dayBefore) || record == expected(m_dayAfter)) << record.toStdString();
    }

    QStringList LastEvents(qsizetype count) const { return m_view.Events().mid(m_view.Events().size() - count); }

    QDate m_dayBefore;
    QDate m_dayAfter;
};

// Takes the leading calls "<prefix>n" off calls and returns their positions.
QList<int> TakePositions(QStringList& calls, const QString& prefix)
{
    // Stops at the first call without the prefix. From ["Downloading...@10", "Downloading...@100",
    // "Checking package...@0"] with prefix "Downloading...@" it returns [10, 100] and leaves the
    // check's call first.
    QList<int> positions;
    while (!calls.isEmpty() && calls.first().startsWith(prefix))
        positions.append(calls.takeFirst().mid(prefix.size()).toInt());
    return positions;
}

TEST_F(UpgradeTaskTest, NewerVersionIsDownloadedCheckedAndUnpackedOntoTheCard)
{
    LayOutCard();
    EXPECT_EQ(Upgrade(0), 0u);

    QStringList calls = m_view.ProgressCalls();
    EXPECT_EQ(calls.takeFirst(), "Upgrading...@0");
    const QList<int> download = TakePositions(calls, QStringLiteral("Downloading...@"));
    ASSERT_FALSE(download.isEmpty());
    // Download positions never go back and end at 100.
    EXPECT_TRUE(std::is_sorted(download.begin(), download.end()));
    EXPECT_EQ(download.last(), 100);
    ASSERT_FALSE(calls.isEmpty());
    EXPECT_EQ(calls.takeFirst(), "Checking package...@0");
    // The check's shares, up to the extraction's first share with its caption.
    QList<int> check;
    // Stops before the share followed by "Unpacking...@-1", which is the extraction's first share,
    // not the check's.
    while (calls.size() > 1 && calls.first().startsWith(QStringLiteral("#@")) && calls[1] != "Unpacking...@-1")
        check.append(calls.takeFirst().mid(2).toInt());
    // The package holds five items, so each one is 20 of the check's 100.
    EXPECT_EQ(check, QList<int>({ 20, 40, 60, 80, 100 }));
    // Per item: the share begun, then the caption over it.
    for (const int share : { 20, 40, 60, 80, 100 }) {
        ASSERT_GE(calls.size(), 2);
        EXPECT_EQ(calls.takeFirst(), QStringLiteral("#@%1").arg(share));
        EXPECT_EQ(calls.takeFirst(), "Unpacking...@-1");
    }
    // The two completion captions differ: the first ends in an ASCII "!", the last in a full-width
    // "！".
    EXPECT_EQ(calls, QStringList({ "Update completed!@100", "Update completed！@100" }));

    // The status line: the check, each item, then the elapsed time across the tick count's wrap.
    QStringList status = m_view.TextsOf(ViewText::Status);
    ASSERT_GE(status.size(), 2);
    EXPECT_EQ(status.takeFirst(), "Checking the package before unpacking......");
    EXPECT_EQ(status.takeLast(), "Time: 00 minutes 02 seconds");
    // Items may be processed in any order, so the list is sorted first; sorting is case-sensitive,
    // so the upper-case names come first.
    status.sort();
    EXPECT_EQ(status,
        QStringList({ "Processing:RUK.bin......", "Processing:TIV.bin......", "Processing:data/a.txt......",
            "Processing:data/sub/b.txt......", "Processing:version.txt......" }));

    // The card's new version is shown; the field keeps the version the record names.
    EXPECT_EQ(m_view.Text(ViewText::CurrentVersion), "V2.0");
    EXPECT_EQ(m_view.Data().CurrentVersion(), "V1.0");
    // The commands come back once, before the last steps on the card.
    EXPECT_EQ(m_view.Events().count(QStringLiteral("enable")), 1);
    EXPECT_FALSE(m_view.Events().contains(QStringLiteral("disable")));
    // The commands return before the last position and the full-width completion caption.
    EXPECT_EQ(LastEvents(4), QStringList({ "text 1004 V2.0", "enable", "pos 100", "caption Update completed！" }));
    // A newer version brings two 2000 ms pauses and a same-version run only one. The hooks act on
    // pause 2, which falls after the download and before unpacking.
    EXPECT_EQ(m_clock.sleeps, std::vector<uint32_t>({ 2000, 2000 }));

    // Unpacking keeps data/old.txt, model 0's image ends up as RUK.bin, and TIV.bin and sn.sim are
    // gone; the record's content is checked by ExpectRecord.
    EXPECT_EQ(CardContents(),
        Files({ { "data", "<folder>" }, { "data/old.txt", "old data" }, { "data/a.txt", "alpha" },
            { "data/sub", "<folder>" }, { "data/sub/b.txt", "beta" }, { "version.txt", "V2.0\r\n" },
            { "RUK.bin", "ruk image 2.0" }, { "Update.log", ReadCardFile(QStringLiteral("Update.log")) } }));
    ExpectRecord(QStringLiteral("V1.0"), QString::fromLatin1(kReleaseDate));
}

TEST_F(UpgradeTaskTest, SameVersionSkipsThePackageButStillRecordsAndSwitches)
{
    LayOutCard();
    // The latest version now equals the card's, so no package is needed.
    ServeVersion(QStringLiteral("V1.0"), PackageUrl());
    EXPECT_EQ(Upgrade(0), 0u);

    EXPECT_EQ(
        m_view.Frames(), QStringList({ "(0%)", "Upgrading...(0%)", "Upgrading...(100%)", "Update completed！(100%)" }));
    EXPECT_TRUE(m_view.TextsOf(ViewText::Status).isEmpty());
    EXPECT_EQ(PackageRequests(), 0);
    EXPECT_EQ(m_clock.sleeps, std::vector<uint32_t>({ 2000 }));
    EXPECT_EQ(m_view.Text(ViewText::CurrentVersion), "V1.0");
    // The model switch still runs without a package: sn.sim and TIV.bin are removed.
    EXPECT_FALSE(CardHas(QStringLiteral("sn.sim")));
    EXPECT_FALSE(CardHas(QStringLiteral("TIV.bin")));
    ExpectRecord(QStringLiteral("V1.0"), QString::fromLatin1(kReleaseDate));
}

TEST_F(UpgradeTaskTest, CardWithoutVersionFileTakesAnyNewerVersion)
{
    LayOutCard();
    ASSERT_TRUE(QFile::remove(CardRoot() + QStringLiteral("version.txt")));
    // Model 1 makes the Tivra image the card's RUK.bin.
    EXPECT_EQ(Upgrade(1), 0u);

    EXPECT_EQ(PackageRequests(), 1);
    EXPECT_EQ(m_view.Text(ViewText::CurrentVersion), "V2.0");
    EXPECT_EQ(ReadCardFile(QStringLiteral("version.txt")), "V2.0\r\n");
    EXPECT_EQ(ReadCardFile(QStringLiteral("RUK.bin")), "tiv image 2.0");
    EXPECT_FALSE(CardHas(QStringLiteral("TIV.bin")));
    // A card without a version file is recorded as "NULL".
    ExpectRecord(QStringLiteral("NULL"), QString::fromLatin1(kReleaseDate));
}

TEST_F(UpgradeTaskTest, ServerThatAnswersNothingLeavesTheCardVersionButEndsTheRun)
{
    LayOutCard();
    // Its URL points at a port where nothing answers.
    const ClosedLoopbackPort closed;
    SetUpdateServerUrl(closed.Url(QString()));
    // The run still returns 0 and completes after the version query fails.
    EXPECT_EQ(Upgrade(0), 0u);

    EXPECT_EQ(m_view.Text(ViewText::LatestVersion), "Connection server failed!");
    EXPECT_EQ(m_pageErrors.size(), 1);
    EXPECT_EQ(m_view.Captions(), QStringList({ "Upgrading...", "Update completed！" }));
    EXPECT_EQ(PackageRequests(), 0);
    EXPECT_FALSE(CardHas(QStringLiteral("sn.sim")));
    // With no reply, the record's release date is empty.
    ExpectRecord(QStringLiteral("V1.0"), QString());
}

TEST_F(UpgradeTaskTest, RecordLinesAreWrittenWholeWhateverTheirLength)
{
    LayOutCard();
    // More than 2000 characters, with non-Latin text, must reach the record whole in UTF-8.
    const QString longDate = QStringLiteral("2024年5月1日 ") + QString(2000, u'x');
    ServeVersion(QStringLiteral("V1.0"), PackageUrl(), longDate);
    EXPECT_EQ(Upgrade(0), 0u);
    ExpectRecord(QStringLiteral("V1.0"), longDate);
}

// A record that cannot be written ends there, and the run goes on to the switch and its end.
class UpdateLogFaultTest : public UpgradeTaskTest, public ::testing::WithParamInterface<const char*> { };

TEST_P(UpdateLogFaultTest, RunStillCompletes)
{
    LayOutCard();
    ServeVersion(QStringLiteral("V1.0"), PackageUrl());
    const QString record = CardRoot() + QStringLiteral("Update.log");
    if (GetParam() == std::string("CannotOpen")) {
        // A folder at the record's path cannot be opened as a file.
        ASSERT_TRUE(QDir().mkdir(record));
    } else {
        // Opening /dev/full succeeds, but every write to it fails as if the disk were full.
        ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), record));
    }
    EXPECT_EQ(Upgrade(1), 0u);
    EXPECT_EQ(m_view.Captions().last(), "Update completed！");
    // The switch for model 1 still ran: RUK.bin holds the Tivra image of V1.0.
    EXPECT_EQ(ReadCardFile(QStringLiteral("RUK.bin")), "tiv image 1.0");
    EXPECT_FALSE(CardHas(QStringLiteral("sn.sim")));
}

INSTANTIATE_TEST_SUITE_P(Faults, UpdateLogFaultTest, ::testing::Values("CannotOpen", "WriteFails"),
    [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

struct SwitchCase {
    const char* name;
    const char* latest;
    int model;
    bool cardHasTiv;
    const char* ruk; // "<missing>" when absent
    const char* tiv;
};

void PrintTo(const SwitchCase& c, std::ostream* out)
{
    *out << c.name;
}

class ModelImageSwitchTest : public UpgradeTaskTest, public ::testing::WithParamInterface<SwitchCase> { };

TEST_P(ModelImageSwitchTest, PutsTheChosenModelsImageInPlace)
{
    const SwitchCase& c = GetParam();
    LayOutCard();
    if (!c.cardHasTiv) {
        ASSERT_TRUE(QFile::remove(CardRoot() + QStringLiteral("TIV.bin")));
    }
    ServeVersion(QString::fromLatin1(c.latest), PackageUrl());
    EXPECT_EQ(Upgrade(c.model), 0u);
    EXPECT_EQ(ReadCardFile(QStringLiteral("RUK.bin")), c.ruk);
    EXPECT_EQ(ReadCardFile(QStringLiteral("TIV.bin")), c.tiv);
    EXPECT_FALSE(CardHas(QStringLiteral("sn.sim")));
    EXPECT_EQ(m_view.Captions().last(), "Update completed！");
}

// With a model chosen, its image ends up as RUK.bin and TIV.bin is removed; with -1 both stay.
// Without a TIV.bin, choosing Tivra leaves Ruk's image in place.
INSTANTIATE_TEST_SUITE_P(Models, ModelImageSwitchTest,
    ::testing::Values(SwitchCase { "NewerRuk", "V2.0", 0, true, "ruk image 2.0", "<missing>" },
        SwitchCase { "NewerTivra", "V2.0", 1, true, "tiv image 2.0", "<missing>" },
        SwitchCase { "NewerNoModel", "V2.0", -1, true, "ruk image 2.0", "tiv image 2.0" },
        SwitchCase { "SameRuk", "V1.0", 0, true, "ruk image 1.0", "<missing>" },
        SwitchCase { "SameTivra", "V1.0", 1, true, "tiv image 1.0", "<missing>" },
        SwitchCase { "SameTivraWithoutTivImage", "V1.0", 1, false, "ruk image 1.0", "<missing>" },
        SwitchCase { "SameNoModel", "V1.0", -1, true, "ruk image 1.0", "tiv image 1.0" }),
    [](const ::testing::TestParamInfo<SwitchCase>& info) { return std::string(info.param.name); });

// A failed run: the failure caption at 100, the commands back, and the card as it was.
class FailedUpgradeTest : public UpgradeTaskTest {
protected:
    void ExpectFailure(const QString& caption)
    {
        // The card is captured before the run so it can be compared afterwards.
        const Files before = CardContents();
        EXPECT_EQ(Upgrade(0), 1u);
        // On failure, the commands return only after the failure caption at 100.
        EXPECT_EQ(LastEvents(3), QStringList({ "pos 100", QStringLiteral("caption ") + caption, "enable" }));
        EXPECT_FALSE(m_view.Captions().contains(QStringLiteral("Unpacking...")));
        // The card's version label only as the refresh before the run set it.
        EXPECT_EQ(m_view.TextsOf(ViewText::CurrentVersion), QStringList({ "V1.0" }));
        EXPECT_EQ(CardContents(), before);
        // A package item that climbs out of the card folder would land here: "x/../../evil.txt"
        // resolved from the card root names workspace/evil.txt.
        EXPECT_FALSE(QFileInfo::exists(m_workspace->filePath(QStringLiteral("evil.txt"))));
    }
};

enum class DownloadFault { NotFound, Refused, CutShort };

class DownloadFailureTest : public FailedUpgradeTest, public ::testing::WithParamInterface<DownloadFault> { };

TEST_P(DownloadFailureTest, EndsBeforeTheCardIsTouched)
{
    // This server promises 10000 bytes, sends 5000 and then closes the connection.
    const RawLoopbackServer cutShort(
        "HTTP/1.1 200 OK\r\nContent-Length: 10000\r\nConnection: close\r\n\r\n" + std::string(5000, 'x'),
        RawLoopbackServer::Ending::Close);
    const ClosedLoopbackPort refused;
    // Indexed by the DownloadFault value, so this order must follow the enum.
    const QString urls[] = {
        m_server.Url(QStringLiteral("/missing.7z")),
        refused.Url(QStringLiteral("/ruk.7z")),
        cutShort.Url(QStringLiteral("/ruk.7z")),
    };
    LayOutCard();
    ServeVersion(QString::fromLatin1(kLatestVersion), urls[static_cast<int>(GetParam())]);
    ExpectFailure(QStringLiteral("Upgrade download failed！！！"));
    // Only the first pause: the run ends before the one that precedes unpacking.
    EXPECT_EQ(m_clock.sleeps, std::vector<uint32_t>({ 2000 }));
}

std::string DownloadFaultName(const ::testing::TestParamInfo<DownloadFault>& info)
{
    // Same order as DownloadFault.
    const char* names[] = { "NotFound", "Refused", "CutShort" };
    return names[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Faults, DownloadFailureTest,
    ::testing::Values(DownloadFault::NotFound, DownloadFault::Refused, DownloadFault::CutShort), DownloadFaultName);

struct PackageFault {
    const char* name;
    QByteArray (*make)();
};

void PrintTo(const PackageFault& c, std::ostream* out)
{
    *out << c.name;
}

QByteArray DamagedPackage()
{
    // A byte inside the packed data: the items no longer decode to their checksums.
    QByteArray noise(16384, 0);
    // fillRange counts 32-bit words: 16384 / 4 = 4096 words fill all 16384 bytes.
    QRandomGenerator(7).fillRange(reinterpret_cast<quint32*>(noise.data()), noise.size() / 4);
    QByteArray package = MakeSevenZipPackage({ { "data/a.bin", noise }, { "version.txt", "V2.0\r\n" } });
    // Only a package over 1000 bytes is altered, by flipping bits of byte 500 with XOR 0x55.
    if (package.size() > 1000)
        package[500] = static_cast<char>(package[500] ^ 0x55);
    return package;
}

const Files kNewerFiles = { { "data/a.txt", "alpha" }, { "version.txt", "V2.0\r\n" } };

class PackageFailureTest : public FailedUpgradeTest, public ::testing::WithParamInterface<PackageFault> { };

TEST_P(PackageFailureTest, LeavesEveryCardFileAsItWas)
{
    const QByteArray package = GetParam().make();
    LayOutCard();
    ServePackage(package);
    ExpectFailure(QStringLiteral("Upgrade failed! ! !"));
    // The failure comes during the check, so no "Processing:" line follows.
    EXPECT_EQ(m_view.TextsOf(ViewText::Status), QStringList({ "Checking the package before unpacking......" }));
}

INSTANTIATE_TEST_SUITE_P(Faults, PackageFailureTest,
    ::testing::Values(PackageFault { "Damaged", &DamagedPackage },
        PackageFault { "Encrypted", [] { return MakeSevenZipPackage(kNewerFiles, { QStringLiteral("-pSECRET") }); } },
        PackageFault { "EncryptedNames",
            [] {
                return MakeSevenZipPackage(kNewerFiles, { QStringLiteral("-pSECRET"), QStringLiteral("-mhe=on") });
            } },
        PackageFault { "ItemOutsideTheCard",
            [] {
                // This item's path leads outside the card, so the whole package must be refused.
                return MakeSevenZipPackage({ { "data/a.txt", "alpha" }, { "x/../../evil.txt", "evil" } });
            } },
        PackageFault { "NotAnArchive", [] { return QByteArray("this is no 7z package"); } },
        PackageFault { "Empty", [] { return QByteArray(); } }),
    [](const ::testing::TestParamInfo<PackageFault>& info) { return std::string(info.param.name); });

TEST_F(FailedUpgradeTest, PackageRemovedBeforeUnpacking)
{
    LayOutCard();
    // Pause 2 comes after the download, so the package file is gone when unpacking starts.
    m_clock.onSleep = [](size_t pause) {
        if (pause == 2)
            QFile::remove(PackageFilePath());
    };
    ExpectFailure(QStringLiteral("Upgrade failed! ! !"));
}

TEST_F(UpgradeTaskTest, CardTakenAwayBeforeUnpackingFailsWithoutRecreatingIt)
{
    LayOutCard();
    m_clock.onSleep = [this](size_t pause) {
        if (pause == 2)
            QDir(m_card->path()).removeRecursively();
    };
    EXPECT_EQ(Upgrade(0), 1u);
    EXPECT_EQ(m_view.Captions().last(), "Upgrade failed! ! !");
    // A failed run must not create the card folder again.
    EXPECT_FALSE(QFileInfo::exists(m_card->path()));
}

TEST_F(UpgradeTaskTest, CardTakenAwayAfterUnpackingStillEndsTheRun)
{
    LayOutCard();
    // The card is removed at the first, ASCII completion caption, after unpacking has finished.
    m_view.onEvent = [this](const QString& event) {
        if (event == QStringLiteral("caption Update completed!"))
            QDir(m_card->path()).removeRecursively();
    };
    EXPECT_EQ(Upgrade(0), 0u);
    // With the card gone, its version cannot be read and "NULL" is shown.
    EXPECT_EQ(m_view.Text(ViewText::CurrentVersion), "NULL");
    EXPECT_EQ(m_view.Captions().last(), "Update completed！");
    EXPECT_FALSE(QFileInfo::exists(m_card->path()));
}

TEST(ElapsedText, ShowsMinutesAndSecondsWithoutHours)
{
    const struct {
        uint32_t milliseconds;
        const char* text;
    } cases[] = {
        { 0, "Time: 00 minutes 00 seconds" },
        { 59999, "Time: 00 minutes 59 seconds" },
        { 3725000, "Time: 02 minutes 05 seconds" }, // 1 h 2 min 5 s
        { 0xFFFFFFFFu, "Time: 02 minutes 47 seconds" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ElapsedText(c.milliseconds), QString::fromLatin1(c.text)) << c.milliseconds;
}

} // namespace
