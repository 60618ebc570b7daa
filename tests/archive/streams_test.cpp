/*
 * Exercises the file streams passed to the 7-Zip library: CInFileStream reads a file by path, and
 * COutFileStream creates a new entry inside a folder descriptor. The tests check chunked reads,
 * seeks on both streams, interface queries and reference counts, writes and truncation, refusal of
 * existing entries and links, and the size, time, attribute and identity properties. Every stream
 * is held by CComPtr, so dropping the last reference closes the descriptor.
 */
#include "archive/comptr.h"
#include "archive/fileattributes.h"
#include "archive/filetime.h"
#include "archive/infilestream.h"
#include "archive/outfilestream.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <vector>

namespace {

// 4194304 bytes is 4 MiB, the most a single Read returns.
constexpr UInt32 kChunk = 4194304;

class StreamTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // An O_PATH descriptor of the temporary folder, used as the folder Create makes new
        // entries in.
        m_folder = CFileDescriptor(::open(QFile::encodeName(m_dir.path()).constData(), O_PATH | O_DIRECTORY));
        ASSERT_TRUE(m_folder.IsValid());
    }

    QString Path(const QString& name) const { return m_dir.filePath(name); }

    void WriteBytes(const QString& name, const QByteArray& bytes)
    {
        QFile file(Path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    CComPtr<CInFileStream> OpenIn(const QString& name)
    {
        CComPtr<CInFileStream> stream = CreateCounted<CInFileStream>();
        EXPECT_TRUE(stream->Open(Path(name)));
        return stream;
    }

    CComPtr<COutFileStream> CreateOut(const QString& name)
    {
        CComPtr<COutFileStream> stream = CreateCounted<COutFileStream>();
        EXPECT_TRUE(stream->Create(m_folder.Get(), QFile::encodeName(name)));
        return stream;
    }

    static UInt64 Position(IInStream* stream)
    {
        // The output starts at all ones, so a Seek that never writes it shows up as a failure;
        // origin 1 means "from the current position".
        UInt64 position = ~UInt64(0);
        EXPECT_EQ(stream->Seek(0, 1, &position), S_OK);
        return position;
    }

    QTemporaryDir m_dir;
    CFileDescriptor m_folder;
};

int OpenDescriptorCount()
{
    // Counts the entries of /proc/self/fd. The listing's own descriptor is counted the same way in
    // every call, so differences between counts stay exact.
    return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size());
}

} // namespace

TEST_F(StreamTest, ReadsAreCutToFourMebibytesAndEndWithZeroBytes)
{
    // A file of 10000005 bytes: two reads of 4194304 bytes leave 10000005 - 8388608 = 1611397
    // bytes for the third. After that, reads return 0 bytes with S_OK, and a null count pointer is
    // accepted.
    WriteBytes("big", QByteArray(10000000 + 5, 'r'));
    const CComPtr<CInFileStream> stream = OpenIn("big");
    std::vector<char> buffer(10000000);

    struct Case {
        UInt32 asked;
        UInt32 expected;
    };
    // 4 MiB, 4 MiB, the rest, then the end of the file.
    for (const Case& step : { Case { 10000000, kChunk }, Case { 10000000, kChunk }, Case { 10000000, 1611397 },
             Case { 10000000, 0 }, Case { 1, 0 } }) {
        UInt32 processed = 12345;
        EXPECT_EQ(stream->Read(buffer.data(), step.asked, &processed), S_OK);
        EXPECT_EQ(processed, step.expected);
    }
    EXPECT_EQ(stream->Read(buffer.data(), 1, nullptr), S_OK);
}

TEST_F(StreamTest, SeekCases)
{
    WriteBytes("data", QByteArray(1000, 'd'));
    struct Case {
        const char* name;
        Int64 offset;
        UInt32 origin;
        HRESULT result;
        UInt64 position; // where the file stands afterwards
    };
    // Every case first puts both streams at 100. From there, -4 from the current position gives
    // 96, and -1 from the end of the 1000-byte file gives 999. A 5 GiB offset shows that positions
    // are 64-bit and may pass the end. Origin 3, and a move to -1, both fail and leave the
    // position at 100.
    const Case cases[] = {
        { "from the start", 10, 0, S_OK, 10 },
        { "from the current position", -4, 1, S_OK, 96 },
        { "from the end", -1, 2, S_OK, 999 },
        { "past four gibibytes", Int64(5) << 30, 0, S_OK, UInt64(5) << 30 },
        { "origin 3 moves nothing", 10, 3, STG_E_INVALIDFUNCTION, 100 },
        { "before the start", -101, 1, HResultFromErrno(EINVAL), 100 },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const CComPtr<CInFileStream> in = OpenIn("data");
        const CComPtr<COutFileStream> out = CreateOut(QString::fromLatin1(test.name));
        ASSERT_EQ(in->Seek(100, 0, nullptr), S_OK);
        ASSERT_EQ(out->Seek(100, 0, nullptr), S_OK);

        UInt64 inPosition = 0;
        UInt64 outPosition = 0;
        EXPECT_EQ(in->Seek(test.offset, test.origin, &inPosition), test.result);
        EXPECT_EQ(Position(in.Get()), test.position);
        // The output file is empty, so an offset from its end would give a different position;
        // that origin is checked on the input stream only.
        if (test.origin != 2) {
            EXPECT_EQ(out->Seek(test.offset, test.origin, &outPosition), test.result);
            UInt64 position = 0;
            EXPECT_EQ(out->Seek(0, 1, &position), S_OK);
            EXPECT_EQ(position, test.position);
        }
        if (test.result == S_OK) {
            // The returned position is compared only on success, since a failed Seek makes no
            // promise about it.
            EXPECT_EQ(inPosition, test.position);
        }
    }
}

