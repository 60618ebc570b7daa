#pragma once

#include <QString>

// The number of a version text such as "V2.15": the text without its first character, read as a
// decimal number the way strtod reads it (leading white space, then the longest decimal prefix with
// optional sign, fraction and exponent; 0 when there is none), held as a float. "NULL" and
// "Connection server failed!" give 0.
float VersionNumber(const QString& version);

// Whether the server's version is newer than the card's: strictly greater numbers.
bool IsNewerVersion(const QString& latest, const QString& current);
