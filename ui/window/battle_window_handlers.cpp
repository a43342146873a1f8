// SPDX-License-Identifier: GPL-3.0-or-later
// The window's event handlers: each shows, hides, enables and disables its controls and calls
// the match. The order of those calls matters: a failure ends the handler where it happens, so
// what came before it stands and nothing after it runs.
#include "display/cell_geometry.h"
#include "display/colors.h"
#include "model/errors.h"
#include "model/placement.h"
#include "storage/fleet_file.h"
#include "ui/screen_reader/field_accessible.h"
#include "ui/window/battle_window.h"

#include <QCheckBox>
#include <QEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>

#include <algorithm>
#include <exception>
#include <string>

namespace aquastrel {

namespace {

// The pixels of the box's field cells on a picture, with the grid lines around them.
QRect PixelsOf(const TCellBox& box) {
    const int top = std::max(box.first.row, 0);
    const int left = std::max(box.first.col, 0);
    const int bottom = std::min(box.last.row, FieldSize - 1);
    const int right = std::min(box.last.col, FieldSize - 1);
    return QRect(QPoint(CellLeft(left) - 1, CellTop(top) - 1),
                 QPoint(CellRight(right) + 1, CellBottom(bottom) + 1));
}

} // namespace

template <typename Body> void TfmBattle::Handle(Body&& body) {
    try {
        body();
    } catch (const std::exception& error) {
        announcer_->FieldsRepainted(); // the box shows over the pictures as they stand
        ShowError(error.what());
    }
    announcer_->FieldsRepainted();
}

template <typename Outcome> void TfmBattle::Show(const Outcome& outcome) {
    RepaintCells(outcome.painted);
    announcer_->Heard(outcome);
}

void TfmBattle::ShowError(const char* message) {
    dialogs_.Error(QString::fromStdString(ErrorBoxText(message)));
}

void TfmBattle::RepaintCells(const TPaintedCells& painted) {
    // What the step painted, and nothing else: the rest of each picture is as it is shown.
    // The review lies over myField with the same picture; the image controls are opaque, so a
    // repaint of myField alone would leave the review's old cells on the screen.
    for (const TCellBox& box : painted.my) {
        myField->update(PixelsOf(box));
        myFieldReview_->update(PixelsOf(box));
    }
    for (const TCellBox& box : painted.c)
        cField->update(PixelsOf(box));
}

// The winner's box, with the final position already repainted behind it.
void TfmBattle::ShowWinner(const QString& text) {
    announcer_->FieldsRepainted();
    dialogs_.Message(text);
    myField->hide();
    cField->hide();
    pnLegend->hide();
    // Nothing in the window takes keys now: the window itself has the focus, not a hidden field,
    // and is active again also where no window manager hands activation back after the box.
    activateWindow();
    setFocus();
    // The winner again: a screen reader may have read only the box's button, when the box took
    // the focus before the window was active (a game played with the mouse).
    announcer_->Say(text + QStringLiteral(". ") + Describe(TStage::GameOver));
}

// The first-activation work runs as the window is first shown, before its first frame: the
// player never sees the fields without their grids, and a desktop that does not activate a new
// window (or activates it late) still gets its first game. Later activations repeat nothing.
void TfmBattle::showEvent(QShowEvent* event) {
    if (!centred_) {
        centred_ = true;
        CentreOnScreen();
    }
    QMainWindow::showEvent(event);
    if (!activated_ && !event->spontaneous()) {
        activated_ = true;
        FormActivate();
    }
}

// Enter presses the visible, enabled one of bbOkSet and bbOK; a focused push button takes Enter
// itself before it gets here.
void TfmBattle::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        for (QPushButton* button : {bbOkSet, bbOK}) {
            if (button->isVisibleTo(this) && button->isEnabled()) {
                button->click();
                return;
            }
        }
    }
    QMainWindow::keyPressEvent(event);
}

// A statistics file that cannot be read shows its box, and the first game is then set up as
// if there were no file, so that the settings lead to a game with both fleets.
void TfmBattle::FormActivate() {
    Handle([this] {
        try {
            match_.LoadStats();
        } catch (const std::exception& error) {
            // This runs before the window's first frame: the box waits until the window is on
            // the screen, so that it shows over the window with the first game set up.
            QMetaObject::invokeMethod(
                this, [this, message = std::string(error.what())] { ShowError(message.c_str()); },
                Qt::QueuedConnection);
        }
        Shape5->SetBrushColor(QColor(WoundedColor.red, WoundedColor.green, WoundedColor.blue));
        Shape6->SetBrushColor(QColor(SunkColor.red, SunkColor.green, SunkColor.blue));
        Show(match_.NewGame());
    });
}

void TfmBattle::N2Click() {
    Handle([this] { NewGame(); });
    FocusAfterMenu(cbF); // the settings come first
}

// A menu's action runs while its popup closes, and the window is told active again after the
// action, or later still: a screen reader then reads the window and stays on it. The focus moves
// once the events waiting have been handled, and is told again if the window's activation comes
// after that.
void TfmBattle::FocusAfterMenu(QWidget* next) {
    RetellFocusAfterActivation(next);
    QMetaObject::invokeMethod(
        next, [next] { next->setFocus(Qt::TabFocusReason); }, Qt::QueuedConnection);
}

void TfmBattle::NewGame() {
    ClearForNewGame(match_.NewGame());
}

void TfmBattle::ClearForNewGame(const TSetupOutcome& boards) {
    bbOK->hide();
    bbRe->hide();
    Auto->hide();
    pnLegend->hide();
    myField->show();
    myField->setEnabled(false);
    cField->show();
    cField->setEnabled(false);
    Show(boards);
    myField->ResetFocusCell();
    cField->ResetFocusCell();
    pnMes->hide();
    pnSet->show();
}

