// SPDX-License-Identifier: GPL-3.0-or-later
// The real window, shown and activated on the offscreen platform, in a scratch working
// directory, with scripted dialogs; helpers that press, release and click like a person.
#pragma once

#include "autoplay/counting_clock.h"
#include "display/painting.h"
#include "model/game.h"
#include "tests/model/board_testing.h"
#include "tests/ui/scripted_dialogs.h"
#include "ui/screen_reader/field_cells.h"
#include "ui/window/battle_window.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace aquastrel::testing {

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(scratch_.isValid());
        oldDir_ = QDir::currentPath();
        QDir::setCurrent(scratch_.path());
        BeforeWindow();
        window = std::make_unique<TfmBattle>(dialogs, CountingClock(2024));
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    void TearDown() override {
        window.reset();
        QDir::setCurrent(oldDir_);
    }
    // Runs before the window is created, for tests that prepare the working directory.
    virtual void BeforeWindow() {}

    QString Scratch(const QString& name) const { return scratch_.filePath(name); }
    // The game of the window's match.
    const Game& State() const { return window->Match().State(); }

    static void Click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    // Mouse events go to the control's window as the platform delivers them, so that the
    // toolkit picks the receiver (and keeps the mouse for a control while a button is down).
    // Positions are relative to the control given.
    static QPoint InWindow(const QWidget* control, QPoint at) {
        return control->mapTo(control->window(), at);
    }
    static void Press(const QWidget* control, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mousePress(control->window()->windowHandle(), button, {}, InWindow(control, at));
    }
    static void Release(const QWidget* control, QPoint at,
                        Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseRelease(control->window()->windowHandle(), button, {}, InWindow(control, at));
    }
    void PressMyField(int x, int y, Qt::MouseButton button = Qt::LeftButton) {
        Press(window->myField, {x, y}, button);
        Release(window->myField, {x, y}, button);
    }
    // A click in the middle of the cell of the computer's field.
    void ShootAt(int row, int col, Qt::MouseButton button = Qt::LeftButton) {
        const QPoint at(21 * col + 10, 21 * row + 10);
        Press(window->cField, at, button);
        Release(window->cField, at, button);
    }
    void ConfirmSettings(bool playerFirst = true) {
        window->cbF->setChecked(playerFirst);
        Click(window->bbOkSet);
    }
    // The whole fleet placed by hand with the mouse, across, on the settings confirmed.
    void PlaceFleetByHand() {
        TfmBattle& w = *window;
        Click(w.rbG);
        struct TPlacing {
            QRadioButton* size;
            int row;
            int col;
        };
        const TPlacing fleet[] = {{w.rb4, 0, 0}, {w.rb3, 0, 5}, {w.rb3, 2, 0}, {w.rb2, 2, 4},
                                  {w.rb2, 2, 7}, {w.rb2, 4, 0}, {w.rb1, 4, 3}, {w.rb1, 4, 5},
                                  {w.rb1, 4, 7}, {w.rb1, 4, 9}};
        for (const TPlacing& ship : fleet) {
            Click(ship.size);
            PressMyField(CellCentreX(ship.col), CellCentreY(ship.row));
        }
        ASSERT_EQ(State().placedCount, 10);
    }
    // Settings confirmed, fleet placed at random, battle started.
    void StartBattle(bool playerFirst = true) {
        ConfirmSettings(playerFirst);
        Click(window->Auto);
        Click(window->bbOK);
    }

    ScriptedDialogs dialogs;
    std::unique_ptr<TfmBattle> window;

private:
    QTemporaryDir scratch_;
    QString oldDir_;
};

// The colour of a picture pixel, failing the test when it lies outside.
inline TColor PixelAt(const TFieldPicture& picture, int x, int y) {
    const TPixel pixel = picture.Pixel(x, y);
    EXPECT_TRUE(pixel.has_value()) << x << "," << y;
    return pixel.value_or(TColor{});
}
inline TColor CornerOf(const TFieldPicture& picture, int row, int col) {
    return PixelAt(picture, 21 * col + 1, 21 * row + 1);
}
inline TColor CentreOf(const TFieldPicture& picture, int row, int col) {
    return PixelAt(picture, 21 * col + 10, 21 * row + 10);
}

inline int ShipCells(const TBoard& board) {
    int cells = 0;
    for (int r = 0; r < FieldSize; ++r)
        for (int c = 0; c < FieldSize; ++c)
            cells += board.at(r, c) != 0 ? 1 : 0;
    return cells;
}

} // namespace aquastrel::testing

namespace aquastrel {
inline void PrintTo(const TColor& c, std::ostream* os) {
    *os << "(" << int(c.red) << "," << int(c.green) << "," << int(c.blue) << ")";
}
} // namespace aquastrel