TEST_F(StreamTest, InStreamAnswersItsOwnInterfacesOnly)
{
    WriteBytes("data", "x");
    const CComPtr<CInFileStream> stream = OpenIn("data");
    IInStream* main = stream.Get();
    struct Case {
        const char* name;
        GUID iid;
        void* part; // the part handed out, null when refused
    };
    const Case cases[] = {
        { "IUnknown", IUnknown::iid, static_cast<IInStream*>(stream.Get()) },
        { "IInStream", IInStream::iid, static_cast<IInStream*>(stream.Get()) },
        { "IStreamGetSize", IStreamGetSize::iid, static_cast<IStreamGetSize*>(stream.Get()) },
        { "IStreamGetProps", IStreamGetProps::iid, static_cast<IStreamGetProps*>(stream.Get()) },
        { "IStreamGetProps2", IStreamGetProps2::iid, static_cast<IStreamGetProps2*>(stream.Get()) },
        { "ISequentialInStream", ISequentialInStream::iid, nullptr },
        { "IOutStream", IOutStream::iid, nullptr },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // out starts pointing at itself, so a refusal that leaves it untouched is caught; a
        // refused query must write null.
        void* out = &out;
        EXPECT_EQ(main->QueryInterface(test.iid, &out), test.part ? S_OK : E_NOINTERFACE);
        EXPECT_EQ(out, test.part);
        // The answer carried a reference of its own: dropping it leaves the holder's.
        if (out) {
            EXPECT_EQ(static_cast<IUnknown*>(out)->Release(), 1u);
        }
    }
}

