#pragma once

#include <QString>

// The 7-Zip tools carried inside the program as resources (":/payloads/<name>", stored
// uncompressed) and written out to the private runtime folder when needed.
inline constexpr char kSevenZipExePayload[] = "7zz";
inline constexpr char kSevenZipDllPayload[] = "7z.so";

// The paths of the written-out archiver and library. Written only by WriteToolPayload; read them
// through SevenZipExePath and SevenZipDllPath, which take the same lock.
extern QString g_strSevenZipExe;
extern QString g_strSevenZipDll;

QString SevenZipExePath();
QString SevenZipDllPath();

// Writes the payload to its file in the private runtime folder and stores the file's path in
// `global`. A payload missing from the resources, or a runtime folder that is refused, leaves
// everything untouched. The old file is deleted and the new one created without following links,
// in one write straight from the resource, flushed before it is closed; a file that cannot be
// written whole is removed again. The archiver gets its execute bit.
void WriteToolPayload(const QString& payloadName, QString& global);

// The library file for an extraction: written out first when g_strSevenZipDll does not name an
// existing file (always so at the first extraction of a run).
QString ProvideSevenZipLibrary();
