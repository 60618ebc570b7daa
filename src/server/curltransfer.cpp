/*
 * Sets up a libcurl easy handle for one GET and turns a failed transfer's code into text. When any
 * setup step fails the handle is null, and callers check for that through Handle() before using
 * it.
 */
#include "server/curltransfer.h"

#include "server/serversettings.h"

namespace {

constexpr long MaxRedirects = 10;
// Less than one byte per second for the whole stall time counts as a stall.
constexpr long StallBytesPerSecond = 1;

} // namespace

CurlTransfer::CurlTransfer(const QString& url, const QByteArray& agent)
    : m_handle(curl_easy_init())
{
    CURL* curl = m_handle.get();
    if (!curl)
        return;
    // libcurl copies the strings it is given.
    const QByteArray address = url.toUtf8();
    // The stall time is read when the transfer is built, so a changed timeout applies only to
    // transfers created after the change.
    const long stallSeconds = static_cast<long>(TransferStallTimeout().count());
    // The && chain stops at the first option libcurl refuses, and reset() below then discards the
    // half-configured handle.
    const bool ready = curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, m_errorBuffer.data()) == CURLE_OK
        && curl_easy_setopt(curl, CURLOPT_URL, address.constData()) == CURLE_OK
        && curl_easy_setopt(curl, CURLOPT_USERAGENT, agent.constData()) == CURLE_OK
        && curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK
        && curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https") == CURLE_OK
        && curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L) == CURLE_OK
        && curl_easy_setopt(curl, CURLOPT_MAXREDIRS, MaxRedirects) == CURLE_OK
        && curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L) == CURLE_OK
        && curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, StallBytesPerSecond) == CURLE_OK
        && curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, stallSeconds) == CURLE_OK;
    if (!ready)
        m_handle.reset();
}

QString CurlTransfer::ErrorText(CURLcode code) const
{
    // A non-empty buffer holds libcurl's detail for the last failure; otherwise the generic text
    // for the code is used.
    if (m_errorBuffer[0] != '\0')
        return QString::fromUtf8(m_errorBuffer.data()).trimmed();
    return QString::fromUtf8(curl_easy_strerror(code));
}
