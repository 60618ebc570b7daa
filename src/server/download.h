#pragma once

#include <QString>

class MessageWindow;

// Downloads url into the file strFile, with a transfer of its own (agent text "Zemplar"). The
// file is created, or truncated, only once the server has answered with a 2xx status, so a failure
// before that leaves an existing file as it was. While the body arrives, window (when given) is sent
// WM_DOWNLOAD_PROGRESS with the share received in per cent after each 4096-byte piece, whenever that
// share has changed; a reply without a content length is read to its end without percentages.
// 1 when the whole body arrived and was written, 0 otherwise (a partial file stays).
int DownloadFile(const QString& url, const QString& strFile, MessageWindow* window);
