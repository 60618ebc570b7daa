/*
 * Checks that the suite set-up's InitEnvironment wrote an executable "7zz" into a zemplar folder
 * under XDG_RUNTIME_DIR, and that GetUrlPageContext fetches a page's text from the fixture's
 * loopback server.
 */
#include "updatefixture.h"

#include "archive/payloads.h"
#include "server/internetsession.h"

#include <QFileInfo>

namespace {

using EnvironmentTest = UpdateFixture;

// The suite's set-up ran InitEnvironment with the private folders of the test.
TEST_F(EnvironmentTest, WritesTheArchiverOutAndOpensTheSession)
{
    const QFileInfo archiver(SevenZipExePath());
    EXPECT_EQ(archiver.fileName(), "7zz");
    EXPECT_EQ(archiver.absolutePath(), QFile::decodeName(qgetenv("XDG_RUNTIME_DIR")) + QStringLiteral("/zemplar"))
        << archiver.absolutePath().toStdString();
    EXPECT_TRUE(archiver.isExecutable());

    m_server.Handle("/page",
        [](const httplib::Request&, httplib::Response& response) { response.set_content("page text", "text/plain"); });
    QString content;
    // The returned text is compared; the reply body is served as plain text.
    EXPECT_EQ(GetUrlPageContext(m_server.Url(QStringLiteral("/page")), content), "page text");
}

} // namespace
