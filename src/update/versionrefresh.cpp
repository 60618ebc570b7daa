#include "update/versionrefresh.h"

#include "card/sdversion.h"

void RefreshVersionInfo(ZemplarView& view)
{
    ZemplarData& data = view.Data();
    // Query into a copy so that the lock is not held over the network; members that the reply does
    // not supply keep the previous reply's values.
    CVersionInfo versionInfo = data.VersionInfo();
    versionInfo.QueryLatestVersion();
    data.SetVersionInfo(versionInfo);
    data.SetLatestVersion(versionInfo.GetVer());
    data.SetUpdateTime(versionInfo.GetVerDate());
    data.SetCurrentVersion(GetSdVersion());

    view.SetText(ViewText::LatestVersion, data.LatestVersion());
    view.SetText(ViewText::CurrentVersion, data.CurrentVersion());
    view.SetText(ViewText::ReleaseDate, data.UpdateTime());
    view.SetReleaseNotes(versionInfo.GetVerDesc());
}

void BeginRefresh(ZemplarView& view)
{
    ZemplarData& data = view.Data();
    view.EnableCommands(false);
    data.SetLatestVersion(QStringLiteral("Update..."));
    data.SetUpdateTime(QString());
    view.SetReleaseNotes(QString());
    view.SetText(ViewText::LatestVersion, data.LatestVersion());
    view.SetText(ViewText::CurrentVersion, data.CurrentVersion());
    view.SetText(ViewText::ReleaseDate, data.UpdateTime());
}

uint32_t RefreshThreadProc(ZemplarView& view, const TaskClock& clock)
{
    clock.Sleep(2000);
    RefreshVersionInfo(view);
    view.EnableCommands(true);
    return 0;
}
