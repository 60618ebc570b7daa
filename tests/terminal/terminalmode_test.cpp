/*
 * Drives terminal mode end to end against a card in a temporary folder, a loopback update server
 * and a fake clock, capturing what it prints. The suite builds the V2.0 package once and points
 * the XDG folders at private ones. Each test starts from a V1.0 card with a data folder and a
 * server offering that package. Run passes the options and the fake clock to RunTerminalMode and
 * keeps its status. Summary is the text printed before any upgrade.
 */
#include "capturedoutput.h"

#include "card/sdcard.h"
#include "server/serversettings.h"
#include "support/fakeclock.h"
#include "support/testfiles.h"
#include "support/updateworld.h"
#include "terminal/terminalmode.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// The full-width semicolon and the non-ASCII characters check that the release notes survive the
// UTF-8 round trip into the summary.
constexpr char kReleaseNotes[] = "Faster sensor learning；更快";

class TerminalModeTest : public ::testing::Test {
public:
    // Runs once for the suite: every test shares the user folders and the package, which are kept
    // until TearDownTestSuite.
    static void SetUpTestSuite()
    {
        // The payloads and the package go to folders of the test's own.
        s_userFolders = UsePrivateUserFolders();
        ASSERT_TRUE(s_userFolders);
        // The update package of version V2.0.
        s_package = MakeSevenZipPackage({
            { QStringLiteral("data/a.txt"), "alpha" },
            { QStringLiteral("version.txt"), "V2.0\r\n" },
            { QStringLiteral("RUK.bin"), "ruk image 2.0" },
            { QStringLiteral("TIV.bin"), "tiv image 2.0" },
        });
        ASSERT_FALSE(s_package.isEmpty());
    }

    static void TearDownTestSuite() { s_userFolders.reset(); }

protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_card.isValid());
        // The card starts at V1.0 with RUK.bin and no TIV.bin, so the cases below can tell from
        // the images what an upgrade wrote.
        ASSERT_TRUE(WriteTestFile(CardFile(QStringLiteral("version.txt")), "V1.0\r\n"));
        ASSERT_TRUE(WriteTestFile(CardFile(QStringLiteral("RUK.bin")), "ruk image 1.0"));
        // The data folder is what makes the folder count as a card. Tests remove it to stand for a
        // missing card.
        ASSERT_TRUE(QDir(m_card.path()).mkdir(QStringLiteral("data")));
        SetCardFolders({ m_card.path() });
        SetUpdateServerUrl(m_server.Url(QString()));
        // ossPath points at the package on the same server, so each run downloads s_package unless
        // a test serves something else.
        ServeVersion(PackageUrl(m_server));
        ServePackage(s_package);
    }

    void TearDown() override
    {
        // The settings are global and are reset so that no later test inherits this test's server
        // or card.
        SetUpdateServerUrl(QString());
        SetCardFolders({});
    }

    void ServeVersion(const QString& ossPath)
    {
        ServeVersionReply(m_server,
            { QStringLiteral("V2.0"), QStringLiteral("2024-05-01"), QString::fromUtf8(kReleaseNotes), ossPath });
    }

    // The global ServePackage is called with :: because this member hides it.
    void ServePackage(const QByteArray& package) { ::ServePackage(m_server, package); }

    QString CardRoot() const { return m_card.path() + u'/'; }
    QString CardFile(const QString& name) const { return CardRoot() + name; }

    CapturedOutput Run(const TerminalOptions& options)
    {
        // m_clock.Clock() makes RunTerminalMode's pauses record themselves and move the fake tick
        // instead of waiting.
        return CaptureOutput([&] { m_status = RunTerminalMode(options, m_clock.Clock()); });
    }

    QString Summary(const char* model) const
    {
        // V1.0 comes from the card and V2.0 from the served reply. The card root ends with a
        // slash.
        return QStringLiteral("SD card path: %1\nTPMS model: %2\nCurrent version: V1.0\nLatest version: V2.0\n"
                              "Updated time: 2024-05-01\nUpdate content: %3\n")
            .arg(CardRoot(), QString::fromLatin1(model), QString::fromUtf8(kReleaseNotes));
    }

    static inline std::unique_ptr<QTemporaryDir> s_userFolders;
    static inline QByteArray s_package;

    QTemporaryDir m_card;
    LoopbackHttpServer m_server;
    FakeClock m_clock;
    int m_status = -1;
};

QStringList Lines(const QByteArray& text)
{
    return QString::fromUtf8(text).split(u'\n');
}

