#pragma once

#include <QByteArray>
#include <QString>

// The extraction's own lines on standard output. Paths are printed in the console's encoding,
// with '_' for what it cannot hold.

void PrintOutput(const QByteArray& text);
void PrintPath(const QString& path);

// "Error: ", a line feed, the message and a line feed, then the path when one is named (with no
// line feed after it).
void PrintError(const char* message, const QString& path = QString());
