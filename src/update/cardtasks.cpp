/*
 * Shows card detection on a ZemplarView. DetectCard fills the path box and the model list once,
 * and WaitCardThreadProc polls until a card shows up.
 */
#include "update/cardtasks.h"

#include "card/sdcard.h"
#include "card/sdversion.h"

bool DetectCard(ZemplarView& view)
{
    QString strPath;
    const bool found = FindSdCard(strPath);
    if (found) {
        view.SetText(ViewText::CardPath, strPath);
    } else {
        view.SetText(ViewText::CardPath, QStringLiteral("Please insert SD card!"));
        view.EnableCommands(false);
    }

    // GetSdModel is asked even when no card was found; when it gives no model, the list is opened
    // for a choice.
    int mode = 100;
    if (GetSdModel(strPath, mode))
        view.LockModelList(mode);
    else
        view.OpenModelList(QStringLiteral("Please select a model!"));
    return found;
}

uint32_t WaitCardThreadProc(ZemplarView& view, const TaskClock& clock)
{
    QString strPath;
    for (;;) {
        view.SetText(ViewText::CardPath, QStringLiteral("Please insert SD card"));
        if (FindSdCard(strPath))
            break;
        clock.Sleep(300);
    }
    view.SetText(ViewText::CardPath, strPath);
    view.EnableCommands(true);
    // The card's version is stored in the data before it is shown, so later tasks read it from
    // there.
    view.Data().SetCurrentVersion(GetSdVersion());
    view.SetText(ViewText::CurrentVersion, view.Data().CurrentVersion());
    return 0;
}
