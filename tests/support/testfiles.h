#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

// Files of the tests' own, in temporary folders.

// Writes the file, creating the folders on its way; false when it cannot be written whole.
bool WriteTestFile(const QString& path, const QByteArray& content);

// The file's content, or "<missing>" when it cannot be read.
QByteArray ReadTestFile(const QString& path);

// A 7z package made by 7zz from the files given as path -> content, with the extra 7zz options
// first; empty when 7zz fails. Paths are stored as given: an item that climbs out of the staging
// folder ("x/../../evil.txt") is stored with its "..".
QByteArray MakeSevenZipPackage(const QMap<QString, QByteArray>& files, const QStringList& options = {});
