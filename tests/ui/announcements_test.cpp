// SPDX-License-Identifier: GPL-3.0-or-later
// What the window says to a screen reader after each handler, through its notification: the
// ship placed or the reason it was refused, the placement's buttons, the start of the battle,
// each shot with its result in order, the turn coming back, and the end of the game.
#include "flow/game_flow.h"
#include "tests/ui/heard.h"
#include "tests/ui/keyboard_testing.h"
#include "tests/ui/window_fixture.h"
#include "ui/screen_reader/announcer.h"
#include "ui/screen_reader/field_accessible.h"

#include <QAccessible>
#include <QFile>

#include <set>
#include <string>

namespace aquastrel::testing {
namespace {

using AnnouncementsTest = WindowTest;

TEST_F(AnnouncementsTest, PlacementTellsEachShipOrWhyItWasRefused) {
    Heard heard;
    ConfirmSettings();
    EXPECT_EQ(heard.Last(), "Расставьте корабли на своём поле");

    struct Press {
        QRadioButton* size;
        bool horizontal;
        int row, col;
        const char* told;
    };
    TfmBattle& w = *window;
    const Press presses[] = {
        {w.rb4, true, 0, 0, "Четырехпалубный: А1–Г1"},
        {w.rb4, true, 5, 5, "Нельзя: такие корабли кончились"},
        {w.rb3, false, 1, 0, "Нельзя: корабли касаются"}, // right under the first ship
        {w.rb3, false, 0, 4, "Нельзя: корабли касаются"}, // at its end's corner
        {w.rb3, false, 8, 5, "Нельзя: не помещается"},
        {w.rb3, true, 5, 8, "Нельзя: не помещается"},
        {w.rb3, false, 0, 9, "Трехпалубный: К1–К3"},
        {w.rb1, false, 9, 9, "Однопалубный: К10"},
    };
    // Chooses the size and direction, presses the cell and hears what it told.
    const auto pressAndHear = [&](const Press& press) {
        SCOPED_TRACE(press.told);
        Click(press.size);
        Click(press.horizontal ? w.rbG : w.rbV);
        heard.Said().clear();
        PressMyField(CellCentreX(press.col), CellCentreY(press.row));
        EXPECT_EQ(heard.Last(), press.told);
    };
    for (const Press& press : presses)
        pressAndHear(press);
    // A press off the picture changes nothing and says nothing.
    PressMyField(-3, 5);
    EXPECT_TRUE(heard.Said().empty());

    // The rest of the fleet; the tenth ship also tells that the battle can begin.
    const Press rest[] = {
        {w.rb3, true, 2, 0, "Трехпалубный: А3–В3"},
        {w.rb2, false, 4, 9, "Двухпалубный: К5–К6"},
        {w.rb2, true, 4, 0, "Двухпалубный: А5–Б5"},
        {w.rb2, true, 4, 3, "Двухпалубный: Г5–Д5"},
        {w.rb1, true, 6, 0, "Однопалубный: А7"},
        {w.rb1, true, 6, 2, "Однопалубный: В7"},
        {w.rb1, true, 6, 4, "Однопалубный: Д7. Все корабли расставлены, можно нажать «Играть»"},
    };
    for (const Press& press : rest)
        pressAndHear(press);
    ASSERT_TRUE(w.bbOK->isEnabled());

    Click(w.bbRe);
    EXPECT_EQ(heard.Last(), "Поле очищено: расставьте корабли заново");
    Click(w.Auto);
    EXPECT_EQ(heard.Last(), "Корабли расставлены автоматически, можно нажать «Играть»");
    Click(w.bbOK);
    EXPECT_EQ(heard.Last(), "Бой начался. Ваш ход");
    EXPECT_EQ(window->LastAnnouncement().toStdString(), "Бой начался. Ваш ход");
}

// What a shot of the computer did, told apart from the code that says it: the cells of the
// player's ship through the cell, and whether every one of them has been shot at.
class ComputerShots {
public:
    explicit ComputerShots(const Game& game)
        : game_(game) {}

    // Plays the step on a copy of the game as it stands, before the window plays it, and keeps
    // the computer's shots that it fires.
    template <typename Step> void Expect(Step step) {
        Game copy = game_;
        for (const TComputerShot& shot : step(copy))
            shots.push_back(shot.cell);
    }

