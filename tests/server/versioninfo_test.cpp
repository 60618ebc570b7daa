/*
 * Tests CVersionInfo::QueryLatestVersion against a loopback server set as the update server. The
 * handler answers only when the query carries langid=2; otherwise it returns status 400 with no
 * body. A query returns 1 whenever a reply body arrives, even one that is not accepted, and copies
 * in only the members that reply supplies. It returns 0 when nothing arrives, marking the version
 * text and keeping the rest. SetUp opens the session, silences page errors and serves FirstReply;
 * TearDown clears both settings.
 */
#include "server/versioninfo.h"

#include "server/internetsession.h"
#include "server/serversettings.h"
#include "support/loopbackhttp.h"

#include <gtest/gtest.h>

namespace {

using httplib::Request;
using httplib::Response;

// The accepted reply every test starts from; its four strings are what ExpectFirstReply checks.
const std::string FirstReply = R"({"success":true,"data":{"version":"V1.25","verDate":"2024-03-01",)"
                               R"("verDesc":"修复 TPMS 学习","ossPath":"http://oss.example/ruk-1.25.7z"}})";

class VersionQuery : public testing::Test {
protected:
    void SetUp() override
    {
        ClearProxyEnvironment();
        OpenInternetSession();
        // An empty reporter keeps the expected fetch failures quiet.
        SetPageErrorReporter([](const QString&) {});
        SetUpdateServerUrl(m_server.Url(QString()));
        Reply(FirstReply);
    }

    void TearDown() override
    {
        SetUpdateServerUrl(QString());
        SetPageErrorReporter(nullptr);
    }

    void Reply(const std::string& body, int status = 200)
    {
        m_server.Handle("/downfile/getRUKVer", [body, status](const Request& request, Response& response) {
            if (request.get_param_value("langid") != "2") {
                response.status = 400;
                return;
            }
            response.status = status;
            response.set_content(body, "application/json");
        });
    }

    void ExpectFirstReply(const CVersionInfo& info)
    {
        EXPECT_EQ(info.GetVer(), QStringLiteral("V1.25"));
        EXPECT_EQ(info.GetVerDate(), QStringLiteral("2024-03-01"));
        EXPECT_EQ(info.GetVerDesc(), QStringLiteral("修复 TPMS 学习"));
        EXPECT_EQ(info.GetOssPath(), QStringLiteral("http://oss.example/ruk-1.25.7z"));
    }

    LoopbackHttpServer m_server;
};

TEST_F(VersionQuery, FillsTheRecordFromTheServer)
{
    CVersionInfo info;
    EXPECT_TRUE(info.GetVer().isEmpty());
    EXPECT_EQ(info.QueryLatestVersion(), 1);
    ExpectFirstReply(info);
}

TEST_F(VersionQuery, BaseUrlMayEndWithASlash)
{
    // The handler's path has a single slash, so the query must join onto this base without
    // doubling the slash.
    SetUpdateServerUrl(m_server.Url(QStringLiteral("/")));
    CVersionInfo info;
    EXPECT_EQ(info.QueryLatestVersion(), 1);
    ExpectFirstReply(info);
}

TEST_F(VersionQuery, RepliesThatAreNotAcceptedChangeNothing)
{
    CVersionInfo info;
    ASSERT_EQ(info.QueryLatestVersion(), 1);
    // Error pages, text that is not JSON, a reply behind a byte order mark, a zero or string
    // success, and data that is not an object all still return 1. Each leaves every field as the
    // first reply set it.
    const std::pair<std::string, int> replies[] = {
        { "<html><body>Not Found</body></html>", 404 },
        { "<html><body>Internal Server Error</body></html>", 500 },
        { "not json", 200 },
        { "\xEF\xBB\xBF" + FirstReply, 200 },
        { R"({"success":0,"data":{"version":"V9"}})", 200 },
        { R"({"success":"yes","data":{"version":"V9"}})", 200 },
        { R"({"success":1,"data":"V9"})", 200 },
    };
    for (const auto& [body, status] : replies) {
        SCOPED_TRACE(body);
        Reply(body, status);
        EXPECT_EQ(info.QueryLatestVersion(), 1);
        ExpectFirstReply(info);
    }
}

TEST_F(VersionQuery, ReplacesOnlyWhatAReplySupplies)
{
    CVersionInfo info;
    ASSERT_EQ(info.QueryLatestVersion(), 1);
    // Names match whatever their case. The numeric VERSION is not a string, so the old version
    // stays. The new verDate replaces the old one, the absent verDesc is kept, and the empty
    // ossPath is supplied, which clears that field. Text after the object is ignored.
    Reply(R"({"SUCCESS":2,"DATA":{"VERSION":126,"verDate":"2024-04-02","ossPath":""}} trailing)");
    EXPECT_EQ(info.QueryLatestVersion(), 1);
    EXPECT_EQ(info.GetVer(), QStringLiteral("V1.25"));
    EXPECT_EQ(info.GetVerDate(), QStringLiteral("2024-04-02"));
    EXPECT_EQ(info.GetVerDesc(), QStringLiteral("修复 TPMS 学习"));
    EXPECT_TRUE(info.GetOssPath().isEmpty());
}

TEST_F(VersionQuery, NothingReceivedMarksTheVersionAndKeepsTheRest)
{
    CVersionInfo info;
    ASSERT_EQ(info.QueryLatestVersion(), 1);

    // An empty body counts as nothing received, just like the refused connection below.
    Reply("");
    EXPECT_EQ(info.QueryLatestVersion(), 0);
    EXPECT_EQ(info.GetVer(), QStringLiteral("Connection server failed!"));
    EXPECT_EQ(info.GetOssPath(), QStringLiteral("http://oss.example/ruk-1.25.7z"));
    EXPECT_EQ(info.GetVerDate(), QStringLiteral("2024-03-01"));

    const ClosedLoopbackPort refusing;
    SetUpdateServerUrl(refusing.Url(QString()));
    EXPECT_EQ(info.QueryLatestVersion(), 0);
    EXPECT_EQ(info.GetVer(), QStringLiteral("Connection server failed!"));

    // Pointing back at the working server shows the marked version does not persist.
    SetUpdateServerUrl(m_server.Url(QString()));
    Reply(FirstReply);
    EXPECT_EQ(info.QueryLatestVersion(), 1);
    ExpectFirstReply(info);
}

} // namespace
