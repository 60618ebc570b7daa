#pragma once

#include "server/versioninfo.h"

#include <QString>
#include <mutex>

// The main window's data that the tasks read and write: the server's last reply, the latest and the
// card's version, the release date and the model chosen for an upgrade. The window owns it; every
// access takes the lock, because the end of an upgrade may overlap the next command.
class ZemplarData {
public:
    CVersionInfo VersionInfo() const;
    void SetVersionInfo(const CVersionInfo& versionInfo);

    QString LatestVersion() const;
    void SetLatestVersion(const QString& version);

    QString CurrentVersion() const;
    void SetCurrentVersion(const QString& version);

    QString UpdateTime() const;
    void SetUpdateTime(const QString& date);

    // 0 "RUK", 1 "Tivra", -1 nothing selected.
    int Model() const;
    void SetModel(int model);

private:
    mutable std::mutex m_mutex;
    CVersionInfo m_versionInfo;
    QString m_strLatestVersion;
    QString m_strCurrentVersion;
    QString m_strUpdateTime;
    int m_nModel = -1;
};
