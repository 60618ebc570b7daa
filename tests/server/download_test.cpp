/*
 * Tests DownloadFile against loopback servers. Each test serves a body, a status or a broken raw
 * reply, then calls DownloadFile with a target in a temporary folder and a RecordingWindow. It
 * checks the return value (1 on success, 0 on failure), the file left behind and the progress
 * percentages the window received. The Download fixture shortens the transfer stall timeout to one
 * second in SetUp and restores sixty seconds in TearDown, so cases that hold a connection open end
 * quickly. Parameterised suites cover stated lengths and failures on the wire; single tests cover
 * large, unstated-length, redirected, refused and unreachable downloads.
 */
#include "server/download.h"

#include "platform/messagewindow.h"
#include "selfsignedhttps.h"
#include "server/serversettings.h"
#include "support/loopbackhttp.h"
#include "support/testfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <mutex>
#include <numeric>
#include <optional>

namespace {

using httplib::DataSink;
using httplib::Request;
using httplib::Response;

// Keeps every message it is sent.
class RecordingWindow : public MessageWindow {
public:
    // Checks that each message is a progress report with an empty lParam and records wParam as the
    // percentage; the lock serialises this with Percentages, which the test thread calls.
    intptr_t SendMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) override
    {
        const std::lock_guard lock(m_mutex);
        EXPECT_EQ(message, WM_DOWNLOAD_PROGRESS);
        EXPECT_EQ(lParam, 0);
        m_percentages.push_back(wParam);
        return 0;
    }

    // Returns a copy taken under the lock, so the caller's list cannot change while it is
    // compared.
    std::vector<uintptr_t> Percentages() const
    {
        const std::lock_guard lock(m_mutex);
        return m_percentages;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<uintptr_t> m_percentages;
};

// Byte i is i × 7 mod 251; for example, byte 36 is 252 mod 251 = 1. A piece that is dropped,
// repeated or misplaced therefore changes the file. The 251-byte period does not line up with
// power-of-two piece sizes.
std::string Body(size_t length)
{
    std::string body(length, '\0');
    for (size_t i = 0; i < length; ++i)
        body[i] = static_cast<char>(i * 7 % 251);
    return body;
}

class Download : public testing::Test {
protected:
    void SetUp() override
    {
        ClearProxyEnvironment();
        // One second keeps stalled cases short; TearDown puts back sixty seconds so later tests do
        // not inherit the short limit.
        SetTransferStallTimeout(std::chrono::seconds(1));
        ASSERT_TRUE(m_folder.isValid());
    }

    void TearDown() override { SetTransferStallTimeout(std::chrono::seconds(60)); }

    // Serves body at /ruk.7z with its length stated, handed to the connection in pieces of the
    // given size.
    void Serve(const std::string& body, size_t pieceSize)
    {
        m_server.Handle("/ruk.7z", [body, pieceSize](const Request&, Response& response) {
            // cpp-httplib states no length for an empty provided body.
            if (body.empty()) {
                response.set_content(body, "application/octet-stream");
                return;
            }
            // With a stated length the provider is called until body.size() bytes are written.
            // Each call writes at most pieceSize bytes from offset, so a 10000-byte body with
            // 100-byte pieces takes 100 calls.
            response.set_content_provider(body.size(), "application/octet-stream",
                [body, pieceSize](size_t offset, size_t length, DataSink& sink) {
                    return sink.write(body.data() + offset, std::min(length, pieceSize));
                });
        });
    }

