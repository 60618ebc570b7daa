/*
 * Checks the command-line parser: which arguments give a run, a usage error, help or version, the
 * options a run carries, the stream and exit status of each report, and how server and card take
 * effect. Each case is parsed with a program path in front and named by SCOPED_TRACE, and Describe
 * turns a run's options into one comparable line.
 */
#include "capturedoutput.h"

#include "card/sdcard.h"
#include "server/serversettings.h"
#include "terminal/commandline.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using Action = CommandLine::Action;

// A case that must parse to Action::Run. An empty expected means every option keeps its plain
// default.
struct RunCase {
    QStringList arguments;
    // The options as Describe writes them.
    QString expected;
};

// A case that must give Action::UsageError. Only a substring of the message is checked.
struct RefusedCase {
    QStringList arguments;
    // A part of the message that tells what is wrong.
    QString message;
};

// The options that differ from a plain run, in a line: "cli upgrade wait model=1 server=URL card=DIR".
QString Describe(const CommandLineOptions& options)
{
    QStringList words;
    if (options.terminal)
        words.append(QStringLiteral("cli"));
    if (options.upgrade)
        words.append(QStringLiteral("upgrade"));
    if (options.wait)
        words.append(QStringLiteral("wait"));
    // -1 means no model. The cases expect RUK as 0 and Tivra as 1.
    if (options.model != -1)
        words.append(QStringLiteral("model=%1").arg(options.model));
    if (!options.server.isEmpty())
        words.append(QStringLiteral("server=") + options.server);
    for (const QString& card : options.cards)
        words.append(QStringLiteral("card=") + card);
    return words.join(u' ');
}

CommandLine Parse(const QStringList& arguments)
{
    // A program path goes first, in the place argv gives it, so the cases list only the real
    // arguments.
    return ParseCommandLine(QStringList { QStringLiteral("/usr/bin/zemplar") } + arguments);
}

TEST(CommandLine, ReadsTheOptionsOfARun)
{
    // With --model repeated, the last one counts: RUK then Tivra gives model=1. --model=RUK works
    // like --model RUK.
    const RunCase cases[] = {
        { {}, "" },
        { { "--cli" }, "cli" },
        { { "--cli", "--upgrade", "--wait", "--model", "Tivra", "--server", "http://127.0.0.1:9/", "--card", "/tmp/a",
              "--card", "/tmp/b" },
            "cli upgrade wait model=1 server=http://127.0.0.1:9/ card=/tmp/a card=/tmp/b" },
        { { "--cli", "--model=RUK" }, "cli model=0" },
        { { "--cli", "--model", "RUK", "--model", "Tivra" }, "cli model=1" },
        { { "--server", "https://updates.example.com" }, "server=https://updates.example.com" },
        { { "--card", "/media/card" }, "card=/media/card" },
    };
    for (const RunCase& test : cases) {
        SCOPED_TRACE(test.arguments.join(u' ').toStdString());
        const CommandLine commandLine = Parse(test.arguments);
        // ASSERT ends the test at the first case that does not run, printing the parser's text to
        // show why.
        ASSERT_EQ(commandLine.action, Action::Run) << commandLine.text.toStdString();
        EXPECT_EQ(Describe(commandLine.options), test.expected);
    }
}

