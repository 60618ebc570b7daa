#pragma once

#include "archive/comptr.h"
#include "archive/filedescriptor.h"
#include "archive/itemproperties.h"
#include "archive/myunknownimp.h"
#include "archive/outfilestream.h"
#include "archive/outputfolder.h"
#include "archive/sevenzipabi.h"

#include <QByteArray>
#include <QString>
#include <optional>

class CSevenZipLibrary;
class MessageWindow;

// What the library calls for every item it extracts: makes the item's folders and output file
// below the output folder, applies its time and attributes, prints a line per item and reports
// progress to the window.
class CArchiveExtractCallback final : public IArchiveExtractCallback,
                                      public ICryptoGetTextPassword,
                                      public CMyUnknownImp<CArchiveExtractCallback> {
public:
    // False when the output folder can be neither opened nor created. The window may be null.
    bool Init(IInArchive* archive, const CSevenZipLibrary& library, const QString& outputFolder, MessageWindow* window);

    // Whether the library reported a non-zero operation result for any item.
    bool HasDamagedItem() const { return m_damagedItem; }

    HRESULT QueryInterface(const GUID& iid, void** out) noexcept override;
    ULONG AddRef() noexcept override { return AddRefImp(); }
    ULONG Release() noexcept override { return ReleaseImp(); }

    HRESULT SetTotal(UInt64 total) noexcept override;
    HRESULT SetCompleted(const UInt64* completed) noexcept override;
    HRESULT GetStream(UInt32 index, ISequentialOutStream** out, Int32 askMode) noexcept override;
    HRESULT PrepareOperation(Int32 askMode) noexcept override;
    HRESULT SetOperationResult(Int32 result) noexcept override;
    HRESULT CryptoGetTextPassword(BSTR* password) noexcept override;

private:
    friend class CMyUnknownImp<CArchiveExtractCallback>;
    virtual ~CArchiveExtractCallback() = default;

    void ReportProgress();
    HRESULT ReadItemDetails(UInt32 index);
    HRESULT CreateOutput(ISequentialOutStream** out);

    CItemProperties m_items;
    COutputFolder m_output;
    QString m_outputFolder;
    QString m_diskPath;
    bool m_extractMode = false;
    std::optional<FILETIME> m_modifiedTime;
    std::optional<uint32_t> m_attributes;
    bool m_isFolder = false;
    CComPtr<COutFileStream> m_outStream;
    // Where the current item stands, for its attributes: its folder and its name there.
    CFileDescriptor m_itemFolder;
    QByteArray m_itemName;
    QString m_itemPath;
    MessageWindow* m_window = nullptr;
    UInt32 m_itemCount = 0;
    UInt32 m_processedCount = 0;
    bool m_damagedItem = false;
};
