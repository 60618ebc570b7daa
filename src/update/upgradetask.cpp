#include "update/upgradetask.h"

#include "archive/extractarchive.h"
#include "card/sdcard.h"
#include "card/sdversion.h"
#include "platform/textcodec.h"
#include "server/download.h"
#include "server/serversettings.h"
#include "update/modelimage.h"
#include "update/updaterecord.h"
#include "update/versionnumber.h"

#include <QFileInfo>
#include <cstdio>

namespace {

uint32_t Fail(ZemplarView& view, const QString& caption)
{
    view.SetProgress(caption, 100);
    view.EnableCommands(true);
    return 1;
}

// Tests the whole package before the first byte goes to the card, so that a damaged package does
// not leave the card half old and half new.
bool CheckPackage(ZemplarView& view, const QString& strFile)
{
    view.SetText(ViewText::Status, QStringLiteral("Checking the package before unpacking......"));
    view.SetProgress(QStringLiteral("Checking package..."), 0);
    // The check reports a share only when it has changed.
    return CheckArchive(strFile, [&view](unsigned percent) {
        view.SetProgress(QStringLiteral("#"), static_cast<int>(percent));
    }) == 1;
}

// Downloads, checks and unpacks the package onto the card: 0 when it is there, 1 after a failure
// caption.
uint32_t InstallPackage(ZemplarView& view, const TaskClock& clock)
{
    const QString strFile = PackageFilePath();
    const uint32_t startTime = clock.TickCount();
    if (DownloadFile(view.Data().VersionInfo().GetOssPath(), strFile, &view) == 0)
        return Fail(view, QStringLiteral("Upgrade download failed！！！"));
    clock.Sleep(2000);
    // A card taken out leaves no root to unpack into; the extraction would create the folder anew
    // on the machine's own disk.
    const QString cardRoot = GetSdCardPath();
    if (!QFileInfo(cardRoot).isDir() || !CheckPackage(view, strFile) || ExtractArchive(strFile, cardRoot, &view) != 1)
        return Fail(view, QStringLiteral("Upgrade failed! ! !"));
    view.SetProgress(QStringLiteral("Update completed!"), 100);
    view.SetText(ViewText::Status, ElapsedText(clock.TickCount() - startTime));
    return 0;
}

} // namespace

uint32_t UpgradeThreadProc(ZemplarView& view, const TaskClock& clock)
{
    ZemplarData& data = view.Data();
    // The record and the switch use the values the upgrade started with, even when a command pressed
    // after the buttons come back at the end changes the window's data.
    const QString currentVersion = data.CurrentVersion();
    const QString updateTime = data.UpdateTime();
    const int model = data.Model();

    view.SetProgressPos(0);
    view.SetProgressText(QStringLiteral("Upgrading..."));
    clock.Sleep(2000);

    if (IsNewerVersion(data.LatestVersion(), currentVersion)) {
        if (const uint32_t failed = InstallPackage(view, clock))
            return failed;
    }

    view.SetText(ViewText::CurrentVersion, GetSdVersion());
    view.EnableCommands(true);
    view.SetProgressPos(100);
    const QString cardRoot = GetSdCardPath();
    WriteUpdateRecord(cardRoot, currentVersion, updateTime);
    SwitchModelImage(cardRoot, model);
    std::remove(ToFileName(cardRoot + QStringLiteral("sn.sim")).constData());
    view.SetProgressText(QStringLiteral("Update completed！"));
    return 0;
}

QString ElapsedText(uint32_t milliseconds)
{
    const uint32_t seconds = milliseconds / 1000;
    return QString::asprintf(
        "Time: %02d minutes %02d seconds", static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60));
}