TEST_F(StreamTest, OutStreamAnswersIOutStreamOnly)
{
    const CComPtr<COutFileStream> stream = CreateOut("out");
    for (const GUID& iid : { IUnknown::iid, IOutStream::iid }) {
        void* out = nullptr;
        EXPECT_EQ(stream->QueryInterface(iid, &out), S_OK);
        EXPECT_EQ(out, static_cast<IOutStream*>(stream.Get()));
        EXPECT_EQ(static_cast<IUnknown*>(out)->Release(), 1u);
    }
    // The same self-pointing start shows that a refused query writes null.
    void* out = &out;
    EXPECT_EQ(stream->QueryInterface(ISequentialOutStream::iid, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
}

TEST_F(StreamTest, WritesEverythingInPiecesAndZeroBytesSucceed)
{
    const QByteArray bytes = QByteArray(10000000, 'w');
    {
        const CComPtr<COutFileStream> stream = CreateOut("out");
        UInt32 processed = 0;
        // Ten million bytes are taken in one call and all reported written. A zero-length write
        // succeeds and reports 0.
        EXPECT_EQ(stream->Write(bytes.constData(), UInt32(bytes.size()), &processed), S_OK);
        EXPECT_EQ(processed, 10000000u);
        EXPECT_EQ(stream->Write(bytes.constData(), 0, &processed), S_OK);
        EXPECT_EQ(processed, 0u);
        EXPECT_EQ(stream->Close(), S_OK);
    }
    QFile file(Path("out"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), bytes);
}

TEST_F(StreamTest, SetSizeBelowThePositionShortensAndKeepsThePosition)
{
    const CComPtr<COutFileStream> stream = CreateOut("out");
    ASSERT_EQ(stream->Write("0123456789abcdef", 16, nullptr), S_OK);
    // Truncating to 4 bytes does not move the position, which stays at 16.
    EXPECT_EQ(stream->SetSize(4), S_OK);
    UInt64 position = 0;
    EXPECT_EQ(stream->Seek(0, 1, &position), S_OK);
    EXPECT_EQ(position, 16u);
    EXPECT_EQ(QFileInfo(Path("out")).size(), 4);
}

TEST_F(StreamTest, CreateRefusesAnEntryAlreadyThereAndNeverFollowsALink)
{
    WriteBytes("victim", "victim");
    ASSERT_EQ(::symlink("victim", QFile::encodeName(Path("link")).constData()), 0);
    // Creating an existing file, or an existing link, fails, and writing never goes through the
    // link to the file it names.
    for (const char* name : { "victim", "link" }) {
        const CComPtr<COutFileStream> stream = CreateCounted<COutFileStream>();
        EXPECT_FALSE(stream->Create(m_folder.Get(), name));
    }
    QFile file(Path("victim"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "victim");
}

TEST_F(StreamTest, OpeningAMissingFileFails)
{
    const CComPtr<CInFileStream> stream = CreateCounted<CInFileStream>();
    EXPECT_FALSE(stream->Open(Path("missing")));
}

TEST_F(StreamTest, DroppingTheLastReferenceClosesTheFile)
{
    WriteBytes("data", "x");
    // Each open stream holds exactly one descriptor; leaving the scope drops the last references
    // and closes both.
    const int before = OpenDescriptorCount();
    {
        const CComPtr<CInFileStream> in = OpenIn("data");
        const CComPtr<COutFileStream> out = CreateOut("out");
        EXPECT_EQ(OpenDescriptorCount(), before + 2);
    }
    EXPECT_EQ(OpenDescriptorCount(), before);
}

TEST_F(StreamTest, FilePropertiesDescribeTheFile)
{
    WriteBytes("data", "twelve bytes");
    ASSERT_EQ(::chmod(QFile::encodeName(Path("data")).constData(), 0444), 0);
    timespec times[2] = { { 1500000000, 0 }, { 1600000000, 500 } };
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(Path("data")).constData(), times, 0), 0);
    struct stat info { };
    ASSERT_EQ(::stat(QFile::encodeName(Path("data")).constData(), &info), 0);
    const CComPtr<CInFileStream> stream = OpenIn("data");

    // Mode 0444 makes the file read-only, which adds the 0x01 bit next to 0x8000, 0x20 and the
    // mode in the upper half.
    const UInt32 attributes = 0x8000 | 0x20 | 0x01 | (UInt32(info.st_mode) << 16);
    UInt64 size = 0;
    EXPECT_EQ(stream->GetSize(&size), S_OK);
    EXPECT_EQ(size, 12u);

    FILETIME accessTime {};
    FILETIME modifiedTime {};
    UInt32 attrib = 0;
    // A null pointer for the creation time is accepted. Only whole seconds are compared, since the
    // modified time has 500 ns more.
    EXPECT_EQ(stream->GetProps(&size, nullptr, &accessTime, &modifiedTime, &attrib), S_OK);
    EXPECT_EQ(attrib, attributes);
    EXPECT_EQ(TimespecFromFileTime(accessTime).tv_sec, 1500000000);
    EXPECT_EQ(TimespecFromFileTime(modifiedTime).tv_sec, 1600000000);

    CStreamFileProps props {};
    EXPECT_EQ(stream->GetProps2(&props), S_OK);
    EXPECT_EQ(props.Size, 12u);
    // The file's identity comes from stat: st_dev as the volume, the inode in the low id, zero in
    // the high id, and a single link.
    EXPECT_EQ(props.VolumeId, UInt64(info.st_dev));
    EXPECT_EQ(props.FileIdLow, UInt64(info.st_ino));
    EXPECT_EQ(props.FileIdHigh, 0u);
    EXPECT_EQ(props.NumLinks, 1u);
    EXPECT_EQ(props.Attributes, attributes);
    EXPECT_EQ(props.ModificationTime.dwLowDateTime, modifiedTime.dwLowDateTime);
    EXPECT_EQ(props.ModificationTime.dwHighDateTime, modifiedTime.dwHighDateTime);
}

TEST_F(StreamTest, SetModifiedTimeLeavesTheAccessTimeAlone)
{
    const CComPtr<COutFileStream> stream = CreateOut("out");
    struct stat before { };
    // The access time is read before the change, and it must be the same afterwards.
    ASSERT_EQ(::stat(QFile::encodeName(Path("out")).constData(), &before), 0);
    EXPECT_TRUE(stream->SetModifiedTime(FileTimeFromTimespec({ 1234567890, 123456700 })));
    struct stat after { };
    ASSERT_EQ(::stat(QFile::encodeName(Path("out")).constData(), &after), 0);
    EXPECT_EQ(after.st_mtim.tv_sec, 1234567890);
    EXPECT_EQ(after.st_mtim.tv_nsec, 123456700);
    EXPECT_EQ(after.st_atim.tv_sec, before.st_atim.tv_sec);
    EXPECT_EQ(after.st_atim.tv_nsec, before.st_atim.tv_nsec);
}
