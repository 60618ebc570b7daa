/*
 * Getters and setters for ZemplarData. Each one holds the single mutex for the whole access, so a
 * worker task and the window thread never see a half-written field. Getters return copies, so a
 * value stays usable after the lock is released; RefreshVersionInfo relies on this when it queries
 * the server through a copy of VersionInfo.
 */
#include "update/zemplardata.h"

CVersionInfo ZemplarData::VersionInfo() const
{
    std::lock_guard lock(m_mutex);
    return m_versionInfo;
}

void ZemplarData::SetVersionInfo(const CVersionInfo& versionInfo)
{
    std::lock_guard lock(m_mutex);
    m_versionInfo = versionInfo;
}

QString ZemplarData::LatestVersion() const
{
    std::lock_guard lock(m_mutex);
    return m_strLatestVersion;
}

void ZemplarData::SetLatestVersion(const QString& version)
{
    std::lock_guard lock(m_mutex);
    m_strLatestVersion = version;
}

QString ZemplarData::CurrentVersion() const
{
    std::lock_guard lock(m_mutex);
    return m_strCurrentVersion;
}

void ZemplarData::SetCurrentVersion(const QString& version)
{
    std::lock_guard lock(m_mutex);
    m_strCurrentVersion = version;
}

QString ZemplarData::UpdateTime() const
{
    std::lock_guard lock(m_mutex);
    return m_strUpdateTime;
}

void ZemplarData::SetUpdateTime(const QString& date)
{
    std::lock_guard lock(m_mutex);
    m_strUpdateTime = date;
}

int ZemplarData::Model() const
{
    std::lock_guard lock(m_mutex);
    return m_nModel;
}

void ZemplarData::SetModel(int model)
{
    std::lock_guard lock(m_mutex);
    m_nModel = model;
}
