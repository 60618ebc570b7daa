/*
 * Declares, in the library's binary layout, the integer types, HRESULT codes, GUIDs, property
 * variants, item property ids and the virtual interfaces whose slot order must match the library's
 * tables, plus the signatures of its three exports.
 */
#pragma once

#include <cstdint>

// The 7-Zip library's binary interface on Linux x86-64: its basic types, identifiers and the
// COM-style interfaces Zemplar uses or implements. Slot order is the library's; do not reorder.

using HRESULT = int32_t;
using ULONG = uint32_t;
using UInt32 = uint32_t;
using Int32 = int32_t;
using UInt64 = uint64_t;
using Int64 = int64_t;
using PROPID = uint32_t;
using VARTYPE = uint16_t;
using VARIANT_BOOL = int16_t;
using BSTR = wchar_t*; // UTF-32 on Linux, owned by the library's allocator

// Zero is the only success code here; the failures below all have the high bit set, so they are
// negative as int32.
inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002);
inline constexpr HRESULT E_ABORT = static_cast<HRESULT>(0x80004004);
inline constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005);
inline constexpr HRESULT STG_E_INVALIDFUNCTION = static_cast<HRESULT>(0x80030001);

// A system error code (errno) as the library reports it; E_FAIL when there is no code.
constexpr HRESULT HResultFromErrno(int code)
{
    // The code keeps its low 16 bits under the 0x8007 prefix: errno 2 gives 0x80070002, and errno
    // 0 gives E_FAIL rather than 0x80070000.
    return code == 0 ? E_FAIL : static_cast<HRESULT>(0x80070000u | (static_cast<uint32_t>(code) & 0xFFFFu));
}

struct GUID {
    uint32_t Data1;
    uint16_t Data2;
    uint16_t Data3;
    uint8_t Data4[8];

    // Compares all four fields, the eight Data4 bytes included, so ids differing in any byte are
    // different.
    friend constexpr bool operator==(const GUID&, const GUID&) = default;
};

// The library's interface ids: {23170F69-40C1-278A-0000-00GG00SS0000}.
constexpr GUID SevenZipInterfaceId(uint8_t group, uint8_t sub)
{
    // group and sub land in Data4[3] and Data4[5]; SevenZipInterfaceId(0x03, 0x01) gives Data4
    // bytes 00 00 00 03 00 01 00 00.
    return GUID { 0x23170F69, 0x40C1, 0x278A, { 0, 0, 0, group, 0, sub, 0, 0 } };
}

inline constexpr GUID CLSID_7zFormat = { 0x23170F69, 0x40C1, 0x278A, { 0x10, 0, 0, 0x01, 0x10, 0x07, 0, 0 } };

// Two 32-bit halves rather than one 64-bit field, which keeps its alignment at four bytes.
struct FILETIME {
    uint32_t dwLowDateTime;
    uint32_t dwHighDateTime;
};

inline constexpr VARTYPE VT_EMPTY = 0;
inline constexpr VARTYPE VT_BSTR = 8;
inline constexpr VARTYPE VT_BOOL = 11;
inline constexpr VARTYPE VT_UI4 = 19;
inline constexpr VARTYPE VT_FILETIME = 64;

struct PROPVARIANT {
    // vt tells which union member is valid; the property queries check it before reading.
    VARTYPE vt = VT_EMPTY;
    uint16_t wReserved1 = 0;
    uint16_t wReserved2 = 0;
    uint16_t wReserved3 = 0;
    union {
        uint32_t ulVal;
        VARIANT_BOOL boolVal;
        FILETIME filetime;
        BSTR bstrVal;
        // The 64-bit member is the one initialised, which zeroes all eight bytes of the union, the
        // size of its largest members.
        uint64_t uhVal = 0;
    };
};
// Eight bytes of tag and reserved fields plus the eight-byte union; a change of layout breaks the
// build instead of the library's reads.
static_assert(sizeof(PROPVARIANT) == 16);

