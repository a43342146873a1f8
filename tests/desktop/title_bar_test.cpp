// SPDX-License-Identifier: GPL-3.0-or-later
// The window's own title bar (the Wayland one) on a window of its own: used for every Wayland
// platform name, Alt+Space opens its menu (not a focused check box), assistive technology reads
// it under the window's title, it is drawn active or not as the window is, and a press on close
// that slides off closes nothing.
#include "ui/widgets/title_bar.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace aquastrel {
namespace {

TEST(TitleBar, IsTheWindowsOnEveryWaylandPlatform) {
    // Exact comparison with "wayland" would miss the two longer names, and a search for "egl"
    // would wrongly take in eglfs, so both kinds of name are in the table.
    const std::pair<const char*, bool> platforms[] = {
        {"wayland", true}, {"wayland-egl", true}, {"wayland-xcomposite-egl", true},
        {"xcb", false},    {"offscreen", false},  {"windows", false},
        {"eglfs", false},
    };
    for (const auto& [platform, needed] : platforms)
        EXPECT_EQ(TTitleBar::NeededOn(QString::fromLatin1(platform)), needed) << platform;
}

class TitleBarTest : public ::testing::Test {
protected:
    // A fatal failure here skips the test body, so each test starts with the window active and the
    // check box both checked and focused.
    void SetUp() override {
        window = std::make_unique<QWidget>();
        window->setWindowTitle(QStringLiteral("Аквастрел"));
        window->resize(400, 120);
        // No maximise hint is given, which is why the menu test expects two entries only.
        bar = new TTitleBar(window.get(), Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                              Qt::WindowMinimizeButtonHint |
                                              Qt::WindowCloseButtonHint);
        check = new QCheckBox(QStringLiteral("Делать первый ход"), window.get());
        check->move(10, 60);
        check->setChecked(true);
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        // Focus comes after activation, since a widget holds the keyboard focus only while its
        // window is active.
        check->setFocus();
    }

    QPoint Centre(QStyle::SubControl part) const { return bar->PartRect(part).center(); }

    std::unique_ptr<QWidget> window;
    // Both pointers are borrowed: the widgets are children of the window and are deleted with it.
    TTitleBar* bar = nullptr;
    QCheckBox* check = nullptr;
};

TEST_F(TitleBarTest, AltSpaceOpensTheWindowsMenuNotTheFocusedCheckBox) {
    QStringList items;
    // Set before the key press, so it fires even if the menu runs an event loop of its own and the
    // press does not return until the menu closes. If the press returns at once, the 300 ms wait
    // below outlasts these 200 ms. With no popup the list stays empty and the comparison fails.
    QTimer::singleShot(200, [&items] {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            for (const QAction* action : popup->actions())
                if (!action->isSeparator())
                    items << action->text();
            popup->close();
        }
    });
    QTest::keyClick(check, Qt::Key_Space, Qt::AltModifier);
    QTest::qWait(300);
    EXPECT_EQ(items, QStringList({QStringLiteral("Свернуть"), QStringLiteral("Закрыть")}));
    // Space toggles a focused check box, so a key that reached it would have cleared the mark set
    // in SetUp.
    EXPECT_TRUE(check->isChecked());
}

TEST_F(TitleBarTest, AssistiveTechnologyReadsItUnderTheWindowsTitle) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(bar);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->text(QAccessible::Name), QStringLiteral("Аквастрел"));
    // The same interface is asked again after the change, so a name remembered from the first
    // query would fail.
    window->setWindowTitle(QStringLiteral("Аквастрел — бой"));
    EXPECT_EQ(face->text(QAccessible::Name), QStringLiteral("Аквастрел — бой"));
}

TEST_F(TitleBarTest, ItIsDrawnActiveOrNotAsTheWindowIs) {
    const QImage active = bar->grab().toImage();
    QWidget other;
    other.setGeometry(500, 0, 100, 100);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    const QImage inactive = bar->grab().toImage();
    EXPECT_NE(active, inactive);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    // Compared with the first picture, so the return to the active look must be exact to the
    // pixel.
    EXPECT_EQ(bar->grab().toImage(), active);
}

TEST_F(TitleBarTest, APressOnCloseThatSlidesOffClosesNothing) {
    QTest::mousePress(bar, Qt::LeftButton, {}, Centre(QStyle::SC_TitleBarCloseButton));
    QTest::mouseMove(bar, Centre(QStyle::SC_TitleBarLabel));
    QTest::mouseRelease(bar, Qt::LeftButton, {}, Centre(QStyle::SC_TitleBarLabel));
    EXPECT_TRUE(window->isVisible());
    // The reverse slide: pressed on minimise and released on close, it must trigger neither
    // button.
    QTest::mousePress(bar, Qt::LeftButton, {}, Centre(QStyle::SC_TitleBarMinButton));
    QTest::mouseRelease(bar, Qt::LeftButton, {}, Centre(QStyle::SC_TitleBarCloseButton));
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->isMinimized());
    // A whole click does close, which shows the earlier presses were aimed at a working button. It
    // comes last because it hides the window.
    QTest::mouseClick(bar, Qt::LeftButton, {}, Centre(QStyle::SC_TitleBarCloseButton));
    EXPECT_FALSE(window->isVisible());
}

} // namespace
} // namespace aquastrel