void TfmBattle::bbOkSetClick() {
    Handle([this] {
        pnSet->hide();
        match_.Configure(
            {cbF->isChecked(), rbF->isChecked() ? TStrategy::Random : TStrategy::Statistics});
        myField->setEnabled(true);
        lbName->setText(leName->text());
        lbName->adjustSize();
        if (match_.NeedsPlacement()) {
            Panel3->show();
            for (QRadioButton* button : {rb1, rb2, rb3, rb4})
                button->setEnabled(true);
            rb4->setChecked(true);
            bbRe->show();
            bbOK->show();
            bbOK->setEnabled(false);
            Auto->show();
            Auto->setEnabled(true);
            Panel3->setEnabled(true);
        } else {
            Panel3->hide();
            cField->setEnabled(true);
            myField->setEnabled(true);
            // The field the player shoots at; before the battle's message, which a screen
            // reader would cut off when the focus moved after it.
            cField->setFocus(Qt::TabFocusReason);
            Show(match_.BeginBattle());
        }
    });
    // The placement is played on the own field.
    if (match_.NeedsPlacement() && !pnSet->isVisible()) {
        myField->setFocus(Qt::TabFocusReason);
        announcer_->Say(Describe(TStage::PlacementOpened));
    }
}

void TfmBattle::myFieldMouseDown(Qt::MouseButton, Qt::KeyboardModifiers, int x, int y) {
    const std::int32_t k = ShipFromSizeButtons(
        {rb1->isChecked(), rb2->isChecked(), rb3->isChecked(), rb4->isChecked()});
    const TOrientation orient = rbG->isChecked() ? orHorizontal : orVertical;
    Handle([&] {
        QRadioButton* const bySize[] = {rb1, rb2, rb3, rb4};
        const TPlaceOutcome outcome = match_.PlaceShip(x, y, k, orient);
        if (outcome.sizeUsedUp)
            bySize[k]->setEnabled(false);
        if (outcome.fleetComplete)
            bbOK->setEnabled(true);
        Show(outcome);
    });
}

void TfmBattle::bbReClick() {
    Handle([this] {
        const TSetupOutcome outcome = match_.RestartPlacement();
        for (QRadioButton* button : {rb1, rb2, rb3, rb4})
            button->setEnabled(true);
        rb4->setChecked(true);
        bbOK->setEnabled(false);
        Auto->setEnabled(true);
        myField->setEnabled(true);
        Show(outcome);
    });
}

void TfmBattle::AutoClick() {
    Handle([this] {
        const TSetupOutcome outcome = match_.PlaceFleetAutomatically();
        myField->setEnabled(false);
        Auto->setEnabled(false);
        bbOK->setEnabled(true);
        Show(outcome);
    });
    if (bbOK->isEnabled())
        bbOK->setFocus(Qt::TabFocusReason); // what comes next
}

void TfmBattle::bbOKClick() {
    Handle([this] {
        memo1_ = BuildFleetText(match_.State().myShips);
        pnLegend->show();
        Panel3->hide();
        bbRe->hide();
        cField->setEnabled(true);
        pnMes->show();
        if (match_.State().playerFirst) {
            lbMes->setText(QStringLiteral("Ваш ход!"));
            lbMes->adjustSize();
        }
        // The field the player shoots at, before the battle's message (see bbOkSetClick).
        cField->setFocus(Qt::TabFocusReason);
        bbOK->hide();
        Auto->hide();
        Show(match_.BeginBattle());
    });
}

void TfmBattle::cFieldMouseUp(Qt::MouseButton, Qt::KeyboardModifiers, int x, int y) {
    Handle([&] {
        const TTurnReport report = match_.Shoot(x, y);
        if (!report.onField)
            return;
        Show(report);
        if (report.computerWon) {
            ShowWinner(QStringLiteral("Победитель - Компьютер"));
            match_.UpdateStats();
        }
        if (report.playerWon) {
            ShowWinner(QStringLiteral("Победитель - ") + lbName->text());
            match_.UpdateStats();
        }
    });
}

void TfmBattle::N3Click() {
    QString loaded;
    Handle([&] {
        match_.BeginFleetLoad();
        const std::optional<QString> path = dialogs_.OpenFile();
        if (path) {
            memo1_ = NormaliseLineBreaks(ReadFleetFile(path->toStdString()));
            ClearForNewGame(match_.ClearBoards());
        }
        Show(match_.LoadFleet(path ? &memo1_ : nullptr));
        if (path)
            loaded = QFileInfo(*path).fileName();
    });
    if (loaded.isEmpty())
        return;
    // The settings come next, and the battle right after them.
    FocusAfterMenu(cbF);
    announcer_->Say(DescribeFleetLoaded(loaded));
}

void TfmBattle::N6Click() {
    Handle([this] {
        if (const std::optional<QString> path = dialogs_.SaveFile())
            WriteFleetFile(path->toStdString(), memo1_);
    });
}

// Says the whole last message again, as it was; before the first, nothing.
void TfmBattle::RepeatLastMessage() {
    announcer_->SayNewestAgain();
}

// Shift with the repeat key: the message before the one said again last.
void TfmBattle::RepeatEarlierMessage() {
    announcer_->SayEarlier();
}

void TfmBattle::N8Click() {
    close();
}

void TfmBattle::N9Click() {
    Handle([this] {
        dialogs_.Message(QStringLiteral("Аквастрел — морской бой с компьютером.\n"
                                        "Игру придумала и написала команда авторов проекта "
                                        "«Аквастрел». Спасибо, что играете!"));
    });
}

} // namespace aquastrel
