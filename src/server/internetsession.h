#pragma once

#include <QString>
#include <functional>

// Opens the one session through which pages are fetched, with the agent text "VelkHelper" and the
// tick count as eight hexadecimal digits. A second call keeps the first session.
void OpenInternetSession();

// Fetches the page at url into content (which is replaced) and returns it. The status code is not
// examined: an error page is page text too. Empty when there is no session or nothing arrived.
// Each fetch is logged on the console log; a failed transfer is told to the page error reporter,
// and what arrived before the failure is returned.
QString GetUrlPageContext(QString url, QString& content);

// Receives the text of a failed page fetch (at most 255 characters). The window shows it in a
// message box; without a reporter it goes to standard error. An empty function restores that.
void SetPageErrorReporter(std::function<void(const QString& message)> reporter);