// Whether each expected line starts one of the lines, in this order.
::testing::AssertionResult HasLinesInOrder(const QByteArray& text, const QStringList& expected)
{
    const QStringList lines = Lines(text);
    qsizetype next = 0;
    for (const QString& start : expected) {
        // Lines that do not match are skipped. Each match moves past its line, so two expectations
        // need two separate matching lines.
        while (next < lines.size() && !lines[next].startsWith(start))
            ++next;
        if (next == lines.size())
            return ::testing::AssertionFailure() << "no line '" << start.toStdString() << "' in order in:\n"
                                                 << text.toStdString();
        ++next;
    }
    return ::testing::AssertionSuccess();
}

TEST_F(TerminalModeTest, ShowsTheCardAndTheVersions)
{
    // With sn.sim holding H61MPL the model shown is Tivra. Without --upgrade the card stays at
    // V1.0.
    ASSERT_TRUE(WriteTestFile(CardFile(QStringLiteral("sn.sim")), "H61MPL"));
    const CapturedOutput output = Run({});
    EXPECT_EQ(m_status, 0);
    EXPECT_EQ(QString::fromUtf8(output.out), Summary("Tivra"));
    EXPECT_EQ(ReadTestFile(CardFile(QStringLiteral("version.txt"))), "V1.0\r\n");
}

TEST_F(TerminalModeTest, UpgradesTheCard)
{
    ASSERT_TRUE(WriteTestFile(CardFile(QStringLiteral("sn.sim")), "H61MPL"));
    const CapturedOutput output = Run({ .upgrade = true });
    EXPECT_EQ(m_status, 0) << output.out.toStdString() << output.err.toStdString();
    EXPECT_TRUE(output.out.startsWith(Summary("Tivra").toUtf8()));
    // Progress lines are matched by their starts, in order. The fake clock starts just below the
    // 32-bit wrap, so "02 seconds" also checks an elapsed time taken across it.
    EXPECT_TRUE(HasLinesInOrder(output.out,
        { "Status: Upgrading...(0%)", "Status: Downloading...(", "Checking the package before unpacking......",
            "Status: Checking package...(0%)", "Processing:", "Status: Unpacking...(", "Extracting  ",
            "Status: Update completed!(100%)", "Time: 00 minutes 02 seconds", "Current version: V2.0",
            "Status: Update completed！(100%)" }));
    EXPECT_TRUE(output.out.endsWith("Status: Update completed！(100%)\n"));
    EXPECT_EQ(ReadTestFile(CardFile(QStringLiteral("version.txt"))), "V2.0\r\n");
    EXPECT_EQ(ReadTestFile(CardFile(QStringLiteral("data/a.txt"))), "alpha");
    EXPECT_TRUE(QFileInfo::exists(CardFile(QStringLiteral("Update.log"))));
    // A finished upgrade writes Update.log and removes sn.sim from the card.
    EXPECT_FALSE(QFileInfo::exists(CardFile(QStringLiteral("sn.sim"))));
}

TEST_F(TerminalModeTest, TakesTheModelFromTheCardOrFromTheOption)
{
    struct Case {
        const char* identity; // the content of sn.sim, or nullptr for none
        int option; // --model
        const char* shown; // the model line
        QByteArray rukImage; // RUK.bin after the upgrade
        bool tivImageStays;
        bool ignoredNote; // the card overrides --model
    };
    // The card's identity wins over --model, and a note on standard error tells when --model was
    // overridden.
    const Case cases[] = {
        { "H61MPL", -1, "Tivra", "tiv image 2.0", false, false },
        { nullptr, 0, "RUK", "ruk image 2.0", false, false },
        { nullptr, 1, "Tivra", "tiv image 2.0", false, false },
        { "H61WXA", 1, "RUK", "ruk image 2.0", false, true },
        // A code that names no model locks the list all the same: the upgrade runs without a model.
        { "H61ZZZ", -1, "none", "ruk image 2.0", true, false },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.shown);
        // The card is reset before each case, since the previous case's upgrade removed sn.sim and
        // raised version.txt to V2.0.
        QFile::remove(CardFile(QStringLiteral("sn.sim")));
        ASSERT_TRUE(WriteTestFile(CardFile(QStringLiteral("version.txt")), "V1.0\r\n"));
        if (test.identity) {
            ASSERT_TRUE(WriteTestFile(CardFile(QStringLiteral("sn.sim")), test.identity));
        }
        const CapturedOutput output = Run({ .upgrade = true, .model = test.option });
        EXPECT_EQ(m_status, 0) << output.out.toStdString() << output.err.toStdString();
        EXPECT_TRUE(output.out.contains(QStringLiteral("\nTPMS model: %1\n").arg(test.shown).toUtf8()));
        EXPECT_EQ(ReadTestFile(CardFile(QStringLiteral("RUK.bin"))), test.rukImage);
        EXPECT_EQ(QFileInfo::exists(CardFile(QStringLiteral("TIV.bin"))), test.tivImageStays);
        EXPECT_EQ(output.err.contains("--model is ignored"), test.ignoredNote);
    }
}

