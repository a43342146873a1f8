// SPDX-License-Identifier: GPL-3.0-or-later
// A cleared game with strategy 1 in hunting mode, the player's ships written by hand, and every
// shot of the computer collected.
#pragma once

#include "autoplay/autoplay.h"
#include "display/painting.h"
#include "model/game.h"
#include "model/placement.h"
#include "opponent/computer_turn.h"
#include "opponent/follow_shot.h"
#include "opponent/hunt_shot.h"
#include "opponent/probe_shot.h"
#include "opponent/shot_record.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace aquastrel {

inline std::ostream& operator<<(std::ostream& out, const TCell& c) {
    return out << "(" << c.row << ", " << c.col << ")";
}

using Cells = std::vector<TCell>;

inline TColor ColorAt(const TFieldPicture& picture, int x, int y) {
    return picture.Pixel(x, y).value_or(BlankColor);
}
// A pixel inside the cell's interior, clear of its dot square.
// A pixel inside the cell's interior on the player's picture, clear of its dot square.
inline TColor CellColor(const Game& game, int row, int col) {
    return ColorAt(game.myField, CellLeft(col) + 2, CellTop(row) + 2);
}
inline bool HasDot(const Game& game, int row, int col) {
    return ColorAt(game.myField, DotStart(col) + 2, DotStart(row) + 2) == ShipColor;
}

class OpponentTest : public ::testing::Test {
protected:
    void SetUp() override {
        game = Game{};
        DrawEmptyFields(game);
        ResetBoards(game, game.myShips, game.cShips, game.cShots);
        game.strategy = TStrategy::Random;
        game.opponent.aiMode = amHunt;
        game.opponent.probeDir = drUp;
        game.opponent.hitDist = 2;
    }

    TColor CellColor(int row, int col) const { return aquastrel::CellColor(game, row, col); }
    bool HasDot(int row, int col) const { return aquastrel::HasDot(game, row, col); }

    // A ship of the size given with its top or left end at (row, col), painted as placed.
    void Ship(int row, int col, int size, TOrientation orient) {
        WriteShip(game.myShips, col, row, size - 1, orient);
        PaintFleet(game);
    }
    // One turn of the computer; the cells it shot, in order. The same turn is played pass by
    // pass on a copy, checking every shot as its pass ends, and must end in the same game.
    Cells Turn() {
        shots_.clear();
        Game byPasses = game;
        known_ = byPasses.cShots;
        PlayTurn(byPasses, [&](const TComputerShot& shot) { Observe(shot.cell, byPasses); });
        Cells shot;
        for (const TComputerShot& s : ComputerTurn(game))
            shot.push_back(s.cell);
        EXPECT_EQ(shot, shots_) << "the turn and its passes shoot differently";
        EXPECT_TRUE(game.myField == byPasses.myField && game.cShots == byPasses.cShots);
        return shot;
    }

    Game game;
    Cells shots_;

private:
    // Every shot lands on the field, on a cell that was unknown before it.
    void Observe(TCell shot, const Game& played) {
        shots_.push_back(shot);
        if (!InField(shot.row, shot.col))
            ADD_FAILURE() << "shot off the field at " << shot;
        else if (known_.at(shot.row, shot.col) != 0)
            ADD_FAILURE() << "shot at a known cell " << shot;
        known_ = played.cShots;
    }

    TBoard known_;
};

} // namespace aquastrel
