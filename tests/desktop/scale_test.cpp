// SPDX-License-Identifier: GPL-3.0-or-later
// At the desktop's scale factor (the suite runs this on screens of 96, 120, 144, 192 and 288
// dots per inch: 1, 1.25, 1.5, 2 and 3), every grid line of a field is equally wide in device
// pixels, and the whole window fits on the screen.
#include "tests/ui/window_fixture.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>
#include <iostream>
#include <set>

namespace aquastrel::testing {
namespace {

// The widths of the runs of grid colour along a line of device pixels.
std::vector<int> GridRuns(const QImage& image, QPoint from, QPoint step, int length) {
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
    if (run > 0)
        runs.push_back(run);
    return runs;
}

TEST(Scale, GridLinesAreEvenAndTheWindowFitsTheScreen) {
    ScriptedDialogs dialogs;
    TfmBattle window(dialogs);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QScreen* screen = window.screen();
    ASSERT_NE(screen, nullptr);
    const qreal ratio = window.devicePixelRatio();
    std::cout << "screen " << screen->logicalDotsPerInch() << " dpi, " << screen->size().width()
              << " x " << screen->size().height() << " logical, device pixel ratio " << ratio
              << "\n";
    EXPECT_EQ(ratio, std::round(ratio)) << "a whole scale factor";
    EXPECT_TRUE(screen->availableGeometry().contains(window.frameGeometry()))
        << window.frameGeometry().width() << " x " << window.frameGeometry().height();

    const QImage shot = window.grab().toImage();
    for (TImage* field : {window.myField, window.cField}) {
        const QPoint origin = field->mapTo(&window, QPoint(0, 0)) * ratio;
        const int across = static_cast<int>(std::lround(10 * ratio));
        const std::vector<int> columns = GridRuns(shot, origin + QPoint(0, across), QPoint(1, 0),
                                                  static_cast<int>(field->width() * ratio));
        const std::vector<int> rows = GridRuns(shot, origin + QPoint(across, 0), QPoint(0, 1),
                                               static_cast<int>(field->height() * ratio));
        const std::set<int> widths(columns.begin(), columns.end());
        const std::set<int> heights(rows.begin(), rows.end());
        EXPECT_GE(columns.size(), 10u) << field->objectName().toStdString();
        EXPECT_GE(rows.size(), 9u) << field->objectName().toStdString();
        EXPECT_EQ(widths.size(), 1u) << field->objectName().toStdString();
        EXPECT_EQ(heights.size(), 1u) << field->objectName().toStdString();
        if (!widths.empty()) {
            EXPECT_EQ(*widths.begin(), static_cast<int>(ratio));
        }
        std::cout << field->objectName().toStdString() << ": grid lines";
        for (const int w : widths)
            std::cout << " " << w;
        std::cout << " device pixels wide\n";
    }
}

} // namespace
} // namespace aquastrel::testing
