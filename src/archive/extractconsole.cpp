/*
 * Writes straight to stdout and flushes after each piece, so every part of a line shows at once.
 */
#include "archive/extractconsole.h"

#include "platform/textcodec.h"

#include <cstdio>

void PrintOutput(const QByteArray& text)
{
    std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
    std::fflush(stdout);
}

void PrintPath(const QString& path)
{
    PrintOutput(ToConsoleText(path));
}

void PrintError(const char* message, const QString& path)
{
    PrintOutput(QByteArray("Error: \n") + message + '\n' + ToConsoleText(path));
}