    // "Е3, ранен; Е4, убит; Ж5, мимо" for the shots since the last call.
    std::string Told() {
        std::string text;
        for (; told_ < shots.size(); ++told_) {
            const TCell shot = shots[told_];
            shotAt_.insert({shot.row, shot.col});
            std::string result = "мимо";
            if (game_.myShips.at(shot.row, shot.col) > 0) {
                result = "убит";
                for (const TCell& part : ShipThrough(shot))
                    if (!shotAt_.contains({part.row, part.col}))
                        result = "ранен";
            }
            text += (text.empty() ? "" : "; ") + CellName(shot.row, shot.col).toStdString() + ", " +
                    result;
        }
        return text;
    }
    std::vector<TCell> shots;

private:
    std::vector<TCell> ShipThrough(TCell cell) const {
        std::vector<TCell> ship{cell};
        for (std::size_t i = 0; i < ship.size(); ++i)
            for (const auto& [dr, dc] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
                const TCell next{ship[i].row + dr, ship[i].col + dc};
                if (InField(next.row, next.col) && game_.myShips.at(next.row, next.col) > 0 &&
                    std::find_if(ship.begin(), ship.end(), [&](const TCell& c) {
                        return c.row == next.row && c.col == next.col;
                    }) == ship.end())
                    ship.push_back(next);
            }
        return ship;
    }
    const Game& game_;
    std::set<std::pair<int, int>> shotAt_;
    std::size_t told_ = 0;
};

TEST_F(AnnouncementsTest, EveryShotIsToldInOrderAndTheTurnComesBack) {
    ComputerShots computer(State());
    Heard heard;
    ConfirmSettings(/*playerFirst=*/false);
    Click(window->Auto);
    computer.Expect([](Game& game) { return BeginBattle(game).opening; });
    Click(window->bbOK);
    heard.Said().clear(); // the placement's messages
    // The battle's start is told with the computer's opening turn.
    ASSERT_FALSE(computer.shots.empty());
    // The computer's turn: its summary (DescribeTest has its words), the turn, then each shot.
    const auto toldAs = [](const std::string& said, const std::string& start,
                           const std::string& shots) {
        const std::string begin = start + ". Компьютер: ";
        EXPECT_EQ(said.substr(0, begin.size()), begin) << said;
        const std::string end = ". Ваш ход. " + shots;
        EXPECT_TRUE(said.size() > end.size() && said.substr(said.size() - end.size()) == end)
            << said << " does not end in " << end;
    };
    toldAs(window->LastAnnouncement().toStdString(), "Бой начался", computer.Told());

    const auto name = [](const TCell& c) { return CellName(c.row, c.col).toStdString(); };
    // A click on the computer's field, its shots (after a miss) played on a copy first.
    const auto shootAt = [&](int row, int col) {
        computer.Expect(
            [&](Game& game) { return PlayerShot(game, 21 * col + 10, 21 * row + 10).computer; });
        ShootAt(row, col);
    };
    const TCell two = CellsHolding(State().cShips, 2).front();
    shootAt(two.row, two.col);
    EXPECT_EQ(heard.Last(), name(two) + ", ранен");
    // A part already hit is a miss again, as the rules have it, told as a cell shot before.
    shootAt(two.row, two.col);
    toldAs(heard.Last(), name(two) + ", мимо, уже обстреляна", computer.Told());
    const TCell single = CellsHolding(State().cShips, 1).front();
    shootAt(single.row, single.col);
    EXPECT_EQ(heard.Last(), name(single) + ", убит однопалубный");

    // Every other cell row by row, until the game ends: each shot is told, then the computer's.
    bool over = false;
    for (int r = 0; r < 10 && !over; ++r)
        for (int c = 0; c < 10 && !over; ++c) {
            if (State().cShips.at(r, c) < 0)
                continue; // already hit
            const bool hit = State().cShips.at(r, c) > 0;
            shootAt(r, c);
            over = !window->cField->isVisible();
            if (over)
                break;
            const std::string told = computer.Told();
            if (hit)
                EXPECT_TRUE(heard.Last().rfind(CellName(r, c).toStdString() + ", ", 0) == 0);
            else if (told.empty())
                EXPECT_EQ(heard.Last(), CellName(r, c).toStdString() + ", мимо. Ваш ход");
            else
                toldAs(heard.Last(), CellName(r, c).toStdString() + ", мимо", told);
        }
    ASSERT_TRUE(over);
    // The last shot was told before the winner's box; after it the window has the focus.
    ASSERT_EQ(dialogs.messages.size(), 1u);
    ASSERT_EQ(heard.Said().size(), 2u);
    // Once the box is closed the winner is told again, for whom the box said only its button.
    EXPECT_EQ(heard.Said().back(),
              dialogs.messages[0].toStdString() + ". Игра окончена. Новая игра — в меню «Игра»");
    EXPECT_EQ(QApplication::focusWidget(), window.get());
}

// The repeat key says the whole last message again, wherever the focus is in the window.
TEST_F(AnnouncementsTest, TheRepeatKeySaysTheLastMessageAgainFromAnywhere) {
    Heard heard;
    Key(*window, TfmBattle::RepeatKey); // nothing said yet: nothing to repeat
    EXPECT_TRUE(heard.Said().empty());
    ConfirmSettings();
    const std::string placing = heard.Last();
    for (QWidget* focus : std::initializer_list<QWidget*>{window->rb4, window->myField, window->rbG,
                                                          window->Auto, window.get()}) {
        SCOPED_TRACE(focus->objectName().toStdString());
        focus->setFocus();
        Key(*window, TfmBattle::RepeatKey);
        EXPECT_EQ(heard.Last(), placing);
    }
    Click(window->Auto);
    Click(window->bbOK);
    const TCell water = CellsHolding(State().cShips, 0).front();
    window->cField->setFocus();
    MoveTo(*window, *window->cField, water.row, water.col);
    heard.Said().clear();
    Key(*window, Qt::Key_Space);
    const std::string turn = heard.Last();
    Key(*window, Qt::Key_Right); // a key at once, as a player goes on
    Key(*window, TfmBattle::RepeatKey);
    EXPECT_EQ(heard.Last(), turn);
    EXPECT_EQ(window->LastAnnouncement().toStdString(), turn);

    // Shift with the key goes back one message at a time and stays at the first; the key alone
    // comes back to the newest. Saying a message again adds none.
    const std::string earlier[] = {"Бой начался. Ваш ход",
                                   "Корабли расставлены автоматически, можно нажать «Играть»",
                                   placing, placing};
    for (const std::string& message : earlier) {
        Key(*window, TfmBattle::RepeatKey, Qt::ShiftModifier);
        EXPECT_EQ(heard.Last(), message);
    }
    Key(*window, TfmBattle::RepeatKey);
    EXPECT_EQ(heard.Last(), turn);
    Key(*window, TfmBattle::RepeatKey, Qt::ShiftModifier);
    EXPECT_EQ(heard.Last(), "Бой начался. Ваш ход");
    // A new message is the newest, and Shift goes back from it.
    const TCell more = CellsHolding(State().cShips, 0).back();
    MoveTo(*window, *window->cField, more.row, more.col);
    Key(*window, Qt::Key_Space);
    const std::string next = heard.Last();
    Key(*window, TfmBattle::RepeatKey, Qt::ShiftModifier);
    EXPECT_EQ(heard.Last(), turn);
    EXPECT_EQ(window->LastAnnouncement().toStdString(), next);
}

// A handler whose step fails shows the error box and says nothing of a step that did not happen.
TEST_F(AnnouncementsTest, ABadFleetFileLoadsNothingAndSaysNothing) {
    ConfirmSettings();
    QFile bad(Scratch("bad.btl"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("=0 0 x 0\r\n");
    bad.close();
    Heard heard;
    dialogs.openAnswers.push_back(Scratch("bad.btl"));
    window->N3->trigger();
    ASSERT_EQ(dialogs.errors.size(), 1u);
    EXPECT_TRUE(heard.Said().empty()) << ::testing::PrintToString(heard.Said());
    // A file that cannot be opened fails before the new game: nothing is said either.
    dialogs.openAnswers.push_back(Scratch("missing.btl"));
    window->N3->trigger();
    ASSERT_EQ(dialogs.errors.size(), 2u);
    EXPECT_TRUE(heard.Said().empty()) << ::testing::PrintToString(heard.Said());
}

// Each outcome in, its sentence out, exactly as the player hears it.
TEST(DescribeTest, EachOutcomeReadsAsItsSentence) {
    const auto placed = [](std::int32_t k, TCell first, TCell last, bool complete) {
        TPlaceOutcome o;
        o.onField = o.placed = true;
        o.k = k;
        o.ship = {first, last};
        o.fleetComplete = complete;
        return o;
    };
    // Every set of reasons, the most telling first: no ship left, then no room, then touching.
    const auto refused = [](bool touches, bool doesNotFit, bool noShipsLeft) {
        TPlaceOutcome o;
        o.onField = true;
        o.touches = touches;
        o.doesNotFit = doesNotFit;
        o.noShipsLeft = noShipsLeft;
        return o;
    };
    const std::pair<TPlaceOutcome, const char*> placements[] = {
        {placed(3, {0, 0}, {0, 3}, false), "Четырехпалубный: А1–Г1"},
        {placed(2, {0, 9}, {2, 9}, false), "Трехпалубный: К1–К3"},
        {placed(0, {9, 9}, {9, 9}, false), "Однопалубный: К10"},
        {placed(0, {6, 4}, {6, 4}, true),
         "Однопалубный: Д7. Все корабли расставлены, можно нажать «Играть»"},
        {placed(1, {4, 9}, {5, 9}, true),
         "Двухпалубный: К5–К6. Все корабли расставлены, можно нажать «Играть»"},
        {refused(true, false, false), "Нельзя: корабли касаются"},
        {refused(false, true, false), "Нельзя: не помещается"},
        {refused(true, true, false), "Нельзя: не помещается"},
        {refused(false, false, true), "Нельзя: такие корабли кончились"},
        {refused(true, false, true), "Нельзя: такие корабли кончились"},
        {refused(false, true, true), "Нельзя: такие корабли кончились"},
        {refused(true, true, true), "Нельзя: такие корабли кончились"},
        {TPlaceOutcome{}, ""}, // off the picture
    };
    for (const auto& [outcome, text] : placements)
        EXPECT_EQ(Describe(outcome).toStdString(), text);

    const std::pair<TSetupStep, const char*> setups[] = {
        {TSetupStep::Restart, "Поле очищено: расставьте корабли заново"},
        {TSetupStep::AutoPlacement, "Корабли расставлены автоматически, можно нажать «Играть»"},
        {TSetupStep::NewGame, ""},
        {TSetupStep::FleetLoaded, ""},
        {TSetupStep::FleetRepainted, ""},
    };
    for (const auto& [step, text] : setups)
        EXPECT_EQ(Describe(TSetupOutcome{step, {}}).toStdString(), text);
    EXPECT_EQ(Describe(TStage::PlacementOpened).toStdString(), "Расставьте корабли на своём поле");
    EXPECT_EQ(Describe(TStage::GameOver).toStdString(),
              "Игра окончена. Новая игра — в меню «Игра»");

    const TComputerShot e3{{2, 5}, ShotResult::Hit, 2};
    const TComputerShot e4{{3, 5}, ShotResult::Sunk, 2};
    const TComputerShot g5{{4, 6}, ShotResult::Miss, 0};
    const TComputerShot g8{{7, 3}, ShotResult::Miss, 0};
    // The computer's turn: its summary and the turn first, then each shot.
    EXPECT_EQ(Describe(TBattleStart{}).toStdString(), "Бой начался. Ваш ход");
    EXPECT_EQ(Describe(TBattleStart{{g8}, {}}).toStdString(),
              "Бой начался. Компьютер: 1 выстрел, попаданий нет. Ваш ход. Г8, мимо");
    EXPECT_EQ(Describe(TBattleStart{{e3, e4, g5}, {}}).toStdString(),
              "Бой начался. Компьютер: 3 выстрела, 2 попадания, убит двухпалубный. Ваш ход. "
              "Е3, ранен; Е4, убит; Ж5, мимо");
    // The words' forms follow the numbers, and every ship sunk is named, ships of one size
    // counted together in the order first sunk.
    const TComputerShot one{{0, 0}, ShotResult::Sunk, 1};
    const TComputerShot three{{0, 2}, ShotResult::Sunk, 3};
    const std::pair<std::vector<TComputerShot>, const char*> summaries[] = {
        {{one, g5}, "Компьютер: 2 выстрела, 1 попадание, убит однопалубный"},
        {{e3, e4, one, g5, g8},
         "Компьютер: 5 выстрелов, 3 попадания, убиты двухпалубный и "
         "однопалубный"},
        {{three, e3, e4, one, g5},
         "Компьютер: 5 выстрелов, 4 попадания, убиты трехпалубный, двухпалубный и однопалубный"},
        {{one, one, g5}, "Компьютер: 3 выстрела, 2 попадания, убиты два однопалубных"},
        {{e4, one, e4, e4, g5},
         "Компьютер: 5 выстрелов, 4 попадания, убиты три двухпалубных и однопалубный"},
        {{one, three, one, one, one, g5},
         "Компьютер: 6 выстрелов, 5 попаданий, убиты четыре однопалубных и трехпалубный"},
        {{three, one, e4, one},
         "Компьютер: 4 выстрела, 4 попадания, убиты трехпалубный, два однопалубных и "
         "двухпалубный"},
        {std::vector<TComputerShot>(21, e3), "Компьютер: 21 выстрел, 21 попадание"},
        {std::vector<TComputerShot>(11, g5), "Компьютер: 11 выстрелов, попаданий нет"},
        {std::vector<TComputerShot>(12, e3), "Компьютер: 12 выстрелов, 12 попаданий"},
        {std::vector<TComputerShot>(22, e3), "Компьютер: 22 выстрела, 22 попадания"},
    };
    for (const auto& [shots, summary] : summaries) {
        const std::string told = Describe(TBattleStart{shots, {}}).toStdString();
        EXPECT_EQ(told.substr(0, told.find(". Ваш ход")), std::string("Бой начался. ") + summary);
    }

    const TCell d6{5, 4};
    const auto turn = [&](ShotResult result, bool again, std::vector<TComputerShot> computer,
                          bool computerWon = false, bool playerWon = false, std::int32_t ship = 0) {
        TTurnReport r;
        r.onField = true;
        r.shot = {d6, result, again, ship};
        r.computer = std::move(computer);
        r.computerWon = computerWon;
        r.playerWon = playerWon;
        return r;
    };
    const std::pair<TTurnReport, const char*> turns[] = {
        {turn(ShotResult::Miss, false, {e3, e4, g5}),
         "Д6, мимо. Компьютер: 3 выстрела, 2 попадания, убит двухпалубный. Ваш ход. Е3, ранен; "
         "Е4, убит; Ж5, мимо"},
        {turn(ShotResult::Hit, false, {}, false, false, 3), "Д6, ранен"},
        // The player's kill names the ship, as the computer's do.
        {turn(ShotResult::Sunk, false, {}, false, false, 2), "Д6, убит двухпалубный"},
        {turn(ShotResult::Sunk, false, {}, false, false, 1), "Д6, убит однопалубный"},
        // A cell shot before (water, a part already hit): a miss, and told as such after it.
        {turn(ShotResult::Miss, true, {g5}),
         "Д6, мимо, уже обстреляна. Компьютер: 1 выстрел, попаданий нет. Ваш ход. Ж5, мимо"},
        {turn(ShotResult::Miss, false, {g5}),
         "Д6, мимо. Компьютер: 1 выстрел, попаданий нет. Ваш ход. Ж5, мимо"},
        // The computer's run ends in its twentieth hit: the game is over, no turn comes back.
        {turn(ShotResult::Miss, false, {e3, e4}, true),
         "Д6, мимо. Компьютер: 2 выстрела, 2 попадания, убит двухпалубный. Е3, ранен; Е4, убит"},
        // It had won in its opening run: the player's next shot ends the game.
        {turn(ShotResult::Miss, false, {}, true), "Д6, мимо"},
        {turn(ShotResult::Sunk, false, {}, false, true, 4), "Д6, убит четырехпалубный"},
        {TTurnReport{}, ""}, // off the picture
    };
    for (const auto& [report, text] : turns)
        EXPECT_EQ(Describe(report).toStdString(), text);
}

} // namespace
} // namespace aquastrel::testing
