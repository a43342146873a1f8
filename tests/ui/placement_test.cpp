// SPDX-License-Identifier: GPL-3.0-or-later
// Placing the fleet by hand with the mouse, refused presses, automatic placement and restart.
#include "tests/ui/window_fixture.h"

namespace aquastrel::testing {
namespace {

// Drives the placement stage with simulated mouse presses and checks the boards, the field picture
// and the state of the buttons after each step. SetUp confirms the settings, so every test starts
// with the player's field waiting for ships. A test picks size and orientation through Choose,
// then presses by cell through PressCell or by exact pixel through PressMyField. The choice stays
// in the window's radio buttons between presses, so the last one made decides what the next press
// tries to place.
class PlacementTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        ConfirmSettings();
    }
    // Size must be 1 to 4: it is turned into an index from 0 without a check.
    QRadioButton* SizeButton(int size) const {
        QRadioButton* const bySize[] = {window->rb1, window->rb2, window->rb3, window->rb4};
        return bySize[size - 1];
    }
    void Choose(int size, bool horizontal) {
        Click(SizeButton(size));
        Click(horizontal ? window->rbG : window->rbV);
    }
    // Cells are 21 pixels apart, and the 5 keeps the press off the grid line that starts each
    // cell: row 2, column 3 becomes x = 68, y = 47.
    void PressCell(int row, int col, Qt::MouseButton button = Qt::LeftButton) {
        PressMyField(21 * col + 5, 21 * row + 5, button);
    }
};

TEST_F(PlacementTest, SizeAndOrientationAreSeparateChoices) {
    // The size is still the four-deck one here, though no test step chose it: that is the choice
    // the stage opens with.
    Click(window->rbG);
    EXPECT_TRUE(window->rb4->isChecked());
    Click(window->rb2);
    Click(window->rb2);
    EXPECT_TRUE(window->rb2->isChecked());
    EXPECT_FALSE(window->rb4->isChecked());
    EXPECT_TRUE(window->rbG->isChecked());
    EXPECT_FALSE(window->rbV->isChecked());
    EXPECT_TRUE(window->rbF->isChecked());
}

TEST_F(PlacementTest, FourDeckShipAtTheCornerPaintsItsCellsSparingTheGrid) {
    Choose(4, true);
    PressMyField(0, 0);
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(State().myShips.at(0, c), 4);
    EXPECT_EQ(State().myShips.at(0, 4), 0);
    // Four cells span x = 0 to 83. The lines at 21, 42 and 63 run through the ship and must keep
    // the grid colour; x = 84 already belongs to the free column 4.
    for (int x = 1; x <= 83; ++x) {
        const bool grid = x == 21 || x == 42 || x == 63;
        for (int y = 1; y <= 20; ++y)
            ASSERT_EQ(PixelAt(State().myField, x, y), grid ? GridColor : ShipColor)
                << x << "," << y;
    }
    EXPECT_EQ(PixelAt(State().myField, 84, 10), GridColor);
    EXPECT_EQ(PixelAt(State().myField, 90, 10), WaterColor);
    // toPlace is indexed by size minus one, so entry 3 holds the four-deck ships still to be
    // placed.
    EXPECT_EQ(State().toPlace[3], 0);
    EXPECT_EQ(State().placedCount, 1);
    EXPECT_FALSE(window->rb4->isEnabled());
    EXPECT_TRUE(window->rb4->isChecked());

    // Every further press with the four-deck size still checked is refused.
    const TFieldPicture before = State().myField;
    PressCell(5, 5);
    PressMyField(0, 0);
    EXPECT_EQ(State().placedCount, 1);
    EXPECT_EQ(State().myField, before);
}

TEST_F(PlacementTest, PressesThatBreakARuleChangeNothing) {
    struct Case {
        const char* what;
        int size;
        bool horizontal;
        int x, y;
        bool placed;
    };
    // A pixel divided by 21 gives the cell: x = 180 is column 8, so four decks would need column
    // 11; y = 147 is row 7 and would need row 10, while y = 126 is row 6 and ends on row 9. The
    // press at x = -3 needs its own refusal, since integer division would round it to column 0.
    const Case cases[] = {
        {"ends past column 9", 4, true, 180, 0, false},
        {"ends past row 9", 4, false, 0, 147, false},
        {"reaches row 9 exactly", 4, false, 0, 126, true},
        {"a grid line belongs to the cell on its right", 1, true, 21, 5, true},
        {"outside the picture to the left", 1, true, -3, 5, false},
        {"outside the picture below", 1, true, 5, 215, false},
        {"outside the picture to the right", 1, true, 210, 5, false},
    };
    for (const Case& c : cases) {
        Click(window->bbRe);
        Choose(c.size, c.horizontal);
        // Copied after the restart and the choice, so that any difference below comes from the
        // press alone.
        const TBoard board = State().myShips;
        const TFieldPicture picture = State().myField;
        PressMyField(c.x, c.y);
        EXPECT_EQ(State().placedCount, c.placed ? 1 : 0) << c.what;
        EXPECT_EQ(State().myShips == board, !c.placed) << c.what;
        EXPECT_EQ(State().myField == picture, !c.placed) << c.what;
    }
    // The ship that reached row 9 leaves the frame line at y = 209.
    Click(window->bbRe);
    Choose(4, false);
    PressMyField(0, 126);
    EXPECT_EQ(State().myShips.at(9, 0), 4);
    EXPECT_EQ(PixelAt(State().myField, 10, 209), GridColor);
    EXPECT_EQ(PixelAt(State().myField, 10, 208), ShipColor);
}

