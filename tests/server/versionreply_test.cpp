/*
 * Tests ParseVersionReply, which turns reply text into a VersionReply whose four members are each
 * either supplied or not. A reply is accepted only when it is a JSON object with a truthy success
 * and an object under data; otherwise nothing is supplied. Within data, a member is supplied only
 * when it is a string. Names match whatever their case, and the first of two equal names counts.
 */
#include "server/versionreply.h"

#include <gtest/gtest.h>

namespace {

const QString FullData = QStringLiteral(
    R"("data":{"version":"V1.25","verDate":"2024-03-01","verDesc":"fixes","ossPath":"http://h/ruk.7z"})");

QString Reply(const QString& success)
{
    // Builds a full reply whose success is the given raw JSON text.
    return QStringLiteral("{\"success\":%1,%2}").arg(success, FullData);
}

struct Case {
    const char* name;
    QString reply;
    bool accepted;
};

void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.name;
}

class VersionReplyAcceptance : public testing::TestWithParam<Case> { };

TEST_P(VersionReplyAcceptance, SuppliesAllFourOnlyWhenAccepted)
{
    const VersionReply reply = ParseVersionReply(GetParam().reply);
    if (GetParam().accepted) {
        EXPECT_EQ(reply.version, QStringLiteral("V1.25"));
        EXPECT_EQ(reply.verDate, QStringLiteral("2024-03-01"));
        EXPECT_EQ(reply.verDesc, QStringLiteral("fixes"));
        EXPECT_EQ(reply.ossPath, QStringLiteral("http://h/ruk.7z"));
    } else {
        EXPECT_FALSE(reply.version || reply.verDate || reply.verDesc || reply.ossPath);
    }
}

// The numbers fit a rule that accepts a number once its whole part is non-zero: 1.5 and -1 are
// accepted, 0.5 and -0.5 are not. Strings, null, objects, arrays and an absent success are all
// refused.
INSTANTIATE_TEST_SUITE_P(Success, VersionReplyAcceptance,
    testing::Values(Case { "true", Reply("true"), true }, Case { "one", Reply("1"), true },
        Case { "two", Reply("2"), true }, Case { "minusOne", Reply("-1"), true },
        Case { "oneAndAHalf", Reply("1.5"), true }, Case { "huge", Reply("1e300"), true },
        Case { "false", Reply("false"), false }, Case { "zero", Reply("0"), false },
        Case { "half", Reply("0.5"), false }, Case { "minusHalf", Reply("-0.5"), false },
        Case { "stringOne", Reply("\"1\""), false }, Case { "stringTrue", Reply("\"true\""), false },
        Case { "null", Reply("null"), false }, Case { "object", Reply("{\"a\":1}"), false },
        Case { "array", Reply("[1]"), false }, Case { "absent", QStringLiteral("{%1}").arg(FullData), false }),
    [](const auto& info) { return std::string(info.param.name); });

// Names match regardless of case, leading control bytes and whitespace are skipped, and text after
// the object is ignored. A byte order mark, non-JSON text, a reply cut at 40 characters inside
// data, a top-level array, and data that is not an object or is absent are all refused. In
// otherMembersIgnored, FullData.mid(8) drops the eight characters of "data":{ so that a size
// member can come first inside data.
INSTANTIATE_TEST_SUITE_P(Shape, VersionReplyAcceptance,
    testing::Values(Case { "capitalNames",
                        QStringLiteral(R"({"SUCCESS":true,"DATA":{"VERSION":"V1.25","VERDATE":"2024-03-01",)"
                                       R"("VERDESC":"fixes","OSSPATH":"http://h/ruk.7z"}})"),
                        true },
        Case { "leadingControlBytes", QStringLiteral("\x01\x02\t\r\n \x1f") + Reply("1"), true },
        Case { "trailingText", Reply("1") + QStringLiteral("}} trailing <html>"), true },
        Case { "otherMembersIgnored",
            QStringLiteral(R"({"code":7,"success":1,"data":{"size":3,)") + FullData.mid(8) + u'}', true },
        Case { "byteOrderMark", QChar(0xFEFF) + Reply("1"), false },
        Case { "notJson", QStringLiteral("<html><body>Not Found</body></html>"), false },
        Case { "cutShort", Reply("1").left(40), false }, Case { "topLevelArray", u'[' + Reply("1") + u']', false },
        Case { "dataNotObject", QStringLiteral(R"({"success":1,"data":["V1.25"]})"), false },
        Case { "dataAbsent", QStringLiteral(R"({"success":1})"), false }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(VersionReply, MembersThatAreNotStringsAreNotSupplied)
{
    // Each value is a JSON type other than a string.
    for (const char* value : { "1.25", "true", "false", "null", "{}", "[\"V1\"]" }) {
        SCOPED_TRACE(value);
        const VersionReply reply = ParseVersionReply(
            QStringLiteral(R"({"success":1,"data":{"version":%1,"verDate":"d","verDesc":"n","ossPath":"p"}})")
                .arg(value));
        EXPECT_FALSE(reply.version);
        EXPECT_EQ(reply.verDate, QStringLiteral("d"));
        EXPECT_EQ(reply.verDesc, QStringLiteral("n"));
        EXPECT_EQ(reply.ossPath, QStringLiteral("p"));
    }
}

TEST(VersionReply, AbsentMembersAreNotSuppliedAndEmptyStringsAre)
{
    // An empty string is supplied as empty text, while members absent from data stay unsupplied.
    const VersionReply reply = ParseVersionReply(QStringLiteral(R"({"success":1,"data":{"version":""}})"));
    EXPECT_EQ(reply.version, QString());
    EXPECT_FALSE(reply.verDate || reply.verDesc || reply.ossPath);
}

TEST(VersionReply, FirstOfEqualNamesCounts)
{
    // Because names match whatever their case, Version and version are the same name and the first
    // one wins; the later success of 0 is ignored too.
    const VersionReply reply = ParseVersionReply(
        QStringLiteral(R"({"success":1,"success":0,"data":{"Version":"first","version":"second"}})"));
    EXPECT_EQ(reply.version, QStringLiteral("first"));
}

TEST(VersionReply, ChineseNotesAndEscapesArriveAsTheSameCharacters)
{
    const QString notes = QStringLiteral("修复胎压传感器学习问题；新增车型 😀");
    const VersionReply reply = ParseVersionReply(
        QStringLiteral(R"({"success":true,"data":{"verDesc":"%1","version":"V\u4e2d\ud83d\ude00\n"}})").arg(notes));
    EXPECT_EQ(reply.verDesc, notes);
    EXPECT_EQ(reply.version, QStringLiteral("V中😀\n"));
}

} // namespace
