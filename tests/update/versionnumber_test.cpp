/*
 * Tests how version reply strings are read as floats and the newer-version check built on that
 * reading, each as a table of cases run in a loop. Every failed expectation is tagged with its
 * input text, so the failing case is named in the output.
 */
#include "update/versionnumber.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

// One parse case: the raw reply text and the exact float VersionNumber must return for it.
struct NumberCase {
    const char16_t* text;
    float number;
};

TEST(VersionNumber, ReadsTheTextAfterItsFirstCharacter)
{
    const float infinity = std::numeric_limits<float>::infinity();
    // The first character is dropped whatever it is, so 版2.5 reads 2.5 but V版2.5 reads 0. Reading
    // stops at the first character that can't extend the number, hex, inf and nan read 0, and
    // out-of-range exponents give infinity or 0.
    const NumberCase cases[] = {
        { u"V2.15", 2.15f },
        { u"V1.10", 1.1f },
        { u"", 0.0f },
        { u"V", 0.0f },
        { u"NULL", 0.0f },
        { u"Connection server failed!", 0.0f },
        { u"V \t3.5", 3.5f },
        { u"V+1.5", 1.5f },
        { u"V-1.5", -1.5f },
        { u"V.5", 0.5f },
        { u"V5.", 5.0f },
        { u"V1e2", 100.0f },
        { u"V1.5e", 1.5f },
        { u"V1.2.3", 1.2f },
        { u"V2.15beta", 2.15f },
        { u"V0x10", 0.0f },
        { u"Vinf", 0.0f },
        { u"Vnan", 0.0f },
        { u"V1e40", infinity },
        { u"V-1e40", -infinity },
        { u"V1e-50", 0.0f },
        { u"版2.5", 2.5f },
        { u"V版2.5", 0.0f },
    };
    for (const auto& c : cases)
        EXPECT_EQ(VersionNumber(QString::fromUtf16(c.text)), c.number) << QString::fromUtf16(c.text).toStdString();
}

struct NewerCase {
    const char16_t* latest;
    const char16_t* current;
    bool newer;
};

TEST(VersionNumber, ServerIsNewerOnlyWithAStrictlyGreaterFloat)
{
    // Only a strictly greater float counts. V1.10 reads 1.1, which is below 1.9, and text that
    // reads 0 is never newer than NULL.
    const NewerCase cases[] = {
        { u"V2.0", u"V1.0", true },
        { u"V1.10", u"V1.9", false }, // 1.1 against 1.9
        { u"V2.10", u"V2.1", false }, // equal numbers
        { u"V2.1", u"V2.1", false },
        { u"V1.0", u"NULL", true },
        { u"Connection server failed!", u"NULL", false },
        { u"Connection server failed!", u"V0.5", false },
        { u"V1.00000002", u"V1.00000001", false }, // differ only beyond float precision
        { u"V1.0000002", u"V1.0000001", true },
        { u"V1e40", u"V999", true },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsNewerVersion(QString::fromUtf16(c.latest), QString::fromUtf16(c.current)), c.newer)
            << QString::fromUtf16(c.latest).toStdString() << " against " << QString::fromUtf16(c.current).toStdString();
    }
}

} // namespace
