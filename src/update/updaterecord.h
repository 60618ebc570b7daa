#pragma once

#include <QString>

// Writes the update record "Update.log" into the card root: "VERSION=", "RELEASE=" and "UPDATE="
// (today's local date) lines, UTF-8 without byte-order mark, each ending in CR LF. An existing
// record is replaced. When the file cannot be opened or written the record ends there, quietly.
void WriteUpdateRecord(const QString& cardRoot, const QString& version, const QString& releaseDate);
