// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/screen_reader/announcer.h"

#include "ui/screen_reader/field_cells.h"
#include "ui/screen_reader/spoken_messages.h"
#include "ui/widgets/controls.h"

#include <QStringList>
#include <QWidget>

#include <algorithm>
#include <utility>

namespace aquastrel {

namespace {

// k is the size less one, from 0 to 3, and indexes the array without a check: 1 gives
// "Двухпалубный".
QString ShipName(std::int32_t k) {
    static const char* const names[] = {"Однопалубный", "Двухпалубный", "Трехпалубный",
                                        "Четырехпалубный"};
    return QString::fromUtf8(names[k]);
}

// The ships sunk in one turn, the sizes in the order first sunk, each with its number in words
// and the word's form agreeing: "трехпалубный, два двухпалубных и однопалубный".
QString SunkShips(const std::vector<std::int32_t>& sizes) {
    static const char* const many[] = {"однопалубных", "двухпалубных", "трехпалубных",
                                       "четырехпалубных"};
    static const char* const numbers[] = {"два", "три", "четыре"};
    // A list of pairs rather than a sorted map keeps the order first sunk: sizes 3, 2, 1, 2 become
    // (3, 1), (2, 2), (1, 1), which read as the example above.
    std::vector<std::pair<std::int32_t, std::size_t>> counted; // size, ships of it
    for (std::int32_t size : sizes) {
        auto it = std::find_if(counted.begin(), counted.end(),
                               [size](const auto& c) { return c.first == size; });
        if (it == counted.end())
            counted.emplace_back(size, 1);
        else
            ++it->second;
    }
    QStringList groups;
    for (const auto& [size, n] : counted) {
        // A player's fleet has at most four ships of a size.
        if (n == 1 || n > 4)
            groups << ShipName(size - 1).toLower();
        else
            groups << QString::fromUtf8(numbers[n - 2]) + QStringLiteral(" ") +
                          QString::fromUtf8(many[size - 1]);
    }
    // Taking the last group needs at least one size in the list; ComputerSummary calls this only
    // when a ship was sunk.
    const QString last = groups.takeLast();
    return groups.isEmpty() ? last
                            : groups.join(QStringLiteral(", ")) + QStringLiteral(" и ") + last;
}

QString NameOf(TCell cell) {
    return CellName(cell.row, cell.col);
}

QString ResultText(ShotResult result) {
    // No default case, so that a compiler can warn when a new result is left without its word.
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

// "1 выстрел", "3 выстрела", "5 выстрелов": the number with the word's form for it.
QString Counted(std::size_t n, const char* one, const char* few, const char* many) {
    // The last two digits are needed beside the last one, because 11 to 14 take the third form: 21
    // is "выстрел" and 22 "выстрела", but 11 and 112 are "выстрелов".
    const std::size_t tens = n % 100;
    const std::size_t units = n % 10;
    const char* word = many;
    if (units == 1 && tens != 11)
        word = one;
    else if (units >= 2 && units <= 4 && (tens < 12 || tens > 14))
        word = few;
    return QString::number(n) + QStringLiteral(" ") + QString::fromUtf8(word);
}

// The computer's turn in short, what a player needs first: "Компьютер: 4 выстрела, 2 попадания,
// убит двухпалубный"; empty for no shots.
QString ComputerSummary(const std::vector<TComputerShot>& shots) {
    if (shots.empty())
        return {};
    std::size_t hits = 0;
    std::vector<std::int32_t> sunk;
    for (const TComputerShot& shot : shots) {
        // A sinking shot counts as a hit too, so a hit, a sinking of size 2 and a miss give "3
        // выстрела, 2 попадания, убит двухпалубный".
        if (shot.result != ShotResult::Miss)
            ++hits;
        if (shot.result == ShotResult::Sunk)
            sunk.push_back(shot.value);
    }
    QString text = QStringLiteral("Компьютер: ") +
                   Counted(shots.size(), "выстрел", "выстрела", "выстрелов") +
                   QStringLiteral(", ") +
                   (hits == 0 ? QStringLiteral("попаданий нет")
                              : Counted(hits, "попадание", "попадания", "попаданий"));
    if (!sunk.empty())
        text += (sunk.size() == 1 ? QStringLiteral(", убит ") : QStringLiteral(", убиты ")) +
                SunkShips(sunk);
    return text;
}

// Each of the computer's shots in order: "Е3, ранен; Е4, убит; Ж5, мимо"; empty for no shots.
QString ComputerShots(const std::vector<TComputerShot>& shots) {
    QStringList each;
    for (const TComputerShot& shot : shots)
        each << NameOf(shot.cell) + QStringLiteral(", ") + ResultText(shot.result);
    return each.join(QStringLiteral("; "));
}

// The parts that have words, as sentences.
QString Sentences(QStringList parts) {
    // An empty QString equals a null one, so parts of either kind go and leave no stray full stop.
    parts.removeAll(QString());
    return parts.join(QStringLiteral(". "));
}

} // namespace

// A press outside the field gives an empty text, which Keep does not store. One refusal is given
// even when several reasons hold.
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
    // A ship of one cell is named by that cell alone, a longer one by both ends: "Двухпалубный:
    // Д5–Д6".
    QString text = ShipName(outcome.k) + QStringLiteral(": ") + NameOf(outcome.ship.first);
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
    // These steps have no words here; with their empty text, Keep leaves a message already waiting
    // in place.
    case TSetupStep::NewGame:
    case TSetupStep::FleetLoaded:
    case TSetupStep::FleetRepainted:
        break;
    }
    return {};
}

