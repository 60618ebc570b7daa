/*
 * Keeps one process-wide session holding the agent text, and fetches pages over HTTP with it.
 * OpenInternetSession must run before GetUrlPageContext, which otherwise returns empty. Each fetch
 * copies the session under its mutex and builds its own CurlTransfer. Transfer errors go to a
 * replaceable reporter, which a separate mutex guards, or else to standard error.
 */
#include "server/internetsession.h"

#include "platform/consolelog.h"
#include "platform/textcodec.h"
#include "platform/tickcount.h"
#include "server/curltransfer.h"
#include "server/utf8text.h"

#include <cstdio>
#include <memory>
#include <mutex>
#include <optional>

namespace {

// The settings every page fetch uses, fixed when the session is opened.
struct InternetSession {
    QByteArray agent;
};

// Allows 90 s to connect, on top of the stall timeout that CurlTransfer sets.
constexpr long ConnectTimeoutMilliseconds = 90000;
constexpr qsizetype MaxErrorTextLength = 255;

std::mutex g_sessionMutex;
std::unique_ptr<const InternetSession> g_pInternetSession;

std::mutex g_reporterMutex;
std::function<void(const QString&)> g_pageErrorReporter;

// A copy, so that a fetch still running when the program ends owns what it uses.
std::optional<InternetSession> CopyOfSession()
{
    const std::lock_guard lock(g_sessionMutex);
    if (!g_pInternetSession)
        return std::nullopt;
    return *g_pInternetSession;
}

void ReportPageError(const QString& message)
{
    // The reporter is copied under the lock and called outside it, so a reporter that itself calls
    // SetPageErrorReporter does not deadlock.
    std::function<void(const QString&)> reporter;
    {
        const std::lock_guard lock(g_reporterMutex);
        reporter = g_pageErrorReporter;
    }
    if (reporter) {
        reporter(message);
        return;
    }
    std::fprintf(stderr, "%s\n", ToConsoleText(message).constData());
}

size_t AppendToBody(char* data, size_t, size_t length, void* body)
{
    // Returning the full length tells libcurl that the whole chunk was taken, so the transfer
    // continues.
    static_cast<QByteArray*>(body)->append(data, static_cast<qsizetype>(length));
    return length;
}

} // namespace

void OpenInternetSession()
{
    const std::lock_guard lock(g_sessionMutex);
    if (g_pInternetSession)
        return;
    // %08X pads the tick count to eight uppercase hexadecimal digits; for example, a count of 255
    // gives VelkHelper000000FF.
    const QString agent = QString::asprintf("VelkHelper%08X", GetTickCount());
    g_pInternetSession = std::make_unique<const InternetSession>(InternetSession { agent.toLatin1() });
}

QString GetUrlPageContext(QString url, QString& content)
{
    content.clear();
    const std::optional<InternetSession> session = CopyOfSession();
    if (!session)
        return content;
    ConsoleLog("GetUrlPageContext:%s\r\n", qUtf8Printable(url));

    const CurlTransfer transfer(url, session->agent);
    CURL* curl = transfer.Handle();
    if (!curl)
        return content;
    QByteArray body;
    if (curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, ConnectTimeoutMilliseconds) != CURLE_OK
        || curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, AppendToBody) != CURLE_OK
        || curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body) != CURLE_OK)
        return content;
    const CURLcode result = curl_easy_perform(curl);
    // Decoding the whole body at once never splits a character.
    content = DecodeUtf8(body);
    if (result != CURLE_OK)
        ReportPageError(transfer.ErrorText(result).left(MaxErrorTextLength));
    return content;
}

void SetPageErrorReporter(std::function<void(const QString& message)> reporter)
{
    const std::lock_guard lock(g_reporterMutex);
    g_pageErrorReporter = std::move(reporter);
}
