// SPDX-License-Identifier: GPL-3.0-or-later
// What the window tells a screen reader after a handler: the ship placed or why it was refused,
// the player's shot and its result, the computer's shots in order and whose turn it is. The
// words go out through an accessible object of the notification role that the window holds
// without a widget: its name is the last message, and it is told to be showing each time a
// message is said. It draws nothing. The cells that changed are told as well.
#pragma once

#include "model/board.h"
#include "ui/field_cells.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

class QWidget;

namespace aquastrel {

class TImage;

class TAnnouncer {
public:
    TAnnouncer(QWidget* window, TImage* myField, TImage* cField);
    ~TAnnouncer();
    TAnnouncer(const TAnnouncer&) = delete;
    TAnnouncer& operator=(const TAnnouncer&) = delete;

    // Called before the handler they name, from the same position and choices.
    // A press on the player's field while placing a ship of size k + 1.
    void ExpectPlacement(int x, int y, std::int32_t k, TOrientation orient);
    // A release over the computer's field: the player's shot.
    void ExpectShot(int x, int y);
    // The start of a battle, which the computer may open.
    void ExpectBattle();

    // Called once the fields are repainted: tells the cells that changed, then says what the
    // expected action did.
    void FieldsRepainted();
    // Says the text now.
    void Say(const QString& text);
    // The last message said, empty before the first.
    const QString& LastMessage() const { return message_; }

private:
    void ListenToComputer();
    void StopListening();
    QString PlacementOutcome() const;
    QString ComputerShots() const;

    TImage* myField_;
    TImage* cField_;
    FieldMarks myMarks_;
    FieldMarks cMarks_;
    QString message_;
    unsigned notification_ = 0; // the accessible object's id

    enum class Expected { Nothing, Placement, Shot, Battle };
    Expected expected_ = Expected::Nothing;
    TCell cell_;
    std::int32_t k_ = 0;
    TOrientation orient_ = orVertical;
    QString refusal_;
    std::int32_t placedBefore_ = 0;
    bool allPlacedBefore_ = false;
    std::int32_t hitsBefore_ = 0;
    std::vector<QString> computerShots_;
    bool listening_ = false;
    std::function<void(std::int32_t, std::int32_t)> savedObserver_;
};

} // namespace aquastrel