// The computer's turn comes as its summary and whose turn it is, then the shots one by one: a key
// pressed at once cuts the message off, and what matters most is said by then.
QString Describe(const TBattleStart& start) {
    // When the computer has not fired, both of its parts are empty and drop out, leaving "Бой
    // начался. Ваш ход".
    return Sentences({QStringLiteral("Бой начался"), ComputerSummary(start.opening),
                      QStringLiteral("Ваш ход"), ComputerShots(start.opening)});
}

QString Describe(const TTurnReport& report) {
    if (!report.onField)
        return {};
    // The turn is announced only after a miss that did not end the game; after a hit no such
    // sentence is added.
    const bool missed = report.shot.result == ShotResult::Miss;
    const bool over = report.computerWon || report.playerWon;
    QString shot = NameOf(report.shot.cell) + QStringLiteral(", ") + ResultText(report.shot.result);
    // The ship's size must be above 0 before it is named, as ShipName takes the size less one:
    // size 2 gives "Д5, убит двухпалубный".
    if (report.shot.result == ShotResult::Sunk && report.shot.ship > 0)
        shot += QStringLiteral(" ") + ShipName(report.shot.ship - 1).toLower();
    if (report.shot.again)
        shot += QStringLiteral(", уже обстреляна");
    return Sentences({shot, ComputerSummary(report.computer),
                      missed && !over ? QStringLiteral("Ваш ход") : QString(),
                      ComputerShots(report.computer)});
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

QString DescribeFleetLoaded(const QString& fileName) {
    return QStringLiteral("Загружен флот из файла «%1». Настройте игру и нажмите «OK»: "
                          "бой начнётся сразу")
        .arg(fileName);
}

TAnnouncer::TAnnouncer(QWidget* window, TImage* myField, TImage* cField)
    : myMarks_(myField)
    , cMarks_(cField) {
    // The handler captures the pointer by value, so each field announces itself after the loop
    // variable is gone.
    for (TImage* field : {myField, cField})
        field->OnFocusCell([field] { AnnounceFocusCell(field); });
    voice_ = std::make_unique<TSpokenMessages>(window);
}

// Defaulted here, where TSpokenMessages is a complete type, as deleting it through std::unique_ptr
// requires.
TAnnouncer::~TAnnouncer() = default;

// Cells from several calls add up until FieldsRepainted, while of the texts the latest that is not
// empty replaces the one before.
void TAnnouncer::Keep(const TPaintedCells& painted, const QString& text) {
    painted_.my.insert(painted_.my.end(), painted.my.begin(), painted.my.end());
    painted_.c.insert(painted_.c.end(), painted.c.begin(), painted.c.end());
    if (!text.isEmpty())
        text_ = text;
}

// The changed cells are told before the message is said. Cells and text are both emptied, so a
// second call without a Keep between them says nothing.
void TAnnouncer::FieldsRepainted() {
    myMarks_.TellPainted(painted_.my);
    cMarks_.TellPainted(painted_.c);
    painted_ = {};
    if (!text_.isEmpty())
        Say(std::exchange(text_, QString()));
}

void TAnnouncer::Say(const QString& text) {
    said_.push_back(text);
    // A new message brings the place in the history back to the end, so the next SayEarlier gives
    // the message just before it.
    back_ = said_.size() - 1;
    voice_->Say(text);
}

const QString& TAnnouncer::LastMessage() const {
    // The function returns a reference, so the empty answer must be an object that outlives the
    // call.
    static const QString none;
    return said_.empty() ? none : said_.back();
}

void TAnnouncer::SayNewestAgain() {
    if (said_.empty())
        return;
    // Repeating goes straight to the voice, not through Say, so the history gains no duplicate.
    back_ = said_.size() - 1;
    voice_->Say(said_[back_]);
}

void TAnnouncer::SayEarlier() {
    if (said_.empty())
        return;
    // Stops at the oldest message and repeats it: with three messages, back_ goes from 2 to 1,
    // then 0, and stays there.
    if (back_ > 0)
        --back_;
    voice_->Say(said_[back_]);
}

} // namespace aquastrel
