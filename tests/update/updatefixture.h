#pragma once

#include "recorderview.h"
#include "support/fakeclock.h"
#include "support/testfiles.h"
#include "support/updateworld.h"

#include <QByteArray>
#include <QMap>
#include <QTemporaryDir>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>

// The world of an update: private runtime and cache folders, a loopback update server answering the
// version query and serving the package, a card folder, and the recorder as the window.
class UpdateFixture : public ::testing::Test {
public:
    static void SetUpTestSuite();
    static void TearDownTestSuite();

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
    QString PackageUrl() const { return ::PackageUrl(m_server); }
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
