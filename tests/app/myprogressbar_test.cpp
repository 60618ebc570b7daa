/*
 * Tests of CMyProgressBar's state and drawing. Range, position and caption are checked through the
 * bar's accessors, colours through a grab of the shown widget, and repaints through an event
 * filter that counts paint events. With Show(300), a 50% fill is 150 pixels, so the drawing area
 * is 300 pixels wide.
 */
#include "myprogressbar.h"

#include <QCoreApplication>
#include <QImage>
#include <gtest/gtest.h>

namespace {

// A bar whose drawing area is width pixels wide, shown so that it really paints.
class ProgressBarTest : public ::testing::Test {
protected:
    void Show(int width)
    {
        m_bar.resize(width + 2, 24);
        m_bar.SetRange(0, 100);
        m_bar.show();
        QCoreApplication::processEvents();
    }

    QRgb PixelAt(int x)
    {
        const QImage image = m_bar.grab().toImage();
        // Masks off alpha so that colours compare as plain RGB. It samples one row below the
        // client top, with x counted from the client's left edge.
        return image.pixel(m_bar.ClientRect().left() + x, m_bar.ClientRect().top() + 1) & 0xFFFFFF;
    }

    CMyProgressBar m_bar;
};

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    int m_nPaints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            ++m_nPaints;
        }
        // Returning false lets every paint reach the bar; the filter only counts.
        return false;
    }
};

TEST_F(ProgressBarTest, StartsWithItsOwnRangeAndPosition)
{
    // Before any SetRange the bar reports position 50 but a zero fill. SetRange resets the
    // position to the range's low end, so 10 in 10..20 reads 0%.
    EXPECT_EQ(m_bar.GetPos(), 50);
    EXPECT_EQ(m_bar.FilledWidth(), 0);
    EXPECT_EQ(m_bar.GetText(), QString());
    m_bar.SetRange(10, 20);
    EXPECT_EQ(m_bar.GetPos(), 10);
    EXPECT_EQ(m_bar.Caption(), QStringLiteral("(0%)"));
}

TEST_F(ProgressBarTest, PercentageIsTruncatedDoubleRatio)
{
    Show(300);
    const struct {
        int pos;
        const char* caption;
    } cases[] = { { 0, "Downloading...(0%)" }, { 29, "Downloading...(28%)" }, { 50, "Downloading...(50%)" },
        { 57, "Downloading...(56%)" }, { 58, "Downloading...(57%)" }, { 100, "Downloading...(100%)" },
        { 150, "Downloading...(150%)" } };
    m_bar.SetText(QStringLiteral("Downloading..."));
    for (const auto& c : cases) {
        m_bar.SetPos(c.pos);
        EXPECT_EQ(m_bar.Caption(), QString::fromLatin1(c.caption)) << c.pos;
    }
}

TEST_F(ProgressBarTest, SetPosReturnsPreviousAndKeepsFilledWidth)
{
    Show(300);
    // SetPos returns the previous position, which is 0 here because Show's SetRange reset it.
    EXPECT_EQ(m_bar.SetPos(50), 0);
    EXPECT_EQ(m_bar.FilledWidth(), 150);
    // 300 x 0.29 lands on 87.0 exactly, unlike 0.29 x 100.0.
    EXPECT_EQ(m_bar.SetPos(29), 50);
    EXPECT_EQ(m_bar.FilledWidth(), 87);
    // Calling SetRange again, even with an unchanged range, resets both the position and the fill.
    m_bar.SetRange(0, 100);
    EXPECT_EQ(m_bar.FilledWidth(), 0);
    EXPECT_EQ(m_bar.GetPos(), 0);
}

