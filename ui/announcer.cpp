// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/announcer.h"

#include "ui/controls.h"
#include "ui/field_cells.h"
#include "ui/spoken_messages.h"

#include <QStringList>
#include <QWidget>

#include <utility>

namespace aquastrel {

namespace {

// k is the ship's size less one and indexes the table unchecked, so it must be 0 to 3: k = 0 gives
// "Однопалубный".
QString ShipName(std::int32_t k) {
    static const char* const names[] = {"Однопалубный", "Двухпалубный", "Трехпалубный",
                                        "Четырехпалубный"};
    return QString::fromUtf8(names[k]);
}

QString NameOf(TCell cell) {
    return CellName(cell.row, cell.col);
}

QString ResultText(ShotResult result) {
    switch (result) {
    case ShotResult::Hit:
        return QStringLiteral("ранен");
    case ShotResult::Sunk:
        return QStringLiteral("убит");
    case ShotResult::Miss:
        break;
    }
    return QStringLiteral("мимо");
}

// "Компьютер: Е3, ранен; Е4, убит; Ж5, мимо", empty for no shots.
QString ComputerShots(const std::vector<TComputerShot>& shots) {
    QString text;
    // An empty text marks the first shot, so the "Компьютер: " prefix goes in once and later shots
    // are joined with "; ".
    for (const TComputerShot& shot : shots)
        text += (text.isEmpty() ? QStringLiteral("Компьютер: ") : QStringLiteral("; ")) +
                NameOf(shot.cell) + QStringLiteral(", ") + ResultText(shot.result);
    return text;
}

// The parts that have words, as sentences.
QString Sentences(QStringList parts) {
    // Empty parts go before the join, or they would leave doubled separators: a battle opened
    // without computer shots reads "Бой начался. Ваш ход".
    parts.removeAll(QString());
    return parts.join(QStringLiteral(". "));
}

} // namespace

QString Describe(const TPlaceOutcome& outcome) {
    if (!outcome.onField)
        return {};
    // The most telling reason first.
    if (outcome.noShipsLeft)
        return QStringLiteral("Нельзя: такие корабли кончились");
    if (outcome.doesNotFit)
        return QStringLiteral("Нельзя: не помещается");
    if (outcome.touches)
        return QStringLiteral("Нельзя: корабли касаются");
    QString text = ShipName(outcome.k) + QStringLiteral(": ") + NameOf(outcome.ship.first);
    // A ship of one cell is named by that cell alone; with k = 2 and ends named А1 and А3 the text
    // is "Трехпалубный: А1–А3".
    if (outcome.k > 0)
        text += QStringLiteral("–") + NameOf(outcome.ship.last);
    if (outcome.fleetComplete)
        text += QStringLiteral(". Все корабли расставлены, можно нажать «Играть»");
    return text;
}

QString Describe(const TSetupOutcome& outcome) {
    switch (outcome.step) {
    case TSetupStep::Restart:
        return QStringLiteral("Поле очищено: расставьте корабли заново");
    case TSetupStep::AutoPlacement:
        return QStringLiteral("Корабли расставлены автоматически, можно нажать «Играть»");
    case TSetupStep::NewGame:
    // These steps return an empty text, which Keep takes as nothing to say.
    case TSetupStep::FleetLoaded:
    case TSetupStep::FleetRepainted:
        break;
    }
    return {};
}

QString Describe(const TBattleStart& start) {
    return Sentences(
        {QStringLiteral("Бой начался"), ComputerShots(start.opening), QStringLiteral("Ваш ход")});
}

QString Describe(const TTurnReport& report) {
    if (!report.onField)
        return {};
    // The turn is called only after a miss that did not end the game, as in "Ж5, мимо. Компьютер:
    // Е3, мимо. Ваш ход"; a hit gives just the cell and its result.
    const bool missed = report.shot.result == ShotResult::Miss;
    const bool over = report.computerWon || report.playerWon;
    return Sentences(
        {NameOf(report.shot.cell) + QStringLiteral(", ") + ResultText(report.shot.result),
         ComputerShots(report.computer), missed && !over ? QStringLiteral("Ваш ход") : QString()});
}

QString Describe(TStage stage) {
    switch (stage) {
    case TStage::PlacementOpened:
        return QStringLiteral("Расставьте корабли на своём поле");
    case TStage::GameOver:
        break;
    }
    return QStringLiteral("Игра окончена. Новая игра — в меню «Игра»");
}

TAnnouncer::TAnnouncer(QWidget* window, TImage* myField, TImage* cField)
    : myMarks_(myField)
    , cMarks_(cField) {
    // The handler captures the field pointer by value and not the announcer, so it does not depend
    // on the announcer's lifetime.
    for (TImage* field : {myField, cField})
        field->OnFocusCell([field] { AnnounceFocusCell(field); });
    voice_ = std::make_unique<TSpokenMessages>(window);
}

// Defaulted here, where spoken_messages.h is included, because destroying what voice_ owns needs
// the complete type.
TAnnouncer::~TAnnouncer() = default;

// Gathers what handlers did until FieldsRepainted tells it. Cells add up over several calls, while
// a later non-empty text replaces the earlier one and an empty text leaves it in place.
void TAnnouncer::Keep(const TPaintedCells& painted, const QString& text) {
    painted_.my.insert(painted_.my.end(), painted.my.begin(), painted.my.end());
    painted_.c.insert(painted_.c.end(), painted.c.begin(), painted.c.end());
    if (!text.isEmpty())
        text_ = text;
}

void TAnnouncer::FieldsRepainted() {
    myMarks_.TellPainted(painted_.my);
    cMarks_.TellPainted(painted_.c);
    // Cleared so that the next repaint does not tell the same cells again.
    painted_ = {};
    // The exchange empties text_ before Say runs, so each kept text is said once, after the
    // changed cells are told.
    if (!text_.isEmpty())
        Say(std::exchange(text_, QString()));
}

// Speaks at once and leaves text_ alone: a text already kept still waits for FieldsRepainted.
void TAnnouncer::Say(const QString& text) {
    voice_->Say(text);
}

const QString& TAnnouncer::LastMessage() const {
    return voice_->Last();
}

} // namespace aquastrel
