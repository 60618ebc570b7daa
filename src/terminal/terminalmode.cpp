#include "terminal/terminalmode.h"

#include "server/internetsession.h"
#include "terminal/terminalview.h"
#include "update/cardtasks.h"
#include "update/environment.h"
#include "update/upgradetask.h"
#include "update/versionrefresh.h"

#include <unistd.h>

namespace {

// The page fetch reports its errors on the terminal for as long as the terminal mode runs.
class PageErrorsTo {
public:
    explicit PageErrorsTo(TerminalView& view)
    {
        SetPageErrorReporter([&view](const QString& message) { view.PrintError(message); });
    }
    ~PageErrorsTo() { SetPageErrorReporter({}); }
    PageErrorsTo(const PageErrorsTo&) = delete;
    PageErrorsTo& operator=(const PageErrorsTo&) = delete;
};

// The model of the upgrade: the card's when it names one (its list is locked, as in the window),
// else the one given with --model.
int ChooseModel(TerminalView& view, int requested)
{
    if (!view.ModelLocked())
        return requested;
    const int model = view.LockedModel();
    if (requested >= 0 && requested != model)
        view.PrintError(QStringLiteral("The SD card names its TPMS model; --model is ignored."));
    return model;
}

int Run(TerminalView& view, const TerminalOptions& options, const TaskClock& clock)
{
    InitEnvironment();
    if (!DetectCard(view)) {
        view.PrintError(QStringLiteral("Please insert SD card!"));
        if (!options.wait)
            return kTerminalNotReady;
        WaitCardThreadProc(view, clock);
        // The card that came may name its model.
        DetectCard(view);
    }
    const int model = ChooseModel(view, options.model);
    RefreshVersionInfo(view);
    view.PrintSummary(model);
    if (!options.upgrade)
        return kTerminalSuccess;

    // Without a locked list the model needs confirming, which --model does.
    if (!view.ModelLocked() && model != 0 && model != 1) {
        view.PrintError(QStringLiteral("No TPMS model selected! Unable to upgrade, please select again."));
        return kTerminalNotReady;
    }
    view.Data().SetModel(model);
    return UpgradeThreadProc(view, clock) == 0 ? kTerminalSuccess : kTerminalUpgradeFailed;
}

} // namespace

int RunTerminalMode(const TerminalOptions& options, const TaskClock& clock)
{
    TerminalView view(stdout, stderr, ::isatty(::fileno(stdout)) == 1);
    const PageErrorsTo pageErrors(view);
    const int status = Run(view, options, clock);
    view.Finish();
    return status;
}
