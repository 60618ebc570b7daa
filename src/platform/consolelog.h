#pragma once

#include <QString>

// The diagnostic console log, on standard error. The format is printf-style as QString::asprintf
// reads it (%s takes UTF-8, %ls UTF-16); a line carries its own line end. Lines of any length are
// written whole, each in a single write so that lines from different threads do not interleave.
void ConsoleLog(const char* format, ...);
