#include "archive/sevenziparchive.h"

namespace {

// How far into the file the library may look for the start of the archive.
constexpr UInt64 kScanSize = UInt64(1) << 23;

} // namespace

bool CSevenZipArchive::Open(const QString& libraryPath, const QString& archivePath)
{
    if (!m_library.Load(libraryPath))
        return false;
    if (m_library.CreateObject(CLSID_7zFormat, IInArchive::iid, m_archive.Receive()) != S_OK || !m_archive)
        return false;

    m_inStream = CreateCounted<CInFileStream>();
    if (!m_inStream->Open(archivePath))
        return false;

    m_openCallback = CreateCounted<CArchiveOpenCallback>();
    return m_archive->Open(m_inStream.Get(), &kScanSize, m_openCallback.Get()) == S_OK;
}
