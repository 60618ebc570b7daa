/*
 * Checks that the 7-Zip library loader accepts the built library and refuses other builds and
 * untrusted paths.
 */
#include "archive/sevenziplibrary.h"

#include <gtest/gtest.h>

TEST(SevenZipLibrary, LoadsTheLibraryThatFollowsOurConvention)
{
    CSevenZipLibrary library;
    ASSERT_TRUE(library.Load(QStringLiteral(ZEMPLAR_TEST_7Z_SO)));
    EXPECT_TRUE(library.IsLoaded());

    void* object = nullptr;
    EXPECT_EQ(library.CreateObject(CLSID_7zFormat, IInArchive::iid, &object), S_OK);
    ASSERT_NE(object, nullptr);
    // CreateObject hands out a raw pointer with its own reference, which is released here.
    static_cast<IInArchive*>(object)->Release();
}

TEST(SevenZipLibrary, RefusesOtherBuildsAndPathsItCannotTrust)
{
    // Besides the two libraries named by test macros, a bare relative name, an empty path and a
    // missing file are each refused, and the loader stays unloaded.
    const char* paths[] = { ZEMPLAR_TEST_STANDIN_OLD_CONVENTION, ZEMPLAR_TEST_STANDIN_NO_CONVENTION, "7z.so", "",
        "/nonexistent/7z.so" };
    for (const char* path : paths) {
        SCOPED_TRACE(path);
        CSevenZipLibrary library;
        EXPECT_FALSE(library.Load(QString::fromUtf8(path)));
        EXPECT_FALSE(library.IsLoaded());
    }
}
