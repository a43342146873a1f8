// SPDX-License-Identifier: GPL-3.0-or-later
// A whole game played by keyboard alone, checked step by step against the same game played with
// the mouse on a second window: after every action both leave the same picture bytes.
#include "tests/ui/keyboard_testing.h"
#include "tests/ui/window_fixture.h"

#include <functional>
#include <vector>

namespace aquastrel::testing {
namespace {

struct Ship {
    int size;
    bool horizontal;
    int row, col;
};

// A fleet that touches nothing, with ships along the edges and in both orientations.
const Ship HandFleet[] = {
    {4, true, 0, 0}, {3, false, 0, 9}, {3, true, 2, 0}, {2, false, 4, 9}, {2, true, 4, 0},
    {2, true, 4, 3}, {1, true, 6, 0},  {1, true, 6, 2}, {1, true, 6, 4},  {1, true, 9, 9},
};

class KeyboardGameTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // The mouse plays on a second window whose random source counts from the same seed:
        // the same actions on both play the same game.
        mouse = std::make_unique<TfmBattle>(mouseDialogs, CountingClock(2024));
        mouse->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(mouse.get()));
        Activate(*mouse);
    }
    void TearDown() override {
        mouse.reset();
        WindowTest::TearDown();
    }

    static void Activate(TfmBattle& which) {
        which.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&which));
    }

    // Runs the keyboard action on the first window and the mouse action on the second, whose
    // games stand the same, and compares what they leave.
    void Both(const std::string& what, const std::function<void()>& byKeys,
              const std::function<void()>& byMouse) {
        SCOPED_TRACE(what);
        Activate(*window);
        byKeys();
        const Game& afterKeys = State();
        Activate(*mouse);
        byMouse();
        const Game& afterMouse = mouse->Match().State();
        EXPECT_TRUE(afterMouse.myField == afterKeys.myField);
        EXPECT_TRUE(afterMouse.cField == afterKeys.cField);
        EXPECT_EQ(afterMouse.myHits, afterKeys.myHits);
        EXPECT_EQ(afterMouse.cHits, afterKeys.cHits);
        EXPECT_EQ(afterMouse.placedCount, afterKeys.placedCount);
        EXPECT_EQ(dialogs.messages, mouseDialogs.messages);
        EXPECT_EQ(dialogs.errors, mouseDialogs.errors);
    }

    static QRadioButton* SizeButton(TfmBattle& w, int size) {
        QRadioButton* const bySize[] = {w.rb1, w.rb2, w.rb3, w.rb4};
        return bySize[size - 1];
    }
    void KeysPlace(const Ship& ship) {
        TfmBattle& w = *window;
        ChooseByKeys(w, SizeButton(w, ship.size), {w.rb1, w.rb2, w.rb3, w.rb4});
        ChooseByKeys(w, ship.horizontal ? w.rbG : w.rbV, {w.rbV, w.rbG});
        TabTo(w, w.myField);
        MoveTo(w, *w.myField, ship.row, ship.col);
        Key(w, Qt::Key_Space);
    }
    void MousePlace(const Ship& ship) {
        TfmBattle& w = *mouse;
        Click(SizeButton(w, ship.size));
        Click(ship.horizontal ? w.rbG : w.rbV);
        MouseClick(w.myField, {CellCentreX(ship.col), CellCentreY(ship.row)});
    }
    void KeysShoot(int row, int col) {
        TabTo(*window, window->cField);
        MoveTo(*window, *window->cField, row, col);
        Key(*window, Qt::Key_Space);
    }
    void MouseShoot(int row, int col) {
        MouseClick(mouse->cField, {CellCentreX(col), CellCentreY(row)});
    }
    // A left click on a control of the mouse's window, delivered as the platform does.
    static void MouseClick(const QWidget* control, QPoint at) {
        Press(control, at);
        Release(control, at);
    }

    ScriptedDialogs mouseDialogs;
    std::unique_ptr<TfmBattle> mouse;
};

TEST_F(KeyboardGameTest, AWholeGameByKeysPaintsWhatTheMousePaints) {
    window->leName->setText(QStringLiteral("Катя"));
    mouse->leName->setText(QStringLiteral("Катя"));
    Both(
        "settings", [&] { Key(*window, Qt::Key_Return); }, [&] { Click(mouse->bbOkSet); });
    ASSERT_FALSE(window->Panel3->isHidden());

    // A refused placement first: the four-deck ship does not fit at column 8.
    Both(
        "refused",
        [&] {
            KeysPlace({4, true, 0, 8});
        },
        [&] {
            MousePlace({4, true, 0, 8});
        });
    EXPECT_EQ(State().placedCount, 0);
    for (const Ship& ship : HandFleet)
        Both(
            "ship of " + std::to_string(ship.size) + " at " + std::to_string(ship.row) + "," +
                std::to_string(ship.col),
            [&] { KeysPlace(ship); }, [&] { MousePlace(ship); });
    ASSERT_EQ(State().placedCount, 10);
    ASSERT_TRUE(window->bbOK->isEnabled());
    ASSERT_EQ(window->bbOK->isEnabled(), mouse->bbOK->isEnabled());

    // Enter, with the focus on the player's field, presses "Играть".
    Both(
        "battle", [&] { Key(*window, Qt::Key_Return); }, [&] { Click(mouse->bbOK); });
    ASSERT_TRUE(window->cField->isEnabled());

    // Three misses hand the turn to the computer; then every ship cell of its fleet.
    std::vector<std::pair<int, int>> water;
    std::vector<std::pair<int, int>> ships;
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 10; ++c)
            (State().cShips.at(r, c) != 0 ? ships : water).emplace_back(r, c);
    const std::pair<int, int> misses[] = {water.front(), water[water.size() / 2], water.back()};
    for (const auto& [r, c] : misses)
        Both(
            "miss at " + std::to_string(r) + "," + std::to_string(c),
            [&, r = r, c = c] { KeysShoot(r, c); }, [&, r = r, c = c] { MouseShoot(r, c); });
    for (const auto& [r, c] : ships)
        Both(
            "hit at " + std::to_string(r) + "," + std::to_string(c),
            [&, r = r, c = c] { KeysShoot(r, c); }, [&, r = r, c = c] { MouseShoot(r, c); });
    ASSERT_EQ(State().myHits, 20);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0], QStringLiteral("Победитель - Катя"));
    EXPECT_TRUE(window->cField->isHidden());

    // The fields are gone: Space and the arrows reach nothing.
    Activate(*window);
    const Game over = State();
    for (Qt::Key key : {Qt::Key_Space, Qt::Key_Left, Qt::Key_Space})
        Key(*window, key);
    EXPECT_TRUE(State().myField == over.myField);
    EXPECT_TRUE(State().cField == over.cField);
    EXPECT_EQ(dialogs.messages.size(), 1u);
}

} // namespace
} // namespace aquastrel::testing
