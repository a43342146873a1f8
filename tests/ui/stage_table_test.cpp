// SPDX-License-Identifier: GPL-3.0-or-later
// Which controls are shown and enabled at each stage of a game.
#include "tests/ui/window_fixture.h"

#include <QFile>

#include <ostream>

namespace aquastrel::testing {
namespace {

// Whether each control is shown (or enabled); a stage names only the ones that are.
struct Stage {
    bool pnSet = false;
    bool panel3 = false;
    bool bbOKShown = false;
    bool bbOKEnabled = false;
    bool bbRe = false;
    bool autoShown = false;
    bool autoEnabled = false;
    bool myFieldShown = false;
    bool myFieldEnabled = false;
    bool cFieldShown = false;
    bool cFieldEnabled = false;
    bool pnLegend = false;
    bool pnMes = false;
    bool operator==(const Stage&) const = default;
};

// GoogleTest finds this by argument-dependent lookup and calls it when two stages compare unequal.
// A pair such as "bbOK 1/0" reads shown/enabled. A flag added to Stage has to be added here and in
// Current() as well.
void PrintTo(const Stage& s, std::ostream* os) {
    *os << "pnSet " << s.pnSet << " Panel3 " << s.panel3 << " bbOK " << s.bbOKShown << "/"
        << s.bbOKEnabled << " bbRe " << s.bbRe << " Auto " << s.autoShown << "/" << s.autoEnabled
        << " myField " << s.myFieldShown << "/" << s.myFieldEnabled << " cField " << s.cFieldShown
        << "/" << s.cFieldEnabled << " pnLegend " << s.pnLegend << " pnMes " << s.pnMes;
}

class StageTableTest : public WindowTest {
protected:
    // isHidden() tells whether the control itself was hidden, whatever its parents are, while
    // isVisible() would also turn false under a hidden parent. isEnabled() does depend on the
    // parents. The two are independent, so a control can read as enabled while it is not shown.
    Stage Current() const {
        const TfmBattle& w = *window;
        return {.pnSet = !w.pnSet->isHidden(),
                .panel3 = !w.Panel3->isHidden(),
                .bbOKShown = !w.bbOK->isHidden(),
                .bbOKEnabled = w.bbOK->isEnabled(),
                .bbRe = !w.bbRe->isHidden(),
                .autoShown = !w.Auto->isHidden(),
                .autoEnabled = w.Auto->isEnabled(),
                .myFieldShown = !w.myField->isHidden(),
                .myFieldEnabled = w.myField->isEnabled(),
                .cFieldShown = !w.cField->isHidden(),
                .cFieldEnabled = w.cField->isEnabled(),
                .pnLegend = !w.pnLegend->isHidden(),
                .pnMes = !w.pnMes->isHidden()};
    }
    void ExpectSizeButtonsOpen() const {
        for (QRadioButton* button : {window->rb1, window->rb2, window->rb3, window->rb4})
            EXPECT_TRUE(button->isEnabled());
        EXPECT_TRUE(window->rb4->isChecked());
    }
};

// Panel3 counts as shown although pnSet lies over it: the flag records hiding, not covering.
constexpr Stage Settings{
    .pnSet = true, .panel3 = true, .autoEnabled = true, .myFieldShown = true, .cFieldShown = true};

constexpr Stage Placement{.panel3 = true,
                          .bbOKShown = true,
                          .bbRe = true,
                          .autoShown = true,
                          .autoEnabled = true,
                          .myFieldShown = true,
                          .myFieldEnabled = true,
                          .cFieldShown = true};

// Differs from Placement in three flags: bbOK becomes enabled, while Auto and myField become
// disabled.
constexpr Stage AutoPlaced{.panel3 = true,
                           .bbOKShown = true,
                           .bbOKEnabled = true,
                           .bbRe = true,
                           .autoShown = true,
                           .myFieldShown = true,
                           .cFieldShown = true};

// bbOK is hidden here but keeps the enabled state that let it be clicked, so bbOKEnabled stays
// set.
constexpr Stage Battle{.bbOKEnabled = true,
                       .myFieldShown = true,
                       .cFieldShown = true,
                       .cFieldEnabled = true,
                       .pnLegend = true,
                       .pnMes = true};

// After a battle with a fleet placed at random, "Играть" stays enabled and Auto disabled.
constexpr Stage SettingsAgain{
    .pnSet = true, .bbOKEnabled = true, .myFieldShown = true, .cFieldShown = true};

// Differs from Battle in three flags: myField is enabled, and pnLegend and pnMes are hidden.
constexpr Stage LoadedBattle{.bbOKEnabled = true,
                             .myFieldShown = true,
                             .myFieldEnabled = true,
                             .cFieldShown = true,
                             .cFieldEnabled = true};

constexpr Stage GameOver{.bbOKEnabled = true, .cFieldEnabled = true, .pnMes = true};

TEST_F(StageTableTest, StartSettingsPlacementBattleAndGameOver) {
    EXPECT_EQ(Current(), Settings);
    ExpectSizeButtonsOpen();
    EXPECT_TRUE(State().needPlacement);
    EXPECT_EQ(window->Shape5->BrushColor(), QColor(238, 180, 34));
    EXPECT_EQ(window->Shape6->BrushColor(), QColor(205, 38, 38));

    window->leName->setText(QStringLiteral("Мария"));
    window->rbS->setChecked(true);
    ConfirmSettings(false);
    EXPECT_EQ(Current(), Placement);
    ExpectSizeButtonsOpen();
    EXPECT_EQ(window->lbName->text(), QStringLiteral("Мария"));
    EXPECT_EQ(State().strategy, TStrategy::Statistics);
    EXPECT_FALSE(State().playerFirst);

    Click(window->Auto);
    EXPECT_EQ(Current(), AutoPlaced);
    Click(window->bbOK);
    EXPECT_EQ(Current(), Battle);
    EXPECT_EQ(State().opponent.aiMode, amHunt);
    EXPECT_TRUE(window->lbMes->text().isEmpty()); // the computer moved first
    // ShipCells counts the nonzero cells of whatever board it gets, so here it counts marked
    // shots, not ships.
    EXPECT_GT(ShipCells(State().cShots), 0);

    // Shoot one water cell until the computer has won.
    int row = 0;
    // The search stays in row 0 and relies on that row having a water cell. With ships in columns
    // 0 to 3 it would stop at column 4.
    int col = 0;
    while (State().cShips.at(row, col) != 0)
        ++col;
    // The scripted Message() only records its text, so a first entry in messages is the sign that
    // the game has ended. The limit of 200 shots turns a game that never ends into a failed
    // assertion below instead of a hang.
    for (int shot = 0; shot < 200 && dialogs.messages.empty(); ++shot)
        ShootAt(row, col);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(Current(), GameOver);
    EXPECT_TRUE(window->Panel3->isHidden());
}

TEST_F(StageTableTest, NewGameAbandonsTheBattleAndKeepsTheSettings) {
    window->rbS->setChecked(true);
    window->leName->setText(QStringLiteral("Пётр"));
    StartBattle(true);
    EXPECT_EQ(window->lbMes->text(), QStringLiteral("Ваш ход!"));
    // This has to be a copy: State() returns a reference to the live game, whose board is expected
    // to differ after the new game starts.
    const TBoard oldFleet = State().cShips;
    window->N2->trigger();
    EXPECT_EQ(Current(), SettingsAgain);
    EXPECT_TRUE(State().needPlacement);
    EXPECT_NE(State().cShips, oldFleet);
    EXPECT_EQ(ShipCells(State().myShips), 0);
    EXPECT_TRUE(window->rbS->isChecked());
    EXPECT_EQ(window->leName->text(), QStringLiteral("Пётр"));
    EXPECT_EQ(window->lbName->text(), QStringLiteral("Пётр"));
    // The fixture makes the scratch directory the working directory, so a statistics file saved
    // under its bare name would appear here. An abandoned battle must not leave one.
    EXPECT_FALSE(QFile::exists(Scratch("f1.stt")));

    // A second game with the computer first keeps the message of the first.
    StartBattle(false);
    EXPECT_EQ(window->lbMes->text(), QStringLiteral("Ваш ход!"));
    EXPECT_EQ(Current(), Battle);
}

TEST_F(StageTableTest, BattleAfterALoadedFleetSkipsPlacement) {
    StartBattle();
    // The path must be queued before the action is triggered: the dialog takes its answer at once,
    // and an empty queue counts as a cancel.
    dialogs.saveAnswers.push_back(Scratch("fleet.btl"));
    window->N6->trigger();
    dialogs.openAnswers.push_back(Scratch("fleet.btl"));
    window->N3->trigger();
    ASSERT_TRUE(dialogs.errors.empty());
    EXPECT_EQ(Current(), SettingsAgain);
    // With needPlacement false, confirming the settings below leads straight into battle, without
    // the Placement stage.
    EXPECT_FALSE(State().needPlacement);
    ConfirmSettings(false);
    EXPECT_EQ(Current(), LoadedBattle);
    // The computer's opening shots are already on the player's picture.
    EXPECT_GT(State().cHits + ShipCells(State().cShots), 0);
}

} // namespace
} // namespace aquastrel::testing