TEST_F(PlacementTest, ShipsMayNotTouchEvenAtACornerAndAnyButtonPlaces) {
    Choose(1, true);
    PressCell(4, 4, Qt::RightButton);
    EXPECT_EQ(State().myShips.at(4, 4), 1);
    PressCell(5, 5, Qt::MiddleButton); // corner contact
    EXPECT_EQ(State().myShips.at(5, 5), 0);
    PressCell(6, 6);
    EXPECT_EQ(State().myShips.at(6, 6), 1);
    EXPECT_EQ(State().placedCount, 2);
}

TEST_F(PlacementTest, TheTenthShipEnablesPlayAndEnterStartsTheBattle) {
    struct Ship {
        int size, row, col;
    };
    // One empty row or column separates neighbouring ships, so no press is refused for contact.
    // The decks add up to 4 + 2*3 + 3*2 + 4*1 = 20.
    const Ship fleet[] = {{4, 0, 0}, {3, 2, 0}, {3, 2, 4}, {2, 4, 0}, {2, 4, 3},
                          {2, 4, 6}, {1, 6, 0}, {1, 6, 2}, {1, 6, 4}, {1, 6, 6}};
    for (const Ship& ship : fleet) {
        EXPECT_FALSE(window->bbOK->isEnabled()) << State().placedCount;
        Choose(ship.size, true);
        PressCell(ship.row, ship.col);
    }
    EXPECT_EQ(State().placedCount, 10);
    EXPECT_EQ(ShipCells(State().myShips), 20);
    EXPECT_TRUE(window->bbOK->isEnabled());
    for (int size = 1; size <= 4; ++size)
        EXPECT_FALSE(SizeButton(size)->isEnabled()) << size;
    PressCell(8, 8); // refused, "Играть" stays enabled
    EXPECT_TRUE(window->bbOK->isEnabled());

    QTest::keyClick(window.get(), Qt::Key_Return);
    EXPECT_TRUE(window->Panel3->isHidden());
    EXPECT_TRUE(window->cField->isEnabled());
    EXPECT_TRUE(window->myField->isEnabled()); // as the placement left it
    EXPECT_EQ(window->FleetText().size(), 230u);
}

TEST_F(PlacementTest, AutomaticPlacementReplacesHandPlacedShips) {
    Choose(4, true);
    PressCell(0, 0);
    Choose(1, true);
    PressCell(9, 9);
    PressCell(9, 7);
    ASSERT_EQ(State().placedCount, 3);

    Click(window->Auto);
    EXPECT_EQ(ShipCells(State().myShips), 20);
    // The hand count goes back to 0 and the stock to a full fleet: ships placed automatically are
    // not counted in either.
    EXPECT_EQ(State().placedCount, 0);
    EXPECT_EQ(State().toPlace, FleetCounts);
    EXPECT_FALSE(window->myField->isEnabled());
    EXPECT_FALSE(window->Auto->isEnabled());
    EXPECT_TRUE(window->bbOK->isEnabled());
    EXPECT_FALSE(window->rb4->isEnabled()); // as the hand placement left it
    EXPECT_TRUE(window->rb1->isEnabled());
    // Each cell's colour is compared with the new board, so a hand-placed ship left in the picture
    // would show up.
    for (int r = 0; r < FieldSize; ++r)
        for (int c = 0; c < FieldSize; ++c)
            EXPECT_EQ(CornerOf(State().myField, r, c),
                      State().myShips.at(r, c) != 0 ? ShipColor : WaterColor);
}

TEST_F(PlacementTest, RestartAfterAutomaticPlacementOpensTheFieldAgain) {
    Click(window->rbG);
    Click(window->rb2);
    Click(window->Auto);
    const TBoard computer = State().cShips;
    Click(window->bbRe);
    EXPECT_EQ(ShipCells(State().myShips), 0);
    // The restart clears the player's board only; the computer's fleet stays as it was.
    EXPECT_EQ(State().cShips, computer);
    EXPECT_TRUE(window->myField->isEnabled());
    EXPECT_TRUE(window->Auto->isEnabled());
    EXPECT_FALSE(window->bbOK->isEnabled());
    EXPECT_TRUE(window->rb4->isChecked());
    EXPECT_TRUE(window->rbG->isChecked());
    EXPECT_EQ(CornerOf(State().myField, 0, 0), WaterColor);
    // Pressed without choosing again: reaching column 3 shows that the four-deck size and the
    // horizontal orientation are really in force.
    PressCell(0, 0);
    EXPECT_EQ(State().myShips.at(0, 3), 4);
}

TEST_F(PlacementTest, APressOutsideWhileTheFieldHoldsTheMouseIsIgnored) {
    // The left button goes down over a ship-free spot that would be refused anyway (size 4 across
    // the edge), the pointer leaves the field and a second button is pressed there.
    Choose(4, true);
    // x = 200 is column 9, so this press is refused too. The left button is released last, which
    // keeps the mouse held by the field through all the presses between.
    Press(window->myField, {200, 5});
    Press(window->myField, {-40, 250}, Qt::RightButton);
    Press(window->myField, {230, 30}, Qt::MiddleButton);
    Release(window->myField, {230, 30}, Qt::MiddleButton);
    Release(window->myField, {-40, 250}, Qt::RightButton);
    Release(window->myField, {-40, 250});
    EXPECT_EQ(State().placedCount, 0);
    EXPECT_EQ(ShipCells(State().myShips), 0);
    EXPECT_TRUE(dialogs.errors.empty());
}

} // namespace
} // namespace aquastrel::testing
