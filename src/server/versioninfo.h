#pragma once

#include <QString>

struct VersionReply;

// The update server's answer about the latest version. A query replaces only what its reply
// supplies; the record is never cleared. Not locked: the commands never let a query overlap a reader.
class CVersionInfo {
public:
    // Asks the update server. 0 when no reply text arrived (the version then reads
    // "Connection server failed!"), 1 when some did, whatever it held.
    int QueryLatestVersion();

    QString GetVer() const { return m_strVersion; }
    QString GetOssPath() const { return m_strOssPath; }
    QString GetVerDate() const { return m_strVerDate; }
    QString GetVerDesc() const { return m_strVerDesc; }

private:
    // Stores the members the reply supplied.
    void Apply(const VersionReply& reply);

    QString m_strVersion;
    QString m_strOssPath;
    QString m_strVerDate;
    QString m_strVerDesc;
};
