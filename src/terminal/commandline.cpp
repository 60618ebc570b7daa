/*
 * Turns the arguments into a CommandLine. ParseCommandLine answers parse errors, help and version
 * first. It then checks that --upgrade, --wait and --model come only with --cli, and validates the
 * model name, the server URL and the card folders. ReportCommandLine prints what was chosen and
 * gives the exit status, and ApplyCommandLineSettings passes --server and --card to the settings.
 */
#include "terminal/commandline.h"

#include "card/sdcard.h"
#include "platform/textcodec.h"
#include "server/serversettings.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QUrl>
#include <cstdio>

namespace {

// The index in this array is the model number stored in CommandLineOptions::model: "RUK" is 0 and
// "Tivra" is 1.
const QString kModelNames[] = { QStringLiteral("RUK"), QStringLiteral("Tivra") };

struct Options {
    QCommandLineOption help { { QStringLiteral("h"), QStringLiteral("help") },
        QStringLiteral("Show this help and exit.") };
    QCommandLineOption version { { QStringLiteral("v"), QStringLiteral("version") },
        QStringLiteral("Show the version and exit.") };
    QCommandLineOption terminal { QStringLiteral("cli"),
        QStringLiteral("Run in the terminal, without a window: show the card and the versions.") };
    QCommandLineOption upgrade { QStringLiteral("upgrade"),
        QStringLiteral("With --cli: upgrade the card when the server has a newer version.") };
    QCommandLineOption wait { QStringLiteral("wait"),
        QStringLiteral("With --cli: wait for a card instead of ending when none is inserted.") };
    QCommandLineOption model { QStringLiteral("model"),
        QStringLiteral("With --cli: the TPMS model of a card that does not name its own."),
        QStringLiteral("RUK|Tivra") };
    QCommandLineOption server { QStringLiteral("server"),
        QStringLiteral("Update server base URL (before ZEMPLAR_SERVER and the built-in default)."),
        QStringLiteral("URL") };
    QCommandLineOption card { QStringLiteral("card"),
        QStringLiteral("Use this folder as the SD card instead of the removable drives; it needs its "
                       "\"data\" entry. May be repeated."),
        QStringLiteral("DIR") };
};

CommandLine UsageError(const QString& message)
{
    return { CommandLine::Action::UsageError, {}, message };
}

bool IsServerUrl(const QString& text)
{
    const QUrl url(text, QUrl::StrictMode);
    return url.isValid() && (url.scheme() == u"http" || url.scheme() == u"https") && !url.host().isEmpty();
}

QString HelpText(const QCommandLineParser& parser, const QString& program)
{
    // The parser's own usage line names the program as started, or not at all without an
    // application object.
    const QString text = parser.helpText();
    // Everything from the parser's first line break on is kept, and only its first line is
    // replaced by one that names the program.
    return QStringLiteral("Usage: %1 [options]").arg(program) + text.mid(text.indexOf(u'\n'));
}

void Print(std::FILE* stream, const QString& text)
{
    // A missing final line feed is added so that each message ends its line, and flushing at once
    // keeps stdout and stderr output in order.
    const QByteArray bytes = ToConsoleText(text.endsWith(u'\n') ? text : text + u'\n');
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

} // namespace

QStringList CommandLineArguments(int argc, char** argv)
{
    QStringList arguments;
    // Element 0 is decoded too, because the parser takes the first entry as the program.
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

CommandLine ParseCommandLine(const QStringList& arguments)
{
    const Options options;
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Zemplar updates the SD card of the RUK TPMS service tool from the update server.\n"
                       "Without --cli it opens its window."));
    parser.addOptions({ options.help, options.version, options.terminal, options.upgrade, options.wait, options.model,
        options.server, options.card });

    // Help and version name the file name of the first argument, so "/usr/bin/zemplar" gives
    // "zemplar"; an empty list falls back to "zemplar".
    const QString program = arguments.isEmpty() ? QStringLiteral("zemplar") : QFileInfo(arguments.first()).fileName();
    if (!parser.parse(arguments))
        return UsageError(parser.errorText());
    // Help comes before version and before every later check, so "-h --upgrade" shows the help
    // without the --cli complaint.
    if (parser.isSet(options.help))
        return { CommandLine::Action::ShowHelp, {}, HelpText(parser, program) };
    if (parser.isSet(options.version))
        return { CommandLine::Action::ShowVersion, {}, program + QStringLiteral(" " ZEMPLAR_VERSION) };
    if (!parser.positionalArguments().isEmpty())
        return UsageError(QStringLiteral("Unexpected argument '%1'.").arg(parser.positionalArguments().first()));

    CommandLine result;
    CommandLineOptions& chosen = result.options;
    chosen.terminal = parser.isSet(options.terminal);
    chosen.upgrade = parser.isSet(options.upgrade);
    chosen.wait = parser.isSet(options.wait);
    if (!chosen.terminal && (chosen.upgrade || chosen.wait || parser.isSet(options.model)))
        return UsageError(QStringLiteral("--upgrade, --wait and --model work only with --cli."));

    if (parser.isSet(options.model)) {
        const QStringList values = parser.values(options.model);
        // When --model is repeated only the last value counts. The match is case-sensitive, so
        // "ruk" leaves the model at -1 and is reported as unknown.
        for (int model = 0; model < 2; ++model) {
            if (values.last() == kModelNames[model])
                chosen.model = model;
        }
        if (chosen.model < 0)
            return UsageError(QStringLiteral("Unknown model '%1': use RUK or Tivra.").arg(values.last()));
    }
    // The last --server wins. A bad value returns an error here, so it never reaches the settings.
    if (parser.isSet(options.server)) {
        chosen.server = parser.values(options.server).last();
        if (!IsServerUrl(chosen.server))
            return UsageError(
                QStringLiteral("'%1' is no server URL: use http:// or https:// and a host.").arg(chosen.server));
    }
    chosen.cards = parser.values(options.card);
    // An empty --card value is refused; every other value is kept in order, duplicates included.
    if (chosen.cards.contains(QString()))
        return UsageError(QStringLiteral("--card needs a folder."));
    return result;
}

int ReportCommandLine(const CommandLine& commandLine)
{
    switch (commandLine.action) {
    case CommandLine::Action::ShowHelp:
    case CommandLine::Action::ShowVersion:
        Print(stdout, commandLine.text);
        return 0;
    case CommandLine::Action::UsageError:
        Print(stderr, QStringLiteral("zemplar: ") + commandLine.text + QStringLiteral("\nTry 'zemplar --help'."));
        return 2;
    case CommandLine::Action::Run:
        break;
    }
    return 0;
}

void ApplyCommandLineSettings(const CommandLineOptions& options)
{
    // Both are set even when empty, which is what they are when the option was not given.
    SetUpdateServerUrl(options.server);
    SetCardFolders(options.cards);
}
