// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/announcer.h"

#include "model/game.h"
#include "model/placement.h"
#include "ui/accessible_leaf.h"
#include "ui/controls.h"
#include "ui/field_accessible.h"

#include <QAccessible>
#include <QWidget>

#include <utility>

namespace aquastrel {

namespace {

// The window's notification: no widget, no place on screen, its name the last message.
class Notification : public TAccessibleLeaf<QWidget> {
public:
    Notification(QWidget* window, const QString& message)
        : TAccessibleLeaf(window)
        , message_(message) {}

    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name ? message_ : QString();
    }
    QRect rect() const override { return {}; }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override { return {}; }

private:
    const QString& message_;
};

QString ShipName(std::int32_t k) {
    static const char* const names[] = {"Однопалубный", "Двухпалубный", "Трехпалубный",
                                        "Четырехпалубный"};
    return QString::fromUtf8(names[k]);
}

QString ShotResult(bool hit, CellMark mark) {
    if (!hit)
        return QStringLiteral("мимо");
    return mark == CellMark::Sunk ? QStringLiteral("убит") : QStringLiteral("ранен");
}

bool GameOver() {
    return FleetSunk(game.myHits) || FleetSunk(game.cHits);
}

} // namespace

TAnnouncer::TAnnouncer(QWidget* window, TImage* myField, TImage* cField)
    : myField_(myField)
    , cField_(cField)
    , myMarks_(ReadMarks(myField->Picture()))
    , cMarks_(ReadMarks(cField->Picture())) {
    for (TImage* field : {myField, cField})
        field->OnFocusCell([field] { AnnounceFocusCell(field); });
    notification_ = QAccessible::registerAccessibleInterface(new Notification(window, message_));
}

TAnnouncer::~TAnnouncer() {
    StopListening();
    QAccessible::deleteAccessibleInterface(notification_);
}

void TAnnouncer::ExpectPlacement(int x, int y, std::int32_t k, TOrientation orient) {
    expected_ = Expected::Nothing;
    if (!game.myField.Contains(x, y))
        return;
    expected_ = Expected::Placement;
    cell_ = {CellOfPixel(y), CellOfPixel(x)};
    k_ = k;
    orient_ = orient;
    placedBefore_ = game.placedCount;
    allPlacedBefore_ = AllShipsPlaced();
    // The most telling reason first; the press itself tests in its own order.
    refusal_.clear();
    if (!HasShipsLeft(k))
        refusal_ = QStringLiteral("Нельзя: такие корабли кончились");
    else if (!FitsOnBoard(cell_.col, cell_.row, k, orient))
        refusal_ = QStringLiteral("Нельзя: не помещается");
    else if (!CanPlace(cell_.col, cell_.row, k, orient, game.myShips))
        refusal_ = QStringLiteral("Нельзя: корабли касаются");
}

void TAnnouncer::ExpectShot(int x, int y) {
    expected_ = Expected::Nothing;
    if (!game.cField.Contains(x, y))
        return;
    expected_ = Expected::Shot;
    cell_ = {CellOfPixel(y), CellOfPixel(x)};
    hitsBefore_ = game.myHits;
    ListenToComputer();
}

void TAnnouncer::ExpectBattle() {
    expected_ = Expected::Battle;
    ListenToComputer();
}

void TAnnouncer::ListenToComputer() {
    computerShots_.clear();
    if (listening_)
        return;
    listening_ = true;
    // Told after each pass of the computer's turn, once sunk ships are outlined: the picture
    // then shows whether the shot sank a ship. An observer already there is still told.
    savedObserver_ =
        std::exchange(game.computerShots.observer, [this](std::int32_t row, std::int32_t col) {
            const bool hit = game.myShips.at(row, col) > 0;
            computerShots_.push_back(CellName(row, col) + QStringLiteral(", ") +
                                     ShotResult(hit, ReadCellMark(game.myField, row, col)));
            if (savedObserver_)
                savedObserver_(row, col);
        });
}

void TAnnouncer::StopListening() {
    if (!listening_)
        return;
    listening_ = false;
    game.computerShots.observer = std::move(savedObserver_);
}

QString TAnnouncer::PlacementOutcome() const {
    if (game.placedCount == placedBefore_)
        return refusal_;
    const std::int32_t lastRow = orient_ == orHorizontal ? cell_.row : cell_.row + k_;
    const std::int32_t lastCol = orient_ == orHorizontal ? cell_.col + k_ : cell_.col;
    QString text = ShipName(k_) + QStringLiteral(": ") + CellName(cell_.row, cell_.col);
    if (k_ > 0)
        text += QStringLiteral("–") + CellName(lastRow, lastCol);
    if (AllShipsPlaced() && !allPlacedBefore_)
        text += QStringLiteral(". Все корабли расставлены, можно нажать «Играть»");
    return text;
}

QString TAnnouncer::ComputerShots() const {
    QString text;
    for (const QString& shot : computerShots_)
        text += (text.isEmpty() ? QStringLiteral("Компьютер: ") : QStringLiteral("; ")) + shot;
    return text;
}

void TAnnouncer::FieldsRepainted() {
    const FieldMarks myNow = ReadMarks(myField_->Picture());
    const FieldMarks cNow = ReadMarks(cField_->Picture());
    AnnounceChangedCells(myField_, myMarks_, myNow);
    AnnounceChangedCells(cField_, cMarks_, cNow);
    myMarks_ = myNow;
    cMarks_ = cNow;

    const Expected expected = std::exchange(expected_, Expected::Nothing);
    StopListening();
    QStringList parts;
    switch (expected) {
    case Expected::Placement:
        parts << PlacementOutcome();
        break;
    case Expected::Shot: {
        const bool hit = game.myHits > hitsBefore_;
        parts << CellName(cell_.row, cell_.col) + QStringLiteral(", ") +
                     ShotResult(hit, ReadCellMark(game.cField, cell_.row, cell_.col));
        parts << ComputerShots();
        if (!hit && !GameOver())
            parts << QStringLiteral("Ваш ход");
        break;
    }
    case Expected::Battle:
        parts << QStringLiteral("Бой начался") << ComputerShots() << QStringLiteral("Ваш ход");
        break;
    case Expected::Nothing:
        break;
    }
    parts.removeAll(QString());
    if (!parts.isEmpty())
        Say(parts.join(QStringLiteral(". ")));
}

void TAnnouncer::Say(const QString& text) {
    message_ = text;
    if (!AccessibilityHeard())
        return;
    QAccessibleInterface* notification = QAccessible::accessibleInterface(notification_);
    if (!notification)
        return;
    QAccessibleEvent named(notification, QAccessible::NameChanged);
    SendAccessibleEvent(&named);
    QAccessibleEvent shown(notification, QAccessible::ObjectShow);
    SendAccessibleEvent(&shown);
}

} // namespace aquastrel
