#pragma once

#include "recorderview.h"
#include "support/loopbackhttp.h"
#include "update/taskclock.h"

#include <QByteArray>
#include <QMap>
#include <QTemporaryDir>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

// A pause and a clock that do not wait: each pause is recorded and moves the clock on, then runs
// the test's hook with the pause's number (1 for the first).
class FakeClock {
public:
    // Just below the 32-bit wrap, so that an elapsed time across it must be taken modulo 2^32.
    uint32_t tick = 0xFFFFFFFFu - 2999u;
    std::vector<uint32_t> sleeps;
    std::function<void(size_t pause)> onSleep;

    TaskClock Clock()
    {
        return { [this](uint32_t milliseconds) {
                    sleeps.push_back(milliseconds);
                    tick += milliseconds;
                    if (onSleep)
                        onSleep(sleeps.size());
                },
            [this] { return tick; } };
    }
};

// The world of an update: private runtime and cache folders, a loopback update server answering the
// version query and serving the package, a card folder, and the recorder as the window.
class UpdateFixture : public ::testing::Test {
public:
    static void SetUpTestSuite();
    static void TearDownTestSuite();

    // A package made by 7zz from the files given as path -> content; extra 7zz options first.
    static QByteArray MakePackage(const QMap<QString, QByteArray>& files, const QStringList& options = {});
    // The package a newer version brings.
    static QByteArray NewerPackage();

protected:
    static constexpr char kLatestVersion[] = "V2.0";
    static constexpr char kReleaseDate[] = "2024-05-01";
    static constexpr char kReleaseNotes[] = "Faster sensor learning；更快";

    void SetUp() override;
    void TearDown() override;

    // The version reply: latest version, package address and release date, with the fixture's notes.
    void ServeVersion(
        const QString& latest, const QString& ossPath, const QString& releaseDate = QString::fromLatin1(kReleaseDate));
    // The bytes served as the package at PackageUrl().
    void ServePackage(const QByteArray& package);
    QString PackageUrl() const { return m_server.Url(QStringLiteral("/ruk.7z")); }
    int PackageRequests() const { return m_packageRequests; }

    QString CardRoot() const { return m_card->path() + u'/'; }
    // A card file (path relative to the root); folders on the way are created.
    void WriteCardFile(const QString& path, const QByteArray& content) const;
    QByteArray ReadCardFile(const QString& path) const;
    bool CardHas(const QString& path) const;
    // Every file and folder below the card root: path -> content ("<folder>" for a folder).
    QMap<QString, QByteArray> CardContents() const;

    // The card as found by detection, and the window's fields as a refresh leaves them.
    void DetectAndRefresh();

    std::unique_ptr<QTemporaryDir> m_workspace;
    std::unique_ptr<QTemporaryDir> m_card;
    LoopbackHttpServer m_server;
    std::atomic<int> m_packageRequests = 0;
    RecorderView m_view;
    FakeClock m_clock;
    QStringList m_pageErrors;
};
