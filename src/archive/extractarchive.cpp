/*
 * Opens the package with the library from ProvideSevenZipLibrary and runs Extract over every item:
 * in extract mode with CArchiveExtractCallback, or in test mode with CArchiveTestCallback. The
 * library's result and the callback's own findings are turned into 1 or 0.
 */
#include "archive/extractarchive.h"

#include "archive/archiveextractcallback.h"
#include "archive/archivetestcallback.h"
#include "archive/comptr.h"
#include "archive/payloads.h"
#include "archive/sevenziparchive.h"

namespace {

// Together with a null index list, this count asks Extract for every item.
constexpr UInt32 kAllItems = 0xFFFFFFFF;

} // namespace

int ExtractArchive(QString archivePath, QString outputFolder, MessageWindow* window)
{
    CSevenZipArchive archive;
    if (!archive.Open(ProvideSevenZipLibrary(), archivePath))
        return 0;

    const CComPtr<CArchiveExtractCallback> callback = CreateCounted<CArchiveExtractCallback>();
    if (!callback->Init(archive.Archive(), archive.Library(), outputFolder, window))
        return 0;
    // The third argument 0 selects extract mode; CheckArchive passes 1 for test mode.
    const HRESULT result = archive.Archive()->Extract(nullptr, kAllItems, 0, callback.Get());
    // A damaged item fails the run even though the library's Extract itself succeeds.
    return result == S_OK && !callback->HasDamagedItem() ? 1 : 0;
}

int CheckArchive(QString archivePath, const std::function<void(unsigned percent)>& progress)
{
    CSevenZipArchive archive;
    if (!archive.Open(ProvideSevenZipLibrary(), archivePath))
        return 0;

    const CComPtr<CArchiveTestCallback> callback
        = CreateCounted<CArchiveTestCallback>(archive.Archive(), archive.Library(), progress);
    const HRESULT result = archive.Archive()->Extract(nullptr, kAllItems, 1, callback.Get());
    return result == S_OK && callback->AllItemsSound() ? 1 : 0;
}
