// SPDX-License-Identifier: GPL-3.0-or-later
// At the desktop's scale factor (the suite runs this at 1 to 3 on screens of 1366 x 768 to
// 2560 x 1440), the window fits the screen's work area at a scale near the desktop's, and every
// grid line of a field is equally wide in device pixels.
#include "tests/ui/window_fixture.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <set>

namespace aquastrel::testing {
namespace {

// The widths of the runs of grid colour along a line of device pixels.
std::vector<int> GridRuns(const QImage& image, QPoint from, QPoint step, int length) {
    // Pixels are compared for exact equality, so a blended edge pixel ends a run instead of
    // widening it.
    const QColor grid(GridColor.red, GridColor.green, GridColor.blue);
    std::vector<int> runs;
    int run = 0;
    for (int i = 0; i < length; ++i) {
        if (image.pixelColor(from + step * i) == grid) {
            ++run;
        } else if (run > 0) {
            runs.push_back(run);
            run = 0;
        }
    }
    // A run that reaches the end of the line has no other pixel after it to close it.
    if (run > 0)
        runs.push_back(run);
    return runs;
}

TEST(Scale, TheWindowFitsNearTheDesktopsScaleWithEvenGridLines) {
    const qreal desktop =
        qEnvironmentVariable("AQUASTREL_DESKTOP_SCALE", QStringLiteral("1")).toDouble();
    ScriptedDialogs dialogs;
    TfmBattle window(dialogs);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::qWait(100);
    const QScreen* screen = window.screen();
    ASSERT_NE(screen, nullptr);
    const qreal ratio = window.devicePixelRatio();
    const QRect area = screen->availableGeometry();
    const QRect outer = window.frameGeometry();
    std::cout << "desktop scale " << desktop << ", work area " << qRound(area.width() * ratio)
              << " x " << qRound(area.height() * ratio) << " device pixels; device pixel ratio "
              << ratio << ", window " << qRound(outer.width() * ratio) << " x "
              << qRound(outer.height() * ratio) << "\n";
    EXPECT_TRUE(area.contains(outer)) << outer.width() << " x " << outer.height() << " in "
                                      << area.width() << " x " << area.height();
    // As near the desktop's scale as the screen leaves room for.
    const qreal fits =
        std::min(area.width() * ratio / outer.width(), area.height() * ratio / outer.height());
    EXPECT_GE(ratio, 0.85 * std::min(desktop, fits));
    EXPECT_LE(ratio, 1.15 * desktop);

    const QImage shot = window.grab().toImage();
    const int line = std::max(1, static_cast<int>(std::lround(ratio)));
    for (TImage* field : {window.myField, window.cField}) {
        // The field's device pixels, as the window's drawing rounds its edges.
        const QPoint at = field->mapTo(&window, QPoint(0, 0));
        const QPoint from(static_cast<int>(std::lround(at.x() * ratio)),
                          static_cast<int>(std::lround(at.y() * ratio)));
        const QPoint to(static_cast<int>(std::lround((at.x() + field->width()) * ratio)),
                        static_cast<int>(std::lround((at.y() + field->height()) * ratio)));
        const int across = static_cast<int>(std::lround(10 * ratio));
        const std::vector<int> columns =
            GridRuns(shot, from + QPoint(0, across), QPoint(1, 0), to.x() - from.x());
        const std::vector<int> rows =
            GridRuns(shot, from + QPoint(across, 0), QPoint(0, 1), to.y() - from.y());
        const std::string name = field->objectName().toStdString();
        EXPECT_GE(columns.size(), 10u) << name;
        EXPECT_GE(rows.size(), 10u) << name;
        EXPECT_EQ(std::set<int>(columns.begin(), columns.end()), std::set<int>{line}) << name;
        EXPECT_EQ(std::set<int>(rows.begin(), rows.end()), std::set<int>{line}) << name;
        std::cout << name << ": grid lines";
        for (const int w : columns)
            std::cout << " " << w;
        std::cout << " /";
        for (const int w : rows)
            std::cout << " " << w;
        std::cout << " device pixels wide\n";
    }
}

} // namespace
} // namespace aquastrel::testing
