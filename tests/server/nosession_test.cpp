// Runs in a process of its own: nothing here may open the internet session.
#include "server/internetsession.h"

#include "standarderror.h"
#include "support/loopbackhttp.h"

#include <atomic>
#include <gtest/gtest.h>

// Without OpenInternetSession, a fetch must clear the content and return empty text, with no
// request reaching the server, no log line on standard error and no report.
TEST(PageFetchWithoutSession, FetchesNothingAndLogsNothing)
{
    ClearProxyEnvironment();
    LoopbackHttpServer server;
    // Atomic because the handler would run on the server's thread.
    std::atomic<int> requests = 0;
    server.Handle("/page", [&](const httplib::Request&, httplib::Response& response) {
        ++requests;
        response.set_content("page", "text/plain");
    });
    bool reported = false;
    SetPageErrorReporter([&](const QString&) { reported = true; });

    QString content = QStringLiteral("left over");
    QString result;
    const QByteArray written = CaptureStandardError([&] { result = GetUrlPageContext(server.Url("/page"), content); });

    EXPECT_TRUE(content.isEmpty());
    EXPECT_TRUE(result.isEmpty());
    EXPECT_TRUE(written.isEmpty()) << written.toStdString();
    EXPECT_EQ(requests, 0);
    EXPECT_FALSE(reported);
    SetPageErrorReporter(nullptr);
}
