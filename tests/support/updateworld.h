#pragma once

#include "support/loopbackhttp.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <memory>

// What an update meets outside the program in the tests: folders of the user and a loopback update
// server.

// Points XDG_RUNTIME_DIR and XDG_CACHE_HOME at private folders, so that the payloads and the
// downloaded package stay out of the user's own, and clears the proxy variables, so that transfers
// reach the loopback servers. The folders live as long as the returned object; null when they
// cannot be made.
std::unique_ptr<QTemporaryDir> UsePrivateUserFolders();

// What the version query answers: a successful reply with these members.
struct VersionReplyFields {
    QString version;
    QString verDate;
    QString verDesc;
    QString ossPath;
};

// Makes server answer the version query with the reply.
void ServeVersionReply(LoopbackHttpServer& server, const VersionReplyFields& reply);

// The address at which ServePackage serves the package.
QString PackageUrl(const LoopbackHttpServer& server);

// Makes server serve package at PackageUrl(); onRequest (may be empty) runs for every request.
void ServePackage(LoopbackHttpServer& server, const QByteArray& package, std::function<void()> onRequest = {});
