// SPDX-License-Identifier: GPL-3.0-or-later
// The window under a Wayland compositor (weston_run.sh starts Weston): its own title bar offers
// minimise and close but no maximise, neither of its buttons ends the program, and a game is
// set up, placed and played without the window ever being activated.
#include "tests/ui/window_fixture.h"
#include "ui/widgets/title_bar.h"

#include <QApplication>
#include <QTimer>
#include <QWindow>

#include <set>

namespace aquastrel::testing {
namespace {

class WaylandTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
            GTEST_SKIP() << "Wayland only";
        window = std::make_unique<TfmBattle>(dialogs, CountingClock(2024));
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    const Game& State() const { return window->Match().State(); }

    // Every part of the title bar a pointer can reach, sampled along its middle.
    std::set<QStyle::SubControl> Parts() const {
        std::set<QStyle::SubControl> parts;
        const TTitleBar* bar = window->titleBar;
        for (int x = 0; x < bar->width(); ++x)
            parts.insert(bar->PartAt(QPoint(x, bar->height() / 2)));
        return parts;
    }

    ScriptedDialogs dialogs;
    std::unique_ptr<TfmBattle> window;
};

TEST_F(WaylandTest, TheTitleBarOffersMinimiseAndCloseButNoMaximise) {
    // The toolkit draws no decorations of its own: they would offer maximise.
    EXPECT_TRUE(window->windowHandle()->flags() & Qt::FramelessWindowHint);
    ASSERT_NE(window->titleBar, nullptr);
    EXPECT_EQ(window->titleBar->geometry(),
              QRect(0, 0, window->width(), window->titleBar->height()));
    EXPECT_EQ(window->client->size(), QSize(703, 333));
    // It is shown at its designed size, the smallest it takes.
    EXPECT_EQ(window->size(), window->minimumSize());
    const std::set<QStyle::SubControl> parts = Parts();
    for (const QStyle::SubControl present :
         {QStyle::SC_TitleBarSysMenu, QStyle::SC_TitleBarLabel, QStyle::SC_TitleBarMinButton,
          QStyle::SC_TitleBarCloseButton})
        EXPECT_TRUE(parts.count(present)) << present;
    for (const QStyle::SubControl absent :
         {QStyle::SC_TitleBarMaxButton, QStyle::SC_TitleBarNormalButton,
          QStyle::SC_TitleBarShadeButton, QStyle::SC_TitleBarContextHelpButton})
        EXPECT_FALSE(parts.count(absent)) << absent;
}

TEST_F(WaylandTest, APlacementAndAShotWithoutActivation) {
    EXPECT_EQ(CornerOf(State().myField, 0, 0), WaterColor);
    EXPECT_EQ(ShipCells(State().cShips), 20);
    QTest::mouseClick(window->bbOkSet, Qt::LeftButton);
    ASSERT_FALSE(window->Panel3->isHidden());
    // The four-deck ship, upright from the corner, with the mouse.
    const QPoint corner = window->myField->mapTo(window.get(), QPoint(5, 5));
    QTest::mousePress(window->windowHandle(), Qt::LeftButton, {}, corner);
    QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {}, corner);
    EXPECT_EQ(State().myShips.at(0, 0), 4);
    EXPECT_EQ(CornerOf(State().myField, 0, 0), ShipColor);
    QTest::mouseClick(window->Auto, Qt::LeftButton);
    QTest::mouseClick(window->bbOK, Qt::LeftButton);
    ASSERT_TRUE(window->cField->isEnabled());
    // A shot at a ship of the computer: a hit keeps the turn.
    const TCell target = CellsHolding(State().cShips, 4).front();
    const QPoint at =
        window->cField->mapTo(window.get(), QPoint(21 * target.col + 10, 21 * target.row + 10));
    QTest::mousePress(window->windowHandle(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {}, at);
    EXPECT_EQ(State().myHits, 1);
    EXPECT_EQ(CornerOf(State().cField, target.row, target.col), WoundedColor);
    // What the compositor is handed shows it.
    QTest::qWait(100);
    const QImage shown = window->grab().toImage();
    const QPoint cell =
        window->cField->mapTo(window.get(), QPoint(21 * target.col + 3, 21 * target.row + 3));
    EXPECT_EQ(shown.pixelColor(cell),
              QColor(WoundedColor.red, WoundedColor.green, WoundedColor.blue));
}

TEST_F(WaylandTest, MinimiseThenCloseFromTheTitleBarEndNothingElse) {
    TTitleBar* bar = window->titleBar;
    ASSERT_NE(bar, nullptr);
    // The icon opens the system menu: minimise and close, nothing to maximise.
    QStringList items;
    QTimer::singleShot(300, [&items] {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            for (const QAction* action : popup->actions())
                items << action->text();
            popup->close();
        }
    });
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->PartRect(QStyle::SC_TitleBarSysMenu).center());
    items.removeAll(QString());
    EXPECT_EQ(items, QStringList({QStringLiteral("Свернуть"), QStringLiteral("Закрыть")}));
    QTest::mouseClick(bar, Qt::LeftButton, {},
                      bar->PartRect(QStyle::SC_TitleBarMinButton).center());
    // The compositor hides the window (weston_run.sh finds the request in the protocol log) and
    // tells nothing back; the program goes on.
    QTest::qWait(200);
    // Still serving: a new game is set up and painted.
    window->N2->trigger();
    EXPECT_FALSE(window->pnSet->isHidden());
    window->showNormal();
    QTest::qWait(200);
    QTest::mouseClick(bar, Qt::LeftButton, {},
                      bar->PartRect(QStyle::SC_TitleBarCloseButton).center());
    QTest::qWait(200);
    EXPECT_FALSE(window->isVisible());
}

} // namespace
} // namespace aquastrel::testing
