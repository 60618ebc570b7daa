/*
 * Checks the conversions between stored archive attributes and Unix modes, and between FILETIME
 * values and timespec. As the cases read, an attribute word carries the 0x8000 flag with a Unix
 * mode in its upper 16 bits, so 0x81A48020 holds S_IFREG | 0644.
 */
#include "archive/fileattributes.h"
#include "archive/filetime.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

TEST(FileAttributes, PermissionsFromStoredAttributes)
{
    struct Case {
        const char* name;
        uint32_t attributes;
        mode_t current;
        std::optional<mode_t> permissions;
    };
    // Stored and current bits combine: 0x41688010 stores folder mode 0550, and the folder's
    // current owner bits 7 turn that into 0750. A stored link type, or a link on disk, gives no
    // change at all.
    const Case cases[] = {
        { "unix file 0644", 0x81A48020, S_IFREG | 0600, 0644 },
        { "unix file keeps only 0777 bits", 0x8FED8020, S_IFREG | 0644, 0755 },
        { "unix folder keeps its owner's access", 0x41688010, S_IFDIR | 0755, 0750 },
        { "stored link mode is no permission", 0xA1FF8020, S_IFREG | 0644, std::nullopt },
        { "windows read-only file loses write", 0x21, S_IFREG | 0664, 0444 },
        { "windows writable file stays", 0x20, S_IFREG | 0644, std::nullopt },
        { "windows read-only folder stays", 0x11, S_IFDIR | 0755, std::nullopt },
        { "a link on disk is never changed", 0x81A48020, S_IFLNK | 0777, std::nullopt },
    };
    for (const Case& test : cases)
        EXPECT_EQ(PermissionsFromAttributes(test.attributes, test.current), test.permissions) << test.name;
}

TEST(FileAttributes, AttributesAsTheLibraryReportsThem)
{
    // A read-only 0444 mode also sets the low 0x01 bit (0x81248021), and a folder sets 0x10 in
    // place of 0x20.
    EXPECT_EQ(AttributesFromMode(S_IFREG | 0644), 0x81A48020u);
    EXPECT_EQ(AttributesFromMode(S_IFDIR | 0755), 0x41ED8010u);
    EXPECT_EQ(AttributesFromMode(S_IFREG | 0444), 0x81248021u);
}

TEST(FileTime, ConvertsAroundTheUnixEpoch)
{
    const FILETIME epoch = FileTimeFromTimespec({ 0, 0 });
    // 116444736000000000 is the number of 100 ns ticks from 1601 to 1970, so the Unix epoch must
    // land exactly there.
    EXPECT_EQ(uint64_t(epoch.dwHighDateTime) << 32 | epoch.dwLowDateTime, 116444736000000000u);

    // 123456700 ns and 500 ns are multiples of 100 ns, the FILETIME step, so both round trips are
    // exact, including the one before 1970.
    const timespec later = TimespecFromFileTime(FileTimeFromTimespec({ 1614834367, 123456700 }));
    EXPECT_EQ(later.tv_sec, 1614834367);
    EXPECT_EQ(later.tv_nsec, 123456700);

    const timespec earlier = TimespecFromFileTime(FileTimeFromTimespec({ -1, 500 }));
    EXPECT_EQ(earlier.tv_sec, -1);
    EXPECT_EQ(earlier.tv_nsec, 500);

    // -20000000000 seconds lies before 1601, which no FILETIME can hold; the result has both
    // halves zero.
    const FILETIME beforeFileTimes = FileTimeFromTimespec({ -20000000000, 0 });
    EXPECT_EQ(beforeFileTimes.dwLowDateTime | beforeFileTimes.dwHighDateTime, 0u);
}