TEST(CommandLine, RefusesWhatItCannotDo)
{
    // Every option but --server and --card needs --cli, and --cli takes no value. Model names are
    // case-sensitive, so 'ruk' is refused. A server URL needs an http or https scheme and a host.
    const RefusedCase cases[] = {
        { { "--bogus" }, "bogus" },
        // A mistake is reported rather than covered by the help.
        { { "--help", "--bogus" }, "bogus" },
        { { "-platform", "offscreen" }, "Unknown option" },
        { { "--cli=1" }, "--cli" },
        { { "card" }, "Unexpected argument 'card'" },
        { { "--cli", "--model" }, "Missing value" },
        { { "--cli", "--model", "ruk" }, "Unknown model 'ruk'" },
        { { "--upgrade" }, "only with --cli" },
        { { "--wait" }, "only with --cli" },
        { { "--model", "RUK" }, "only with --cli" },
        { { "--server", "" }, "no server URL" },
        { { "--server", "ftp://127.0.0.1/" }, "no server URL" },
        { { "--server", "127.0.0.1:8080" }, "no server URL" },
        { { "--server", "http://" }, "no server URL" },
        { { "--card", "" }, "--card needs a folder" },
    };
    for (const RefusedCase& test : cases) {
        SCOPED_TRACE(test.arguments.join(u' ').toStdString());
        const CommandLine commandLine = Parse(test.arguments);
        EXPECT_EQ(commandLine.action, Action::UsageError);
        EXPECT_TRUE(commandLine.text.contains(test.message)) << commandLine.text.toStdString();
    }
}

TEST(CommandLine, AnswersHelpAndVersion)
{
    // --help wins over other valid options, though not over a wrong one, as the refused cases
    // show. Each listed option must appear in the text.
    for (const QStringList& arguments : { QStringList { "--help" }, { "-h" }, { "--cli", "--upgrade", "--help" } }) {
        SCOPED_TRACE(arguments.join(u' ').toStdString());
        const CommandLine commandLine = Parse(arguments);
        EXPECT_EQ(commandLine.action, Action::ShowHelp);
        EXPECT_TRUE(commandLine.text.startsWith(QStringLiteral("Usage: zemplar [options]\n")))
            << commandLine.text.toStdString();
        for (const char* option :
            { "--cli", "--upgrade", "--wait", "--model <RUK|Tivra>", "--server <URL>", "--card <DIR>", "--version" })
            EXPECT_TRUE(commandLine.text.contains(QString::fromLatin1(option))) << option;
    }
    for (const QStringList& arguments : { QStringList { "--version" }, { "-v" } }) {
        const CommandLine commandLine = Parse(arguments);
        EXPECT_EQ(commandLine.action, Action::ShowVersion);
        EXPECT_EQ(commandLine.text, QStringLiteral("zemplar 1.0"));
    }
}

TEST(CommandLine, ReportsOnTheRightStreamWithTheExitStatus)
{
    // The version goes to standard output with status 0. A usage error goes to standard error with
    // status 2 and a pointer to --help.
    int status = -1;
    CapturedOutput output = CaptureOutput([&] { status = ReportCommandLine(Parse({ "--version" })); });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(output.out, "zemplar 1.0\n");
    EXPECT_EQ(output.err, "");

    output = CaptureOutput([&] { status = ReportCommandLine(Parse({ "--bogus" })); });
    EXPECT_EQ(status, 2);
    EXPECT_EQ(output.out, "");
    EXPECT_EQ(output.err, "zemplar: Unknown option 'bogus'.\nTry 'zemplar --help'.\n");
}

TEST(CommandLine, PutsServerAndCardIntoEffect)
{
    QTemporaryDir card;
    ASSERT_TRUE(QDir(card.path()).mkdir(QStringLiteral("data")));
    // The card folder holds a data subfolder so that FindSdCard accepts it. The root it reports
    // ends with a slash.
    ApplyCommandLineSettings(Parse({ "--server", "http://127.0.0.1:4321", "--card", card.path() }).options);
    EXPECT_EQ(UpdateServerUrl(), QStringLiteral("http://127.0.0.1:4321"));
    QString root;
    EXPECT_TRUE(FindSdCard(root));
    EXPECT_EQ(root, card.path() + u'/');

    // A run without them returns to the environment, the default and the removable drives.
    qputenv("ZEMPLAR_SERVER", "http://127.0.0.1:5678");
    // Options without server or card reset both, so ZEMPLAR_SERVER set in the environment shows
    // through.
    ApplyCommandLineSettings(Parse({}).options);
    EXPECT_EQ(UpdateServerUrl(), QStringLiteral("http://127.0.0.1:5678"));
    // Unset here so the variable does not leak into later tests of the same process.
    qunsetenv("ZEMPLAR_SERVER");
}

} // namespace
