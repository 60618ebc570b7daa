/*
 * Builds the version query URL from the configured server, fetches the reply text and merges the
 * parsed reply into the record, overwriting only the members that the reply supplied.
 */
#include "server/versioninfo.h"

#include "server/internetsession.h"
#include "server/serversettings.h"
#include "server/versionreply.h"

namespace {

constexpr char RequestPath[] = "/downfile/getRUKVer?langid=2";

void ReplaceWhenSupplied(QString& member, const std::optional<QString>& supplied)
{
    if (supplied)
        member = *supplied;
}

} // namespace

int CVersionInfo::QueryLatestVersion()
{
    QString base = UpdateServerUrl();
    while (base.endsWith(u'/'))
        base.chop(1);
    QString strInfo;
    GetUrlPageContext(base + QLatin1String(RequestPath), strInfo);
    if (strInfo.isEmpty()) {
        m_strVersion = QStringLiteral("Connection server failed!");
        return 0;
    }
    Apply(ParseVersionReply(strInfo));
    return 1;
}

void CVersionInfo::Apply(const VersionReply& reply)
{
    ReplaceWhenSupplied(m_strVersion, reply.version);
    ReplaceWhenSupplied(m_strVerDate, reply.verDate);
    ReplaceWhenSupplied(m_strVerDesc, reply.verDesc);
    ReplaceWhenSupplied(m_strOssPath, reply.ossPath);
}
