/*
 * Checks which archive item paths count as inside the output folder, and how a path is split into
 * components at either separator.
 */
#include "archive/itempath.h"

#include <gtest/gtest.h>

TEST(ItemPath, StaysInsideTheOutputFolder)
{
    struct Case {
        const char* path;
        bool inside;
    };
    // Only a whole ".." component climbs, so "..a/b.." and "a/.../b" stay inside. "a/.." is
    // refused even though it ends back at the output folder itself.
    const Case cases[] = {
        { "a.txt", true },
        { "dir/sub/a.txt", true },
        { "dir\\sub\\a.txt", true },
        { "..a/b..", true },
        { "a/.../b", true },
        { "[Content]", true },
        { "/x", false },
        { "\\x", false },
        { "C:\\x", false },
        { "c:x", false },
        { "..", false },
        { "../x", false },
        { "..\\x", false },
        { "a/../../x", false },
        { "a\\..\\x", false },
        { "a/..", false },
    };
    for (const Case& test : cases)
        EXPECT_EQ(IsItemPathInside(QString::fromUtf8(test.path)), test.inside) << test.path;
}

TEST(ItemPath, ComponentsSplitAtEitherSeparator)
{
    EXPECT_EQ(ItemPathComponents(QStringLiteral("a/b\\c//d")), (QStringList { "a", "b", "c", "d" }));
    // Empty components, from a doubled or trailing separator, are dropped, and an empty path gives
    // no components.
    EXPECT_EQ(ItemPathComponents(QStringLiteral("dir/")), QStringList { "dir" });
    EXPECT_TRUE(ItemPathComponents(QString()).isEmpty());
}
