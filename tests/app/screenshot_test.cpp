#include "windowfixture.h"

#include "myprogressbar.h"
#include "zemplardlg.h"

#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QWindow>

namespace {

// The real window on a real X display (Xvfb), photographed from outside with ImageMagick's import:
// white background, the red note and the bar's two colours must be on the screen. With
// ZEMPLAR_SCREENSHOT set, the window's part of the picture is saved there.
using ScreenshotTest = WindowTest;

int CountPixels(const QImage& image, const QRect& area, const std::function<bool(QColor)>& match)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            count += match(image.pixelColor(x, y));
        }
    }
    return count;
}

QRect GlobalRect(const QWidget& widget)
{
    return { widget.mapToGlobal(QPoint(0, 0)), widget.size() };
}

TEST_F(ScreenshotTest, WindowShowsItsColours)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "run under an X server";
    WriteCardFile(QStringLiteral("version.txt"), "V1.0");
    WriteCardFile(QStringLiteral("sn.sim"), "H61WXA");
    OpenWindow();
    const std::u16string item = u"data/sensor/models.db";
    m_dlg->View().SendMessage(WM_EXTRACT_FILE, reinterpret_cast<uintptr_t>(item.c_str()), 0);
    m_dlg->View().SendMessage(WM_EXTRACT_PROGRESS, 62, 0);
    m_dlg->show();
    ASSERT_TRUE(WaitUntil([this] { return m_dlg->windowHandle() && m_dlg->windowHandle()->isExposed(); }));
    // Let the window paint everything before it is photographed.
    for (int i = 0; i < 20; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }

    QTemporaryDir folder;
    const QString shot = folder.filePath(QStringLiteral("screen.png"));
    QProcess import;
    import.start(QStringLiteral("import"), { QStringLiteral("-window"), QStringLiteral("root"), shot });
    ASSERT_TRUE(import.waitForFinished(-1));
    ASSERT_EQ(import.exitCode(), 0) << import.readAllStandardError().constData();
    const QImage screen(shot);
    ASSERT_FALSE(screen.isNull());

    const QRect window = m_dlg->frameGeometry();
    ASSERT_TRUE(screen.rect().contains(window));
    // The empty area left of the note and under the buttons.
    const QRect background(m_dlg->mapToGlobal(QPoint(10, m_dlg->height() - 12)), QSize(40, 6));
    EXPECT_EQ(CountPixels(screen, background, [](QColor c) { return c == Qt::white; }),
        background.width() * background.height());

    const auto* note = m_dlg->findChild<QLabel*>(QStringLiteral("1017"));
    ASSERT_NE(note, nullptr);
    EXPECT_GT(CountPixels(
                  screen, GlobalRect(*note), [](QColor c) { return c.red() > 200 && c.green() < 90 && c.blue() < 90; }),
        20);

    const CMyProgressBar& bar = Bar();
    const QRect barArea = GlobalRect(bar);
    EXPECT_GT(CountPixels(screen, barArea, [](QColor c) { return c == QColor(0, 128, 255); }), bar.FilledWidth());
    EXPECT_GT(CountPixels(screen, barArea, [](QColor c) { return c == QColor(128, 128, 128); }),
        bar.ClientRect().width() - bar.FilledWidth());

    const QString keep = qEnvironmentVariable("ZEMPLAR_SCREENSHOT");
    if (!keep.isEmpty()) {
        EXPECT_TRUE(screen.copy(window).save(keep));
    }
}

} // namespace
