/*
 * Drives the version refresh through a fixture that writes card files, serves a version reply and
 * records what the view shows. Each test first runs DetectAndRefresh against the fixture's default
 * reply. It then changes the card file or the server and runs BeginRefresh followed by
 * RefreshThreadProc with the fixture's clock, whose pauses are recorded.
 */
#include "updatefixture.h"

#include "server/serversettings.h"
#include "update/versionrefresh.h"

#include <QFile>

namespace {

using VersionRefreshTest = UpdateFixture;

TEST_F(VersionRefreshTest, ShowsTheServersVersionAndTheCards)
{
    WriteCardFile(QStringLiteral("version.txt"), "V1.0\r\n");
    DetectAndRefresh();

    // The view receives the latest version, then the current one read from the card file without
    // its line ending, then the release date and finally the notes, in that order.
    EXPECT_EQ(m_view.Events(),
        QStringList({ "text 1005 V2.0", "text 1004 V1.0", "text 1011 2024-05-01",
            QStringLiteral("notes ") + QString::fromUtf8(kReleaseNotes) }));
    ZemplarData& data = m_view.Data();
    EXPECT_EQ(data.LatestVersion(), "V2.0");
    EXPECT_EQ(data.CurrentVersion(), "V1.0");
    EXPECT_EQ(data.UpdateTime(), "2024-05-01");
    EXPECT_EQ(data.VersionInfo().GetOssPath(), PackageUrl());
}

TEST_F(VersionRefreshTest, RefreshCommandShowsUpdateDuringThePauseAndTheResultsAfter)
{
    WriteCardFile(QStringLiteral("version.txt"), "V1.0\r\n");
    DetectAndRefresh();
    WriteCardFile(QStringLiteral("version.txt"), "V1.5\r\n");
    ServeVersion(QStringLiteral("V3.0"), PackageUrl());

    BeginRefresh(m_view);
    QStringList duringPause;
    // Captures the view at the pause, before the new reply is shown.
    m_clock.onSleep = [&](size_t) {
        duringPause = { m_view.Text(ViewText::LatestVersion), m_view.Text(ViewText::CurrentVersion),
            m_view.Text(ViewText::ReleaseDate), m_view.Notes(), m_view.CommandsEnabled() ? "enabled" : "disabled" };
    };
    EXPECT_EQ(RefreshThreadProc(m_view, m_clock.Clock()), 0u);

    EXPECT_EQ(m_clock.sleeps, std::vector<uint32_t>({ 2000 }));
    // During the pause, the latest field reads Update..., the current field still holds the
    // earlier card value, the date and notes are empty and commands are off.
    EXPECT_EQ(duringPause, QStringList({ "Update...", "V1.0", "", "", "disabled" }));
    EXPECT_EQ(m_view.Text(ViewText::LatestVersion), "V3.0");
    EXPECT_EQ(m_view.Text(ViewText::CurrentVersion), "V1.5");
    EXPECT_EQ(m_view.Text(ViewText::ReleaseDate), "2024-05-01");
    EXPECT_EQ(m_view.Notes(), QString::fromUtf8(kReleaseNotes));
    // Commands are enabled again as the last step.
    EXPECT_EQ(m_view.Events().last(), "enable");
}

TEST_F(VersionRefreshTest, UnreachableServerKeepsTheEarlierReplysDate)
{
    WriteCardFile(QStringLiteral("version.txt"), "V1.0\r\n");
    DetectAndRefresh();
    // With version.txt gone, the current version reads NULL.
    ASSERT_TRUE(QFile::remove(CardRoot() + QStringLiteral("version.txt")));
    const ClosedLoopbackPort closed;
    // Points the update server at a loopback port that accepts no connection, so the request
    // fails.
    SetUpdateServerUrl(closed.Url(QString()));

    BeginRefresh(m_view);
    RefreshThreadProc(m_view, m_clock.Clock());

    EXPECT_EQ(m_view.Text(ViewText::LatestVersion), "Connection server failed!");
    // The failure replaces only the latest version. The date and package path from the earlier
    // reply stay, and exactly one page error is logged.
    EXPECT_EQ(m_view.Text(ViewText::ReleaseDate), "2024-05-01");
    EXPECT_EQ(m_view.Text(ViewText::CurrentVersion), "NULL");
    EXPECT_EQ(m_view.Data().VersionInfo().GetOssPath(), PackageUrl());
    EXPECT_EQ(m_pageErrors.size(), 1);
}

} // namespace
