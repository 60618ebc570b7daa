/*
 * Checks text conversions at their edges: lone surrogates, bytes above 127 and long narrow text.
 */
#include "platform/textcodec.h"

#include <gtest/gtest.h>

TEST(TextCodec, ConsoleTextReplacesOnlyLoneSurrogates)
{
    // Each lone surrogate becomes one underscore, while the valid pair between them keeps its four
    // bytes.
    QString text = QStringLiteral("卡/a");
    text.append(QChar(0xD800));                                  // lone high surrogate
    text.append(QString::fromUcs4(U"\U0001F697", 1));            // a valid pair stays
    text.append(QChar(0xDC00));                                  // lone low surrogate
    EXPECT_EQ(ToConsoleText(text), QByteArray("卡/a_\xF0\x9F\x9A\x97_"));
}

TEST(TextCodec, SingleByteTextKeepsEveryByteValue)
{
    // Five bytes give five characters, so the byte-order mark bytes stay as they are.
    const QString text = FromSingleByteText(QByteArray("V\xE9\xEF\xBB\xBF", 5));
    ASSERT_EQ(text.size(), 5);
    EXPECT_EQ(text.at(1).unicode(), 233);
    EXPECT_EQ(text.at(2).unicode(), 0xEF);
}

TEST(TextCodec, NarrowTextHasNoLengthLimit)
{
    const QString longPath = QStringLiteral("/media/技师/CARD/") + QString(500, u'x');
    EXPECT_EQ(FromNarrowText(ToNarrowText(longPath)), longPath);
}
