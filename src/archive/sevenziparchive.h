#pragma once

#include "archive/archiveopencallback.h"
#include "archive/comptr.h"
#include "archive/infilestream.h"
#include "archive/sevenziplibrary.h"

#include <QString>

// A package opened through the 7-Zip library with the 7z handler. On destruction the open
// callback, the input stream and the archive are released, and then the library is unloaded.
class CSevenZipArchive {
public:
    // Loads the library from `libraryPath` and opens the package; false at the first failure.
    bool Open(const QString& libraryPath, const QString& archivePath);

    const CSevenZipLibrary& Library() const { return m_library; }
    IInArchive* Archive() const { return m_archive.Get(); }

private:
    // Declared in the order that makes destruction release them as described above.
    CSevenZipLibrary m_library;
    CComPtr<IInArchive> m_archive;
    CComPtr<CInFileStream> m_inStream;
    CComPtr<CArchiveOpenCallback> m_openCallback;
};
