// SPDX-License-Identifier: GPL-3.0-or-later
// The window's very first frame already shows the first game: both fields with their grids,
// with no activation at all (a compositor that does not activate new windows, or a bare X
// server without a window manager). Runs on the real platforms: X11 and Wayland.
#include "tests/ui/window_fixture.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QWindow>

namespace aquastrel::testing {
namespace {

// Notes what a field picture held when its control painted for the first time.
class FirstPaint : public QObject {
public:
    FirstPaint(TImage* image)
        : image_(image) {
        image->installEventFilter(this);
    }
    bool seen = false;
    bool withGrid = false;

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && !seen) {
            seen = true;
            const TFieldPicture& picture = image_->Picture();
            withGrid = picture.IsCreated() && PixelAt(picture, 21, 5) == GridColor &&
                       PixelAt(picture, 5, 21) == GridColor &&
                       CornerOf(picture, 4, 4) == WaterColor;
        }
        return false;
    }

private:
    TImage* image_;
};

// The grid of a field as the screen shows it: a grid line every 21 columns of pixels from the
// first, water between, along a row through the middle of the first cells.
void ExpectGridShown(const QImage& shown, QPoint origin, const char* field) {
    const QColor grid(GridColor.red, GridColor.green, GridColor.blue);
    const QColor water(WaterColor.red, WaterColor.green, WaterColor.blue);
    for (int x = 0; x < 200; ++x) {
        const QColor at = shown.pixelColor(origin + QPoint(x, 10));
        EXPECT_EQ(at, x % 21 == 0 ? grid : water) << field << " x=" << x;
    }
}

TEST(FirstFrame, BothFieldsShowTheirGridsWithoutAnyActivation) {
    ScriptedDialogs dialogs;
    TfmBattle window(dialogs);
    FirstPaint mine(window.myField);
    FirstPaint theirs(window.cField);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    for (int i = 0; i < 100 && !(mine.seen && theirs.seen); ++i)
        QTest::qWait(20);
    ASSERT_TRUE(mine.seen && theirs.seen);
    EXPECT_TRUE(mine.withGrid);
    EXPECT_TRUE(theirs.withGrid);

    // What reached the screen: on X11 the server's own pixels, elsewhere the window's backing.
    QImage shown;
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        shown = window.screen()->grabWindow(window.winId()).toImage();
    } else {
        shown = window.grab().toImage();
    }
    ASSERT_FALSE(shown.isNull());
    shown.setDevicePixelRatio(1);
    ExpectGridShown(shown, window.myField->mapTo(&window, QPoint(0, 0)), "myField");
    ExpectGridShown(shown, window.cField->mapTo(&window, QPoint(0, 0)), "cField");
}

} // namespace
} // namespace aquastrel::testing
