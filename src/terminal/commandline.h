#pragma once

#include <QString>
#include <QStringList>

// What the command line asks of a run.
struct CommandLineOptions {
    bool terminal = false; // --cli: no window, the terminal mode
    bool upgrade = false; // --upgrade
    bool wait = false; // --wait
    int model = -1; // --model: 0 "RUK", 1 "Tivra", -1 not given
    QString server; // --server, empty when not given
    QStringList cards; // --card, in the order given
};

struct CommandLine {
    enum class Action { Run, ShowHelp, ShowVersion, UsageError };

    Action action = Action::Run;
    CommandLineOptions options;
    // The help or version text, or the usage error's message; empty for Run.
    QString text;
};

// The arguments as the program received them, decoded the way Qt decodes them.
QStringList CommandLineArguments(int argc, char** argv);

// Reads the arguments (the first is the program). Needs no application object, so that --help,
// --version and mistakes are answered before a display is opened.
CommandLine ParseCommandLine(const QStringList& arguments);

// Prints the help or version text on standard output (result 0) or the usage error on standard
// error (result 2); a run prints nothing (result 0). Returns the program's exit status.
int ReportCommandLine(const CommandLine& commandLine);

// Puts --server and --card into effect for the window and the terminal mode alike.
void ApplyCommandLineSettings(const CommandLineOptions& options);
