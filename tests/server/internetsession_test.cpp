/*
 * Tests GetUrlPageContext, which fetches a page into the string it is given and returns that same
 * text. SetUp opens the internet session, sets a one-second stall timeout and installs a reporter
 * that collects error messages; TearDown removes the reporter and restores sixty seconds. The
 * tests check several things: the body comes back unchanged whatever the status, each failure is
 * reported once with whatever arrived before it as the result, each fetch is logged to standard
 * error, and unreachable or untrusted addresses give empty text.
 */
#include "server/internetsession.h"

#include "selfsignedhttps.h"
#include "server/serversettings.h"
#include "standarderror.h"
#include "support/loopbackhttp.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

using httplib::Request;
using httplib::Response;

class PageFetch : public testing::Test {
protected:
    void SetUp() override
    {
        ClearProxyEnvironment();
        OpenInternetSession();
        SetTransferStallTimeout(std::chrono::seconds(1));
        // Collects messages so each test can count reports; without a reporter they go to standard
        // error instead.
        SetPageErrorReporter([this](const QString& message) { m_errors.append(message); });
    }

    void TearDown() override
    {
        SetPageErrorReporter(nullptr);
        SetTransferStallTimeout(std::chrono::seconds(60));
    }

    // Fetches url and checks that the result is the content it filled.
    QString Fetch(const QString& url)
    {
        // Prefilled so that a fetch leaving the string untouched would be caught; every check
        // expects it replaced, even by empty text.
        QString content = QStringLiteral("left over");
        const QString result = GetUrlPageContext(url, content);
        EXPECT_EQ(result, content);
        return content;
    }

    void Serve(const std::string& body, int status = 200)
    {
        m_server.Handle("/page", [body, status](const Request&, Response& response) {
            response.status = status;
            response.set_content(body, "text/html; charset=utf-8");
        });
    }

    LoopbackHttpServer m_server;
    QStringList m_errors;
};

TEST_F(PageFetch, ReturnsTheBodyWhateverTheStatus)
{
    const std::string html = "<html><body><h1>Not here</h1></body></html>";
    // A 404 or 500 page is still returned as the content and raises no report.
    for (const int status : { 200, 404, 500 }) {
        SCOPED_TRACE(status);
        Serve(html, status);
        EXPECT_EQ(Fetch(m_server.Url("/page")), QString::fromStdString(html));
    }
    EXPECT_TRUE(m_errors.isEmpty()) << m_errors.join(u'\n').toStdString();
}

TEST_F(PageFetch, EmptyBodyGivesEmptyTextWithoutError)
{
    Serve("");
    EXPECT_TRUE(Fetch(m_server.Url("/page")).isEmpty());
    EXPECT_TRUE(m_errors.isEmpty());
}

TEST_F(PageFetch, KeepsEveryCharacterAndEveryByte)
{
    // Characters of two, three and four bytes lying across the 1020th byte in each possible way,
    // and a long ASCII body that once arrived in 1020-byte reads.
    std::vector<std::string> bodies { std::string(7000, 'a') + "end" };
    // Each character has its first "before" bytes ahead of offset 1020 and the rest after it. For
    // example, a three-byte character with before = 1 starts at 1019 and fills bytes 1019 to 1021.
    // That gives 1 + 2 + 3 split bodies plus the ASCII one, seven in all.
    for (const std::string character : { "\xC3\xA9", "\xE4\xB8\xAD", "\xF0\x9F\x98\x80" }) {
        for (size_t before = 1; before < character.size(); ++before)
            bodies.push_back(std::string(1020 - before, 'x') + character + "\xE6\x96\x87" + std::string(1500, 'y'));
    }
    for (const std::string& body : bodies) {
        Serve(body);
        EXPECT_EQ(Fetch(m_server.Url("/page")), QString::fromUtf8(body));
    }
    EXPECT_TRUE(m_errors.isEmpty());
}

TEST_F(PageFetch, KeepsAByteOrderMark)
{
    // The byte order mark must come through as U+FEFF rather than be dropped.
    Serve("\xEF\xBB\xBF{}");
    EXPECT_EQ(Fetch(m_server.Url("/page")), QChar(0xFEFF) + QStringLiteral("{}"));
}

TEST_F(PageFetch, SendsTheSessionAgentAndFollowsRedirects)
{
    QStringList agents;
    std::mutex agentsMutex;
    m_server.Handle("/moved", [](const Request&, Response& response) { response.set_redirect("/page"); });
    m_server.Handle("/page", [&](const Request& request, Response& response) {
        const std::lock_guard lock(agentsMutex);
        agents.append(QString::fromStdString(request.get_header_value("User-Agent")));
        response.set_content("here", "text/plain");
    });
    EXPECT_EQ(Fetch(m_server.Url("/moved")), QStringLiteral("here"));
    // The second request comes after a pause and a fresh OpenInternetSession, yet must carry the
    // same agent as the first.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    OpenInternetSession();
    EXPECT_EQ(Fetch(m_server.Url("/page")), QStringLiteral("here"));

    const std::lock_guard lock(agentsMutex);
    ASSERT_EQ(agents.size(), 2);
    // The agent is the prefix followed by exactly eight upper-case hexadecimal digits.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^VelkHelper[0-9A-F]{8}$")).match(agents[0]).hasMatch())
        << agents[0].toStdString();
    EXPECT_EQ(agents[1], agents[0]);
}