TEST_F(TerminalModeTest, RefusesToUpgradeWithoutAModel)
{
    const CapturedOutput output = Run({ .upgrade = true });
    // Status 2 marks a refused run: the summary is still printed, but the card is left as it was.
    EXPECT_EQ(m_status, 2);
    EXPECT_EQ(QString::fromUtf8(output.out), Summary("none"));
    EXPECT_TRUE(
        Lines(output.err).contains(QStringLiteral("No TPMS model selected! Unable to upgrade, please select again.")));
    EXPECT_EQ(ReadTestFile(CardFile(QStringLiteral("version.txt"))), "V1.0\r\n");
}

TEST_F(TerminalModeTest, EndsWithoutACard)
{
    ASSERT_TRUE(QDir(m_card.path()).rmdir(QStringLiteral("data")));
    // Without the data folder no card is found: nothing on standard output, one line on standard
    // error, and status 2.
    const CapturedOutput output = Run({ .upgrade = true, .model = 0 });
    EXPECT_EQ(m_status, 2);
    EXPECT_EQ(output.out, "");
    EXPECT_EQ(output.err, "Please insert SD card!\n");
}

TEST_F(TerminalModeTest, WaitsForACardWhenAsked)
{
    ASSERT_TRUE(QDir(m_card.path()).rmdir(QStringLiteral("data")));
    ASSERT_TRUE(WriteTestFile(CardFile(QStringLiteral("sn.sim")), "H61MPL"));
    // The hook makes the card appear during the third pause, so the run must wait exactly three
    // times, 300 ms each.
    m_clock.onSleep = [this](size_t pause) {
        if (pause == 3)
            QDir(m_card.path()).mkdir(QStringLiteral("data"));
    };
    const CapturedOutput output = Run({ .wait = true });
    EXPECT_EQ(m_status, 0);
    EXPECT_EQ(m_clock.sleeps, (std::vector<uint32_t> { 300, 300, 300 }));
    EXPECT_TRUE(output.err.startsWith("Please insert SD card!\n"));
    // The model is read from the card that came.
    EXPECT_EQ(QString::fromUtf8(output.out), Summary("Tivra"));
}

TEST_F(TerminalModeTest, ReportsAFailedUpgrade)
{
    struct Case {
        const char* name;
        std::function<void()> breakIt;
        const char* caption;
    };
    // A missing package and one cut in half end with different captions, but both give status 1
    // and leave the card at V1.0.
    const Case cases[] = {
        { "package missing", [this] { ServeVersion(m_server.Url(QStringLiteral("/missing.7z"))); },
            "Status: Upgrade download failed！！！(100%)" },
        { "package damaged", [this] { ServePackage(s_package.left(s_package.size() / 2)); },
            "Status: Upgrade failed! ! !(100%)" },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Each case starts from a working server, since the previous case's break would otherwise
        // stay in effect.
        ServeVersion(PackageUrl(m_server));
        ServePackage(s_package);
        test.breakIt();
        const CapturedOutput output = Run({ .upgrade = true, .model = 0 });
        EXPECT_EQ(m_status, 1);
        EXPECT_TRUE(output.out.endsWith(QByteArray(test.caption) + '\n')) << output.out.toStdString();
        EXPECT_EQ(ReadTestFile(CardFile(QStringLiteral("version.txt"))), "V1.0\r\n");
    }
}

TEST_F(TerminalModeTest, PrintsThePageErrorOnStandardError)
{
    const ClosedLoopbackPort closed;
    // A port that refuses connections makes the version query fail. The run still ends with status
    // 0 and shows the failure in place of the latest version.
    SetUpdateServerUrl(closed.Url(QString()));
    const CapturedOutput output = Run({});
    EXPECT_EQ(m_status, 0);
    EXPECT_TRUE(output.out.contains("\nLatest version: Connection server failed!\n"));
    // Only lines naming the server's address are counted, so other messages on standard error do
    // not disturb the check.
    const QStringList errors = Lines(output.err).filter(QStringLiteral("127.0.0.1"));
    // The fetch's log line, then its error.
    ASSERT_EQ(errors.size(), 2) << output.err.toStdString();
    EXPECT_TRUE(errors[0].startsWith(QStringLiteral("GetUrlPageContext:")));
    EXPECT_FALSE(errors[1].startsWith(QStringLiteral("GetUrlPageContext:")));
}

} // namespace
