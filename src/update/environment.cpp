/*
 * Writes the archiver payload to g_strSevenZipExe, then opens the internet session.
 */
#include "update/environment.h"

#include "archive/payloads.h"
#include "server/internetsession.h"

void InitEnvironment()
{
    WriteToolPayload(QString::fromLatin1(kSevenZipExePayload), g_strSevenZipExe);
    OpenInternetSession();
}
