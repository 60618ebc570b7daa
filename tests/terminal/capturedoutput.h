#pragma once

#include <QByteArray>
#include <QTemporaryFile>
#include <cstdio>
#include <unistd.h>

// What a piece of code wrote to the process's standard output and standard error.
struct CapturedOutput {
    QByteArray out;
    QByteArray err;
};

// Runs body with standard output and standard error sent to temporary files (so neither is a
// terminal) and returns what was written to them.
template <typename Body> CapturedOutput CaptureOutput(Body body)
{
    QTemporaryFile outFile;
    QTemporaryFile errFile;
    if (!outFile.open() || !errFile.open())
        return { "cannot capture", "cannot capture" };
    std::fflush(stdout);
    std::fflush(stderr);
    const int savedOut = ::dup(STDOUT_FILENO);
    const int savedErr = ::dup(STDERR_FILENO);
    ::dup2(outFile.handle(), STDOUT_FILENO);
    ::dup2(errFile.handle(), STDERR_FILENO);
    body();
    std::fflush(stdout);
    std::fflush(stderr);
    ::dup2(savedOut, STDOUT_FILENO);
    ::dup2(savedErr, STDERR_FILENO);
    ::close(savedOut);
    ::close(savedErr);
    outFile.seek(0);
    errFile.seek(0);
    return { outFile.readAll(), errFile.readAll() };
}
