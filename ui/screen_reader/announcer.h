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
#include <vector>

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
// A fleet file loaded, by the name of the file (without its folder).
QString DescribeFleetLoaded(const QString& fileName);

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
    // Says the text now, the newest message.
    void Say(const QString& text);
    // The newest message, empty before the first.
    const QString& LastMessage() const;
    // Say a message again, nothing before the first: the newest; or the one before the message
    // said again last (the newest at first), back to the first, which stays.
    void SayNewestAgain();
    void SayEarlier();

private:
    void Keep(const TPaintedCells& painted, const QString& text);

    TToldMarks myMarks_;
    TToldMarks cMarks_;
    TPaintedCells painted_;
    QString text_;
    std::vector<QString> said_; // every message, the newest last
    std::size_t back_ = 0;      // the message said again last
    std::unique_ptr<TSpokenMessages> voice_;
};

} // namespace aquastrel
