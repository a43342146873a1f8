#include "display/painting.h"
#include "model/game.h"
#include "opponent/computer.h"
#include "opponent/directions.h"
#include "opponent/shot_record.h"

namespace aquastrel {

namespace {

TCell CellAt(std::int32_t r0, std::int32_t c0, std::int32_t dir, std::int32_t dist) {
    const TStep step = StepOf(dir);
    return {r0 + dist * step.dRow, c0 + dist * step.dCol};
}

// Off the field or already known on the board.
bool Blocked(const TBoard& board, TCell x) {
    return !InField(x.row, x.col) || board.at(x.row, x.col) != 0;
}

void IncludeAcross(std::int32_t dir) {
    if (dir == drUp || dir == drDown) {
        game.triedDirs.Include(drRight);
        game.triedDirs.Include(drLeft);
    } else {
        game.triedDirs.Include(drUp);
        game.triedDirs.Include(drDown);
    }
}

} // namespace

void FollowShot(TFieldPicture& picture, bool& hit, std::int32_t dir, TBoard& board) {
    const std::int32_t r0 = game.targetRow;
    const std::int32_t c0 = game.targetCol;
    if (!IsDirection(dir) || !InField(r0, c0)) {
        GiveUpShip(hit);
        return;
    }
    IncludeAcross(dir);

    std::int32_t dist = game.hitDist;
    TCell x = CellAt(r0, c0, dir, dist);
    if (Blocked(board, x)) {
        const std::int32_t back = Opposite(dir);
        // No following shot has missed yet, so the far side of the first hit is untouched: start
        // there next to the first hit and walk outward one cell per hit.
        if (game.hitDist == game.shipHits) {
            game.hitDist = 1;
            dist = 1;
        }
        x = CellAt(r0, c0, back, dist);
    }
    if (Blocked(board, x)) {
        // Both ways are closed, which only a fleet that breaks the rules allows.
        GiveUpShip(hit);
        return;
    }

    const std::int32_t s = game.myShips.at(x.row, x.col);
    if (s <= 0) {
        hit = false;
        board.at(x.row, x.col) = MissMark;
        DrawMissDot(x.row, x.col, picture);
        game.hitDist = 1;
        NoteShot(x.row, x.col);
        return;
    }
    game.cHits += 1;
    hit = true;
    board.at(x.row, x.col) = HitCode(s);
    NoteShot(x.row, x.col);
    if (s == game.shipHits + 1 && HasAfloatCounter(s)) {
        // Outlined and ringed with dots in the same pass, by MarkSunkShips and SyncMisses.
        game.aiMode = amHunt;
        game.myAfloat[s - 1] -= 1;
    } else {
        FillCell(x.row, x.col, WoundedColor, picture);
        game.hitDist += 1;
        game.shipHits += 1;
    }
}

} // namespace aquastrel
