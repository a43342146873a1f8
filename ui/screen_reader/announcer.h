// SPDX-License-Identifier: GPL-3.0-or-later
// What the window tells a screen reader after a handler, from the outcomes of the game's steps:
// the ship placed or why it was refused, the player's shot and its result, the computer's shots
// in order and whose turn it is. Describe turns an outcome into its sentence; the announcer says
// it through the window's spoken messages (ui/screen_reader/spoken_messages.h). The cells a step
// painted are told as well.
#pragma once

#include "flow/outcomes.h"
#include "ui/screen_reader/field_accessible.h"

#include <QString>

#include <memory>

class QWidget;

namespace aquastrel {

class TImage;
class TSpokenMessages;

// The window's own moments, which no board step makes.
enum class TStage { PlacementOpened, GameOver };

// The sentence for each outcome; empty where nothing is said.
QString Describe(const TPlaceOutcome& outcome);
QString Describe(const TSetupOutcome& outcome);
QString Describe(const TBattleStart& start);
QString Describe(const TTurnReport& report);
QString Describe(TStage stage);

class TAnnouncer {
public:
    TAnnouncer(QWidget* window, TImage* myField, TImage* cField);
    ~TAnnouncer();
    TAnnouncer(const TAnnouncer&) = delete;
    TAnnouncer& operator=(const TAnnouncer&) = delete;

    // Keeps what a step did, to be told once the fields are repainted.
    template <typename Outcome> void Heard(const Outcome& outcome) {
        Keep(outcome.painted, Describe(outcome));
    }
    // Called once the fields are repainted: tells the cells the steps painted whose marks
    // changed, then says what the last step that has words for it did.
    void FieldsRepainted();
    // Says the text now.
    void Say(const QString& text);
    // The last message said, empty before the first.
    const QString& LastMessage() const;

private:
    void Keep(const TPaintedCells& painted, const QString& text);

    TToldMarks myMarks_;
    TToldMarks cMarks_;
    TPaintedCells painted_;
    QString text_;
    std::unique_ptr<TSpokenMessages> voice_;
};

} // namespace aquastrel