TEST_F(PageFetch, LogsEachFetchAndReportsToStandardErrorWithoutAReporter)
{
    Serve("fine");
    // With no reporter, the fetch error is written to standard error after the log lines.
    SetPageErrorReporter(nullptr);
    const QString good = m_server.Url("/page");
    const QString bad = QStringLiteral("http://nowhere.invalid/downfile/getRUKVer?langid=2");
    const QByteArray written = CaptureStandardError([&] {
        Fetch(good);
        Fetch(bad);
    });
    // Each log line ends in a carriage return and line feed, so splitting on the line feed leaves
    // the carriage return on the first two lines.
    const QList<QByteArray> lines = written.split('\n');
    ASSERT_GE(lines.size(), 3) << written.toStdString();
    EXPECT_EQ(lines[0], "GetUrlPageContext:" + good.toUtf8() + '\r');
    EXPECT_EQ(lines[1], "GetUrlPageContext:" + bad.toUtf8() + '\r');
    // The third line is the error for the unresolvable host, and it names that host.
    EXPECT_TRUE(lines[2].contains("nowhere.invalid")) << written.toStdString();
}

// Failures: the reporter hears of each, and what arrived before it is the result.
struct Failure {
    const char* name;
    std::string reply; // raw reply of a loopback server; empty for the cases below that need none
    RawLoopbackServer::Ending ending;
    // The text the fetch must return: whatever arrived before the failure.
    QString expected;
};

void PrintTo(const Failure& failure, std::ostream* out)
{
    *out << failure.name;
}

class PageFetchFailure : public PageFetch, public testing::WithParamInterface<Failure> { };

TEST_P(PageFetchFailure, ReportsOnceAndReturnsWhatArrived)
{
    const RawLoopbackServer server(GetParam().reply, GetParam().ending);
    EXPECT_EQ(Fetch(server.Url("/page")), GetParam().expected);
    // Exactly one report, non-empty and at most 255 characters long.
    ASSERT_EQ(m_errors.size(), 1);
    EXPECT_FALSE(m_errors[0].isEmpty());
    EXPECT_LE(m_errors[0].size(), 255);
}

// The declared 20 bytes never all arrive. Two cases end early by close or reset, and
// stalledMidBody holds after one byte until the one-second stall timeout. The reset case's three
// UTF-8 bytes must decode to the one expected character.
INSTANTIATE_TEST_SUITE_P(RawReplies, PageFetchFailure,
    testing::Values(Failure { "bodyCutHalfway", "HTTP/1.1 200 OK\r\nContent-Length: 20\r\n\r\n{\"success\":",
                        RawLoopbackServer::Ending::Close, QStringLiteral("{\"success\":") },
        Failure { "connectionReset", "HTTP/1.1 200 OK\r\nContent-Length: 20\r\n\r\n\xE4\xB8\xAD",
            RawLoopbackServer::Ending::Reset, QStringLiteral("中") },
        Failure { "acceptedThenSilent", "", RawLoopbackServer::Ending::Hold, QString() },
        Failure { "stalledMidBody", "HTTP/1.1 200 OK\r\nContent-Length: 20\r\n\r\n{", RawLoopbackServer::Ending::Hold,
            QStringLiteral("{") },
        Failure { "redirectToFile", "HTTP/1.1 302 Found\r\nLocation: file:///etc/hostname\r\nContent-Length: 0\r\n\r\n",
            RawLoopbackServer::Ending::Hold, QString() }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PageFetch, ReportsAddressesThatCannotBeReached)
{
    const ClosedLoopbackPort refusing;
    // A refused port, an unresolvable host, a file address and an ftp address; each gives empty
    // text and one report.
    const QStringList addresses {
        refusing.Url(QStringLiteral("/downfile/getRUKVer?langid=2")),
        QStringLiteral("http://update-server.invalid/downfile/getRUKVer?langid=2"),
        QStringLiteral("file:///etc/hostname"),
        QStringLiteral("ftp://127.0.0.1/ruk.7z"),
    };
    for (const QString& address : addresses) {
        SCOPED_TRACE(address.toStdString());
        // Cleared for each address, so the count belongs to that fetch alone.
        m_errors.clear();
        EXPECT_TRUE(Fetch(address).isEmpty());
        EXPECT_EQ(m_errors.size(), 1);
    }
}

TEST_F(PageFetch, RefusesAServerWhoseCertificateNoAuthoritySigned)
{
    const SelfSignedHttpsServer server;
    ASSERT_TRUE(server.IsValid());
    EXPECT_TRUE(Fetch(server.Url()).isEmpty());
    ASSERT_EQ(m_errors.size(), 1);
    // The report must mention the certificate, which shows the trust check failed and not the
    // connection.
    EXPECT_TRUE(m_errors[0].contains(QStringLiteral("certificate"), Qt::CaseInsensitive)) << m_errors[0].toStdString();
}

} // namespace
