/*
 * Checks that ConsoleLog writes its formatted text to standard error whole, by pointing descriptor
 * 2 at a temporary file while the call runs.
 */
#include "platform/consolelog.h"

#include <gtest/gtest.h>

#include <QTemporaryFile>
#include <cstdio>
#include <unistd.h>

namespace {

// Runs body with standard error sent to a temporary file and returns what was written.
template <typename Body>
QByteArray CaptureStandardError(Body body)
{
    QTemporaryFile capture;
    EXPECT_TRUE(capture.open());
    // Flushing first keeps output buffered earlier out of the capture; only bytes reaching
    // descriptor 2 before it is restored are captured, so body's output must be written by then.
    fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    dup2(capture.handle(), STDERR_FILENO);
    body();
    dup2(saved, STDERR_FILENO);
    close(saved);
    capture.seek(0);
    return capture.readAll();
}

} // namespace

TEST(ConsoleLog, WritesTheFormattedLine)
{
    const QString url = QStringLiteral("http://127.0.0.1:8080/downfile/getRUKVer?langid=2");
    const QByteArray written = CaptureStandardError([&] { ConsoleLog("GetUrlPageContext:%ls\r\n", qUtf16Printable(url)); });
    EXPECT_EQ(written, "GetUrlPageContext:http://127.0.0.1:8080/downfile/getRUKVer?langid=2\r\n");
}

TEST(ConsoleLog, WritesALongLineWhole)
{
    const QString text(5000, u'y');
    const QByteArray written = CaptureStandardError([&] { ConsoleLog("%ls\r\n", qUtf16Printable(text)); });
    EXPECT_EQ(written.size(), 5002);
    EXPECT_TRUE(written.endsWith("y\r\n"));
}
