#include "server/download.h"

#include "platform/debugtrace.h"
#include "platform/messagewindow.h"
#include "platform/textcodec.h"
#include "server/curltransfer.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>

namespace {

constexpr uint64_t MaxPieceSize = 4096;

struct FileClose {
    void operator()(std::FILE* file) const noexcept { std::fclose(file); }
};

// The receiving end of one download: opens the file when the body begins, writes the body through
// buffered output and reports the share received.
class PackageReceiver {
public:
    PackageReceiver(CURL* curl, const QString& fileName, MessageWindow* window)
        : m_curl(curl)
        , m_fileName(fileName)
        , m_window(window)
    {
    }
    Q_DISABLE_COPY_MOVE(PackageReceiver)

    // libcurl's write callback; taking fewer bytes than offered ends the transfer.
    static size_t OnBody(char* data, size_t, size_t length, void* receiver)
    {
        return static_cast<PackageReceiver*>(receiver)->Take(data, length) ? length : 0;
    }

    // 1 when the transfer ended cleanly with the whole body in the file, else 0.
    int Finish(CURLcode result)
    {
        // An empty body never reaches the write callback; its file is created here.
        if (result == CURLE_OK && !m_begun && !Begin())
            return 0;
        if (!m_file)
            return 0;
        // A body cut short ends in a partial piece, which is reported like any other piece.
        if (m_total && *m_total > 0 && m_received > 0)
            Report(m_received * 100 / *m_total);
        const bool closed = std::fclose(m_file.release()) == 0;
        if (!closed)
            DebugTrace(QStringLiteral("DownloadFile: could not write %1").arg(m_fileName));
        const bool complete = !m_total || m_received >= *m_total;
        return result == CURLE_OK && closed && complete ? 1 : 0;
    }

private:
    // Runs once the reply's headers are in: checks the status and creates the file.
    bool Begin()
    {
        m_begun = true;
        long status = 0;
        if (curl_easy_getinfo(m_curl, CURLINFO_RESPONSE_CODE, &status) != CURLE_OK || status < 200 || status > 299) {
            DebugTrace(QStringLiteral("DownloadFile: status %1").arg(status));
            return false;
        }
        curl_off_t length = -1;
        if (curl_easy_getinfo(m_curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK && length >= 0) {
            m_total = static_cast<uint64_t>(length);
            m_pieceSize = std::min(MaxPieceSize, *m_total);
        }
        m_file.reset(std::fopen(ToFileName(m_fileName).constData(), "wb"));
        if (!m_file)
            DebugTrace(QStringLiteral("DownloadFile: could not create %1").arg(m_fileName));
        return m_file != nullptr;
    }

    bool Take(const char* data, size_t length)
    {
        if (!m_begun && !Begin())
            return false;
        if (!m_file || std::fwrite(data, 1, length, m_file.get()) != length)
            return false;
        const uint64_t before = m_received;
        m_received += length;
        ReportPieces(before);
        return true;
    }

    // Reports each piece that the bytes after `before` completed. Pieces end at the multiples of
    // the piece size and at the total, wherever the network happened to split the body.
    void ReportPieces(uint64_t before)
    {
        if (!m_total || *m_total == 0)
            return;
        for (uint64_t end = (before / m_pieceSize + 1) * m_pieceSize;; end += m_pieceSize) {
            const uint64_t pieceEnd = std::min(end, *m_total);
            if (pieceEnd > m_received)
                return;
            Report(pieceEnd * 100 / *m_total);
            if (pieceEnd == *m_total)
                return;
        }
    }

    // Only a changed share goes to the window: each message is a blocking round trip to its thread.
    void Report(uint64_t percent)
    {
        if (!m_window || m_lastPercent == percent)
            return;
        m_lastPercent = percent;
        m_window->SendMessage(WM_DOWNLOAD_PROGRESS, static_cast<uintptr_t>(percent), 0);
    }

    CURL* m_curl;
    QString m_fileName;
    MessageWindow* m_window;
    std::unique_ptr<std::FILE, FileClose> m_file;
    bool m_begun = false;
    std::optional<uint64_t> m_total;
    uint64_t m_pieceSize = MaxPieceSize;
    uint64_t m_received = 0;
    std::optional<uint64_t> m_lastPercent;
};

constexpr long ReceiveBufferBytes = 100 * 1024;

} // namespace

int DownloadFile(const QString& url, const QString& strFile, MessageWindow* window)
{
    const CurlTransfer transfer(url, QByteArrayLiteral("Zemplar"));
    CURL* curl = transfer.Handle();
    if (!curl) {
        DebugTrace(QStringLiteral("Sorry, connection timeout, unable to open the site!"));
        return 0;
    }
    PackageReceiver receiver(curl, strFile, window);
    // A larger receive buffer than libcurl's 16 KiB default keeps a large package as fast as the
    // curl tool; progress is counted from the bytes received, so the messages stay the same.
    if (curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, PackageReceiver::OnBody) != CURLE_OK
        || curl_easy_setopt(curl, CURLOPT_WRITEDATA, &receiver) != CURLE_OK
        || curl_easy_setopt(curl, CURLOPT_BUFFERSIZE, ReceiveBufferBytes) != CURLE_OK)
        return 0;
    const CURLcode result = curl_easy_perform(curl);
    if (result != CURLE_OK) {
        long status = 0;
        if (curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status) == CURLE_OK && status == 0)
            DebugTrace(QStringLiteral("Sorry, connection timeout, unable to open the site!"));
        DebugTrace(QStringLiteral("DownloadFile: %1").arg(transfer.ErrorText(result)));
    }
    return receiver.Finish(result);
}
