#include "zemplarapp.h"

#include "terminal/commandline.h"
#include "terminal/terminalmode.h"

#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>
#include <curl/curl.h>

int main(int argc, char** argv)
{
    curl_global_init(CURL_GLOBAL_DEFAULT);
    // The command line is read before any application object, so that --help, --version and
    // mistakes need no display, and the terminal mode never opens one.
    const CommandLine commandLine = ParseCommandLine(CommandLineArguments(argc, argv));
    int result = 0;
    if (commandLine.action != CommandLine::Action::Run) {
        result = ReportCommandLine(commandLine);
    } else {
        const CommandLineOptions& options = commandLine.options;
        ApplyCommandLineSettings(options);
        if (options.terminal) {
            QCoreApplication app(argc, argv);
            // The same name as the window's, so that both use the same cache folder.
            QCoreApplication::setApplicationName(QStringLiteral("zemplar"));
            result = RunTerminalMode({ options.upgrade, options.wait, options.model });
        } else {
            CZemplarApp app(argc, argv);
            result = app.InitInstance();
        }
    }
    // Tasks still running end with the process, without waiting for them and before any global
    // they use is destroyed.
    std::fflush(nullptr);
    std::_Exit(result);
}