// Item property ids.
inline constexpr PROPID kpidPath = 3;
inline constexpr PROPID kpidIsDir = 6;
inline constexpr PROPID kpidAttrib = 9;
inline constexpr PROPID kpidMTime = 12;

// The module property of GetModuleProp that reports the interface convention.
inline constexpr PROPID kModulePropInterfaceType = 0; // VT_UI4 0: no virtual destructor in IUnknown

// Ask modes and operation results of the extract callback.
inline constexpr Int32 kAskExtract = 0;
// GetStream and PrepareOperation receive one of these as askMode.
inline constexpr Int32 kAskTest = 1;
inline constexpr Int32 kAskSkip = 2;
inline constexpr Int32 kOperationOk = 0;

// Windows file attributes and the Unix extension that carries st_mode in the high 16 bits.
inline constexpr uint32_t FILE_ATTRIBUTE_READONLY = 0x01;
inline constexpr uint32_t FILE_ATTRIBUTE_DIRECTORY = 0x10;
inline constexpr uint32_t FILE_ATTRIBUTE_ARCHIVE = 0x20;
// A Unix mode travels as (st_mode << 16) | this flag, so 0100644 becomes 0x81A48000.
inline constexpr uint32_t FILE_ATTRIBUTE_UNIX_EXTENSION = 0x8000;

// The interfaces. Each carries its id as `iid`; a static member does not touch the layout.
// Destructors are deliberately absent: the library's IUnknown has exactly three slots.

struct IUnknown {
    static constexpr GUID iid = { 0x00000000, 0x0000, 0x0000, { 0xC0, 0, 0, 0, 0, 0, 0, 0x46 } };
    // Slots 0 to 2 of every interface; derived interfaces append theirs after these.
    virtual HRESULT QueryInterface(const GUID& iid, void** out) noexcept = 0;
    virtual ULONG AddRef() noexcept = 0;
    virtual ULONG Release() noexcept = 0;
};

struct ISequentialInStream : IUnknown {
    static constexpr GUID iid = SevenZipInterfaceId(0x03, 0x01);
    virtual HRESULT Read(void* data, UInt32 size, UInt32* processed) noexcept = 0;
};

struct IInStream : ISequentialInStream {
    static constexpr GUID iid = SevenZipInterfaceId(0x03, 0x03);
    // Seek follows Read, the slot inherited from ISequentialInStream.
    virtual HRESULT Seek(Int64 offset, UInt32 origin, UInt64* newPosition) noexcept = 0;
};

struct ISequentialOutStream : IUnknown {
    static constexpr GUID iid = SevenZipInterfaceId(0x03, 0x02);
    virtual HRESULT Write(const void* data, UInt32 size, UInt32* processed) noexcept = 0;
};

struct IOutStream : ISequentialOutStream {
    static constexpr GUID iid = SevenZipInterfaceId(0x03, 0x04);
    virtual HRESULT Seek(Int64 offset, UInt32 origin, UInt64* newPosition) noexcept = 0;
    // SetSize follows Write and Seek in the table.
    virtual HRESULT SetSize(UInt64 newSize) noexcept = 0;
};

struct IStreamGetSize : IUnknown {
    static constexpr GUID iid = SevenZipInterfaceId(0x03, 0x06);
    virtual HRESULT GetSize(UInt64* size) noexcept = 0;
};

struct IStreamGetProps : IUnknown {
    static constexpr GUID iid = SevenZipInterfaceId(0x03, 0x08);
    virtual HRESULT GetProps(
        UInt64* size, FILETIME* cTime, FILETIME* aTime, FILETIME* mTime, UInt32* attrib) noexcept = 0;
};

