#pragma once

#include <QString>
#include <chrono>

// The update server's base URL (scheme, host and port), in this order: the URL given to
// SetUpdateServerUrl (the --server option), the environment variable ZEMPLAR_SERVER, the built-in
// default chosen when the program was built.
QString UpdateServerUrl();

// An empty URL returns to the environment and the built-in default.
void SetUpdateServerUrl(const QString& url);

// The downloaded package "ruk.7z" in the per-user cache folder, which is created when missing.
QString PackageFilePath();

// How long a transfer may go without receiving a byte before it is abandoned: 60 s. Tests shorten
// it so that a silent server costs them a second, not a minute.
std::chrono::seconds TransferStallTimeout();
void SetTransferStallTimeout(std::chrono::seconds timeout);
