/*
 * Helpers shared by the archive tests: they build 7z archives by running external archivers, read
 * and write files, record the messages an extraction sends to a window, and redirect standard
 * output into a temporary file. ArchiveTest gives each test a private XDG_RUNTIME_DIR and a work
 * folder, and puts the environment back in TearDown. StandardOutputCapture swaps file descriptor 1
 * in its constructor and restores it in Finish or the destructor, so a capture must end before the
 * test reads what was printed.
 */
#include "archivetestsupport.h"

#include "archive/payloads.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

void RunTool(const QString& program, const QStringList& arguments, const QString& workDir)
{
    QProcess process;
    process.setWorkingDirectory(workDir);
    // Merged channels let readAll put both stdout and stderr into the failure message.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // Waits at most two minutes. ADD_FAILURE is non-fatal, so the caller goes on and later checks
    // show the effect.
    const bool finished = process.waitForFinished(120000);
    if (!finished || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        ADD_FAILURE() << qPrintable(program) << " " << qPrintable(arguments.join(u' ')) << " failed:\n"
                      << process.readAll().constData();
}

void Make7zArchive(const QString& archive, const QStringList& arguments, const QString& workDir)
{
    // "-bd" turns off the 7-Zip progress indicator, which keeps the failure text readable.
    RunTool(QStringLiteral(ZEMPLAR_TEST_7ZZ),
        QStringList { QStringLiteral("a"), QStringLiteral("-bd"), archive } + arguments, workDir);
}

void MakeBsdtarArchive(const QString& archive, const QStringList& arguments, const QString& workDir)
{
    RunTool(QStringLiteral(ZEMPLAR_TEST_BSDTAR),
        QStringList { QStringLiteral("--format"), QStringLiteral("7zip"), QStringLiteral("-cf"), archive } + arguments,
        workDir);
}

void WriteFile(const QString& path, const QByteArray& content)
{
    // Parent folders are created first, so callers can name nested paths such as
    // "source/dir/sub/file2.txt".
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << qPrintable(path);
    ASSERT_EQ(file.write(content), content.size());
}

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty, so tests may compare a missing file against
    // expected content.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

intptr_t RecordingWindow::SendMessage(uint32_t message, uintptr_t wParam, intptr_t)
{
    // wParam here points to a zero-terminated UTF-16 string, which is copied at once because the
    // pointer is only valid during the call.
    if (message == WM_EXTRACT_FILE)
        m_messages.push_back({ message, 0, QString::fromUtf16(reinterpret_cast<const char16_t*>(wParam)) });
    else
        m_messages.push_back({ message, wParam, QString() });
    return 0;
}

std::vector<unsigned> RecordingWindow::Progress() const
{
    std::vector<unsigned> values;
    for (const Message& message : m_messages) {
        if (message.message == WM_EXTRACT_PROGRESS)
            values.push_back(unsigned(message.value));
    }
    return values;
}

QStringList RecordingWindow::Files() const
{
    QStringList texts;
    for (const Message& message : m_messages) {
        if (message.message == WM_EXTRACT_FILE)
            texts.append(message.text);
    }
    return texts;
}

StandardOutputCapture::StandardOutputCapture()
{
    // Flushing first sends already buffered text to the real stdout rather than into the capture.
    std::fflush(stdout);
    // The saved duplicate is what Finish restores. The temporary file's own descriptor is closed
    // once fd 1 refers to it.
    m_savedOutput = ::dup(STDOUT_FILENO);
    const int file = ::open(QFile::encodeName(m_dir.filePath(QStringLiteral("stdout"))).constData(),
        O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ::dup2(file, STDOUT_FILENO);
    ::close(file);
}

StandardOutputCapture::~StandardOutputCapture()
{
    Finish();
}

QByteArray StandardOutputCapture::Finish()
{
    if (m_savedOutput >= 0) {
        // Flushing before the restore moves text still in the stdio buffer into the file.
        std::fflush(stdout);
        ::dup2(m_savedOutput, STDOUT_FILENO);
        ::close(m_savedOutput);
        // Setting this to -1 makes later calls, including the destructor's, return the cached text
        // without touching the descriptors again.
        m_savedOutput = -1;
        m_text = ReadFile(m_dir.filePath(QStringLiteral("stdout")));
    }
    return m_text;
}

void ArchiveTest::SetUp()
{
    ASSERT_TRUE(m_runtime.isValid());
    ASSERT_TRUE(m_work.isValid());
    // Whether the variable was set is stored apart from its value, so TearDown can tell an empty
    // value from an unset one and restore either.
    m_hadRuntimeDir = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
    m_savedRuntimeDir = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
    g_strSevenZipDll.clear();
}

void ArchiveTest::TearDown()
{
    if (m_hadRuntimeDir)
        qputenv("XDG_RUNTIME_DIR", m_savedRuntimeDir);
    else
        qunsetenv("XDG_RUNTIME_DIR");
    g_strSevenZipDll.clear();
}

QString ArchiveTest::Work(const QString& name) const
{
    return name.isEmpty() ? m_work.path() : m_work.filePath(name);
}

void ArchiveTest::MakeStoredAndDamagedArchives(const QByteArray& content)
{
    WriteFile(Work("source/data.txt"), content);
    Make7zArchive(Work("stored.7z"), { "-mx0", "data.txt" }, Work("source"));
    QByteArray damaged = ReadFile(Work("stored.7z"));
    // The archive is made with -mx0, so the content is stored verbatim and its first 64 bytes can
    // be found in the archive.
    const qsizetype at = damaged.indexOf(content.left(64));
    ASSERT_GE(at, 0);
    // The content is 23 × 200 = 4600 bytes, so the byte at offset 100 lies inside the item's data.
    // Flipping one bit there breaks the CRC.
    damaged[at + 100] = char(damaged[at + 100] ^ 0x01);
    WriteFile(Work("damaged.7z"), damaged);
}