// The record that IStreamGetProps2 fills.
struct CStreamFileProps {
    UInt64 Size;
    UInt64 VolumeId;
    UInt64 FileIdLow;
    UInt64 FileIdHigh;
    UInt32 NumLinks;
    UInt32 Attributes;
    FILETIME CreationTime;
    FILETIME AccessTime;
    FILETIME ModificationTime;
};
// Four 64-bit fields, two 32-bit fields and three FILETIMEs: 32 + 8 + 24 = 64 bytes.
static_assert(sizeof(CStreamFileProps) == 64);

struct IStreamGetProps2 : IUnknown {
    static constexpr GUID iid = SevenZipInterfaceId(0x03, 0x09);
    virtual HRESULT GetProps2(CStreamFileProps* props) noexcept = 0;
};

struct IProgress : IUnknown {
    static constexpr GUID iid = SevenZipInterfaceId(0x00, 0x05);
    virtual HRESULT SetTotal(UInt64 total) noexcept = 0;
    virtual HRESULT SetCompleted(const UInt64* completed) noexcept = 0;
};

struct ICryptoGetTextPassword : IUnknown {
    static constexpr GUID iid = SevenZipInterfaceId(0x05, 0x10);
    virtual HRESULT CryptoGetTextPassword(BSTR* password) noexcept = 0;
};

struct IArchiveOpenCallback : IUnknown {
    static constexpr GUID iid = SevenZipInterfaceId(0x06, 0x10);
    virtual HRESULT SetTotal(const UInt64* files, const UInt64* bytes) noexcept = 0;
    virtual HRESULT SetCompleted(const UInt64* files, const UInt64* bytes) noexcept = 0;
};

struct IArchiveExtractCallback : IProgress {
    static constexpr GUID iid = SevenZipInterfaceId(0x06, 0x20);
    // These three follow IProgress's SetTotal and SetCompleted in the table.
    virtual HRESULT GetStream(UInt32 index, ISequentialOutStream** out, Int32 askMode) noexcept = 0;
    virtual HRESULT PrepareOperation(Int32 askMode) noexcept = 0;
    virtual HRESULT SetOperationResult(Int32 result) noexcept = 0;
};

struct IInArchive : IUnknown {
    static constexpr GUID iid = SevenZipInterfaceId(0x06, 0x60);
    // maxCheckStartPosition is a pointer; CSevenZipArchive passes the address of its scan limit.
    virtual HRESULT Open(
        IInStream* stream, const UInt64* maxCheckStartPosition, IArchiveOpenCallback* callback) noexcept = 0;
    virtual HRESULT Close() noexcept = 0;
    virtual HRESULT GetNumberOfItems(UInt32* count) noexcept = 0;
    // Fills a PROPVARIANT that the caller releases with the library's VariantClear, as
    // CItemProperties does.
    virtual HRESULT GetProperty(UInt32 index, PROPID propId, PROPVARIANT* value) noexcept = 0;
    virtual HRESULT Extract(
        const UInt32* indices, UInt32 count, Int32 testMode, IArchiveExtractCallback* callback) noexcept = 0;
    virtual HRESULT GetArchiveProperty(PROPID propId, PROPVARIANT* value) noexcept = 0;
    virtual HRESULT GetNumberOfProperties(UInt32* count) noexcept = 0;
    virtual HRESULT GetPropertyInfo(UInt32 index, BSTR* name, PROPID* propId, VARTYPE* type) noexcept = 0;
    virtual HRESULT GetNumberOfArchiveProperties(UInt32* count) noexcept = 0;
    // The last of ten slots after IUnknown's three; only their order, not their names, reaches the
    // library.
    virtual HRESULT GetArchivePropertyInfo(UInt32 index, BSTR* name, PROPID* propId, VARTYPE* type) noexcept = 0;
};

// The library's exports.
using CreateObjectFunc = HRESULT (*)(const GUID* clsid, const GUID* iid, void** out);
using GetModulePropFunc = HRESULT (*)(PROPID propId, PROPVARIANT* value);
using VariantClearFunc = HRESULT (*)(PROPVARIANT* value);