TEST_F(ProgressBarTest, PaintsFilledAndUnfilledParts)
{
    Show(300);
    m_bar.SetPos(50);
    // The filled columns 0..FilledWidth-1 are (0,128,255) and the rest are (128,128,128). Position
    // 250 is past the range and fills up to the last column.
    EXPECT_EQ(PixelAt(0), qRgb(0, 128, 255) & 0xFFFFFF);
    EXPECT_EQ(PixelAt(149), qRgb(0, 128, 255) & 0xFFFFFF);
    EXPECT_EQ(PixelAt(150), qRgb(128, 128, 128) & 0xFFFFFF);
    EXPECT_EQ(PixelAt(299), qRgb(128, 128, 128) & 0xFFFFFF);
    m_bar.SetPos(0);
    EXPECT_EQ(PixelAt(0), qRgb(128, 128, 128) & 0xFFFFFF);
    m_bar.SetPos(250);
    EXPECT_EQ(PixelAt(299), qRgb(0, 128, 255) & 0xFFFFFF);
}

TEST_F(ProgressBarTest, CaptionOnlyWithTextOrNonZeroPosition)
{
    // The bar is not shown here: caption visibility depends only on text and position.
    m_bar.SetRange(0, 100);
    EXPECT_FALSE(m_bar.ShowsCaption());
    m_bar.SetPos(50);
    EXPECT_TRUE(m_bar.ShowsCaption());
    EXPECT_EQ(m_bar.Caption(), QStringLiteral("(50%)"));
    // Zero itself hides the text, not the lower end of the range.
    m_bar.SetRange(-10, 10);
    m_bar.SetPos(0);
    EXPECT_FALSE(m_bar.ShowsCaption());
    m_bar.SetPos(-10);
    EXPECT_TRUE(m_bar.ShowsCaption());
    m_bar.SetPos(0);
    m_bar.SetText(QStringLiteral("Upgrading..."));
    EXPECT_TRUE(m_bar.ShowsCaption());
}

TEST_F(ProgressBarTest, EmptyCaptionAtZeroDrawsNoText)
{
    Show(300);
    // Position 0 with no text shows no caption, so every client pixel must be the unfilled grey.
    m_bar.SetPos(0);
    const QImage image = m_bar.grab().toImage();
    const QRect client = m_bar.ClientRect();
    for (int y = client.top(); y <= client.bottom(); ++y) {
        for (int x = client.left(); x <= client.right(); ++x) {
            ASSERT_EQ(image.pixel(x, y) & 0xFFFFFF, qRgb(128, 128, 128) & 0xFFFFFF) << x << "," << y;
        }
    }
}

TEST_F(ProgressBarTest, RepaintsOnlyWhenFilledWidthChanges)
{
    Show(300);
    PaintCounter counter;
    m_bar.installEventFilter(&counter);
    m_bar.SetPos(10);
    EXPECT_EQ(counter.m_nPaints, 1) << "a changed width paints at once";
    // 10.2% of 300 pixels is still 30 pixels.
    m_bar.SetRange(0, 1000);
    m_bar.SetPos(100);
    counter.m_nPaints = 0;
    // 100 and 101 of 1000 on 300 pixels give 30.0 and 30.3, both truncated to 30. The percentage
    // stays 10 as well, so nothing visible changes and no paint may follow.
    m_bar.SetPos(101);
    QCoreApplication::processEvents();
    EXPECT_EQ(counter.m_nPaints, 0);
    EXPECT_EQ(m_bar.FilledWidth(), 30);
    m_bar.SetText(QStringLiteral("Unpacking..."));
    QCoreApplication::processEvents();
    EXPECT_EQ(counter.m_nPaints, 1) << "a new caption paints";
}

TEST_F(ProgressBarTest, EmptyRangePaintsNothingOfTheBar)
{
    Show(300);
    // SetRange(5, 5) gives a zero span; neither bar colour may then appear at x = 10.
    m_bar.SetRange(5, 5);
    // The test forces a paint so that the check does not depend on whether SetRange schedules one.
    m_bar.update();
    QCoreApplication::processEvents();
    const QRgb pixel = PixelAt(10);
    EXPECT_NE(pixel, qRgb(0, 128, 255) & 0xFFFFFF);
    EXPECT_NE(pixel, qRgb(128, 128, 128) & 0xFFFFFF);
}

} // namespace