    QTemporaryDir m_folder;
    // The target lies inside m_folder, so it goes away with the temporary folder after each test.
    const QString m_file = QDir(m_folder.path()).filePath(QStringLiteral("ruk.7z"));
    LoopbackHttpServer m_server;
    RecordingWindow m_window;
};

// One case: the body length, the largest piece the server writes per call, and the percentages the
// window must receive, in order.
struct Progress {
    size_t length;
    size_t serverPiece;
    std::vector<uintptr_t> expected;
};

class DownloadProgress : public Download, public testing::WithParamInterface<Progress> { };

TEST_P(DownloadProgress, ReportsEachPieceOnceAndWritesTheBody)
{
    const std::string body = Body(GetParam().length);
    Serve(body, GetParam().serverPiece);
    EXPECT_EQ(DownloadFile(m_server.Url("/ruk.7z"), m_file, &m_window), 1);
    EXPECT_EQ(m_window.Percentages(), GetParam().expected);
    EXPECT_EQ(ReadTestFile(m_file), QByteArray::fromStdString(body));
}

// The expected lists match whole-percent floors taken at each 4096 bytes received, whatever the
// server's piece size. For 10000 bytes: 4096 × 100 / 10000 = 40, then 8192 × 100 / 10000 = 81,
// then 100. For 8192 bytes, 4096 gives 50. A 1000-byte body gives only 100, and an empty body
// sends no message.
INSTANTIATE_TEST_SUITE_P(StatedLengths, DownloadProgress,
    testing::Values(Progress { 10000, 4096, { 40, 81, 100 } }, Progress { 10000, 10000, { 40, 81, 100 } },
        Progress { 10000, 100, { 40, 81, 100 } }, Progress { 1000, 1000, { 100 } }, Progress { 1, 1, { 100 } },
        Progress { 8192, 8192, { 50, 100 } }, Progress { 0, 1, {} }));

TEST_F(Download, LargeBodyRisesSteadilyToAHundred)
{
    // Past 2^32 / 100 bytes, where received x 100 no longer fits in 32 bits.
    constexpr size_t length = 45'000'017;
    // Every piece restarts the Body pattern, so only the file size is checked here, not its bytes.
    m_server.Handle("/ruk.7z", [](const Request&, Response& response) {
        response.set_content_provider(length, "application/octet-stream", [](size_t offset, size_t, DataSink& sink) {
            const std::string piece = Body(std::min<size_t>(65536, length - offset));
            return sink.write(piece.data(), piece.size());
        });
    });
    EXPECT_EQ(DownloadFile(m_server.Url("/ruk.7z"), m_file, &m_window), 1);
    // Exactly 0 to 100, each once and in order, so a repeated percentage is never sent again. A
    // product that wrapped at 32 bits would make the values fall back after about 42,949,673
    // bytes.
    std::vector<uintptr_t> expected(101);
    std::iota(expected.begin(), expected.end(), 0);
    EXPECT_EQ(m_window.Percentages(), expected);
    EXPECT_EQ(QFileInfo(m_file).size(), static_cast<qint64>(length));
}

TEST_F(Download, BodyWithoutStatedLengthIsReadToItsEnd)
{
    const std::string body = Body(20000);
    m_server.Handle("/ruk.7z", [body](const Request&, Response& response) {
        // No length is stated, so the body goes out in chunks of at most 3000 bytes: six of 3000
        // and one of 2000. sink.done ends the stream once offset reaches the end.
        response.set_chunked_content_provider("application/octet-stream", [body](size_t offset, DataSink& sink) {
            if (offset < body.size())
                return sink.write(body.data() + offset, std::min<size_t>(3000, body.size() - offset));
            sink.done();
            return true;
        });
    });
    EXPECT_EQ(DownloadFile(m_server.Url("/ruk.7z"), m_file, &m_window), 1);
    // Without a stated length no percentage can be worked out, so none is sent.
    EXPECT_TRUE(m_window.Percentages().empty());
    EXPECT_EQ(ReadTestFile(m_file), QByteArray::fromStdString(body));
}

TEST_F(Download, SendsItsOwnAgentAndFollowsRedirects)
{
    std::string agent;
    std::mutex agentMutex;
    m_server.Handle("/moved", [](const Request&, Response& response) { response.set_redirect("/ruk.7z"); });
    // The handler runs on the server's thread, so the agent is stored and later read under
    // agentMutex.
    m_server.Handle("/ruk.7z", [&](const Request& request, Response& response) {
        const std::lock_guard lock(agentMutex);
        agent = request.get_header_value("User-Agent");
        response.set_content("package", "application/octet-stream");
    });
    // /moved answers with a redirect; the file holding the final body shows the redirect was
    // followed.
    EXPECT_EQ(DownloadFile(m_server.Url("/moved"), m_file, &m_window), 1);
    EXPECT_EQ(ReadTestFile(m_file), "package");
    const std::lock_guard lock(agentMutex);
    EXPECT_EQ(agent, "Zemplar");
}

TEST_F(Download, RefusedStatusLeavesAnExistingFileUntouched)
{
    // Each status is tried twice. With no file, none may be created. With an earlier file, its
    // bytes must stay, so an error page never replaces or truncates the earlier package.
    for (const int status : { 404, 500, 403 }) {
        SCOPED_TRACE(status);
        m_server.Handle("/ruk.7z", [status](const Request&, Response& response) {
            response.status = status;
            response.set_content("<html><body>No such package</body></html>", "text/html");
        });
        // Removes the file written for the previous status, so the first check starts without one.
        QFile::remove(m_file);
        EXPECT_EQ(DownloadFile(m_server.Url("/ruk.7z"), m_file, &m_window), 0);
        EXPECT_FALSE(QFile::exists(m_file));

        ASSERT_TRUE(WriteTestFile(m_file, "earlier package"));
        EXPECT_EQ(DownloadFile(m_server.Url("/ruk.7z"), m_file, &m_window), 0);
        EXPECT_EQ(ReadTestFile(m_file), "earlier package");
    }
    EXPECT_TRUE(m_window.Percentages().empty());
}

TEST_F(Download, FileThatCannotBeCreatedFails)
{
    Serve(Body(5000), 5000);
    // The missing folder is not created, so the file cannot be opened; no progress is sent and no
    // file appears.
    const QString inMissingFolder = QDir(m_folder.path()).filePath(QStringLiteral("missing/ruk.7z"));
    EXPECT_EQ(DownloadFile(m_server.Url("/ruk.7z"), inMissingFolder, &m_window), 0);
    EXPECT_FALSE(QFile::exists(inMissingFolder));
    EXPECT_TRUE(m_window.Percentages().empty());
}

TEST_F(Download, AddressesThatCannotBeReachedCreateNoFile)
{
    // Four ways to fail before any body arrives: a port that refuses connections, a host under
    // .invalid that does not resolve, a file address, and an HTTPS server whose certificate no
    // trusted authority signed.
    const ClosedLoopbackPort refusing;
    const SelfSignedHttpsServer untrusted;
    ASSERT_TRUE(untrusted.IsValid());
    const QStringList addresses {
        refusing.Url(QStringLiteral("/ruk.7z")),
        QStringLiteral("http://packages.invalid/ruk.7z"),
        QStringLiteral("file:///etc/hostname"),
        untrusted.Url(),
    };
    for (const QString& address : addresses) {
        SCOPED_TRACE(address.toStdString());
        EXPECT_EQ(DownloadFile(address, m_file, &m_window), 0);
        // No case creates the file, so this check holds across iterations without removing
        // anything.
        EXPECT_FALSE(QFile::exists(m_file));
    }
}

// Replies that go wrong on the wire.
struct Broken {
    const char* name;
    std::string reply;
    // How the raw server ends after sending reply: it closes, resets or holds the connection open.
    RawLoopbackServer::Ending ending;
    std::optional<QByteArray> file; // what the file holds afterwards; none when it is not created
    std::vector<uintptr_t> progress; // the percentages the window is sent
};

// Lets gtest print a case by its name instead of its bytes.
void PrintTo(const Broken& broken, std::ostream* out)
{
    *out << broken.name;
}

class BrokenDownload : public Download, public testing::WithParamInterface<Broken> { };

TEST_P(BrokenDownload, Fails)
{
    // The raw server sends reply verbatim, then ends the connection as the case says.
    const RawLoopbackServer server(GetParam().reply, GetParam().ending);
    EXPECT_EQ(DownloadFile(server.Url("/ruk.7z"), m_file, &m_window), 0);
    if (GetParam().file)
        EXPECT_EQ(ReadTestFile(m_file), *GetParam().file);
    else
        EXPECT_FALSE(QFile::exists(m_file));
    EXPECT_EQ(m_window.Percentages(), GetParam().progress);
}

// 5000 bytes, half of the stated 10000, so a cut here reports 4096 × 100 / 10000 = 40 and then
// 5000 × 100 / 10000 = 50.
const std::string Half(5000, 'h');

// Cases cut inside a body keep what arrived in the file yet still return 0; cases that fail before
// any body leave no file. The chunked case declares a chunk of hex 10, that is 16 bytes, but sends
// only "wor". So "hellowor" remains, and no percentage is sent because no length was stated.
INSTANTIATE_TEST_SUITE_P(OnTheWire, BrokenDownload,
    testing::Values(Broken { "cutHalfway", "HTTP/1.1 200 OK\r\nContent-Length: 10000\r\n\r\n" + Half,
                        RawLoopbackServer::Ending::Close, QByteArray::fromStdString(Half), { 40, 50 } },
        Broken { "connectionReset", "HTTP/1.1 200 OK\r\nContent-Length: 10000\r\n\r\n" + Half,
            RawLoopbackServer::Ending::Reset, QByteArray::fromStdString(Half), { 40, 50 } },
        // A single byte before the silence: libcurl averages the speed over a few seconds, and a
        // larger start would keep the average up for longer than the test should take.
        Broken { "stalledMidBody", "HTTP/1.1 200 OK\r\nContent-Length: 10000\r\n\r\nh", RawLoopbackServer::Ending::Hold,
            QByteArray("h"), { 0 } },
        Broken { "chunkedCutShort", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n10\r\nwor",
            RawLoopbackServer::Ending::Close, QByteArray("hellowor"), {} },
        Broken { "acceptedThenSilent", "", RawLoopbackServer::Ending::Hold, std::nullopt, {} },
        Broken { "redirectToFile", "HTTP/1.1 302 Found\r\nLocation: file:///etc/hostname\r\nContent-Length: 0\r\n\r\n",
            RawLoopbackServer::Ending::Hold, std::nullopt, {} }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Download, BodyEndedByClosingTheConnectionIsComplete)
{
    // With no length and Connection: close, closing the connection is the normal end of the body,
    // so this counts as success with no progress.
    const RawLoopbackServer server(
        "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\npackage", RawLoopbackServer::Ending::Close);
    EXPECT_EQ(DownloadFile(server.Url("/ruk.7z"), m_file, &m_window), 1);
    EXPECT_EQ(ReadTestFile(m_file), "package");
    EXPECT_TRUE(m_window.Percentages().empty());
}

} // namespace
