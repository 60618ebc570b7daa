#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <array>
#include <curl/curl.h>
#include <memory>

// One HTTP GET through a libcurl easy handle, with what every transfer of the updater shares: only
// http and https, also for redirects, which are followed up to 10 times; certificates verified
// (libcurl's default, never turned off); the proxy from the standard environment variables; no
// signals, so that it runs on any thread; abandoned after TransferStallTimeout() without a byte.
class CurlTransfer {
public:
    CurlTransfer(const QString& url, const QByteArray& agent);
    Q_DISABLE_COPY_MOVE(CurlTransfer)

    // Null when libcurl could not set the transfer up.
    CURL* Handle() const { return m_handle.get(); }

    // The text of a failed transfer: libcurl's own detail when it gave one, else the code's text.
    QString ErrorText(CURLcode code) const;

private:
    struct Cleanup {
        void operator()(CURL* curl) const noexcept { curl_easy_cleanup(curl); }
    };

    // libcurl writes into the buffer until the handle is cleaned up, so it is declared first and
    // destroyed last.
    std::array<char, CURL_ERROR_SIZE> m_errorBuffer {};
    std::unique_ptr<CURL, Cleanup> m_handle;
};
