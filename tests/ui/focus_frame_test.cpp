// SPDX-License-Identifier: GPL-3.0-or-later
// The focus frame shows only while the keyboard is in use, so a mouse player sees each field
// exactly as its picture; and the review of the player's own field, which the keyboard reaches
// in a battle after an automatic placement, reads it without ever placing or changing a thing.
#include "tests/ui/keyboard_testing.h"
#include "tests/ui/window_fixture.h"

#include <QAccessible>
#include <QScreen>

namespace aquastrel::testing {
namespace {

QImage ImageOf(const TFieldPicture& picture) {
    return QImage(picture.Bits(), picture.Width(), picture.Height(), picture.BytesPerLine(),
                  QImage::Format_RGB888);
}

class FocusFrameTest : public WindowTest {
protected:
    // The window as it is drawn, where the field stands, equals the field's picture bytes; and
    // so does the screen, where only what a step painted is repainted.
    void ExpectFieldsShowTheirPictures(const std::string& after) {
        SCOPED_TRACE(after);
        QCoreApplication::processEvents();
        const QImage drawn = window->grab().toImage().convertToFormat(QImage::Format_RGB888);
        const QImage screen = window->screen()
                                  ->grabWindow(window->winId())
                                  .toImage()
                                  .convertToFormat(QImage::Format_RGB888);
        for (TImage* field : {window->myField, window->cField}) {
            if (!field->isVisible())
                continue;
            const QRect at(field->mapTo(window.get(), QPoint(0, 0)), field->size());
            EXPECT_EQ(drawn.copy(at), ImageOf(field->Picture()))
                << field->objectName().toStdString();
            EXPECT_EQ(screen.copy(at), ImageOf(field->Picture()))
                << "on screen: " << field->objectName().toStdString();
        }
    }
    TImage* Review() const { return window->findChild<TImage*>(QStringLiteral("myFieldReview")); }
};

TEST_F(FocusFrameTest, AWholeGameByMouseShowsEveryFieldAsItsPicture) {
    const auto click = [&](QAbstractButton* button) {
        Click(button);
        ExpectFieldsShowTheirPictures(button->objectName().toStdString());
    };
    click(window->cbF); // the computer moves first
    click(window->bbOkSet);
    click(window->rbG);
    PressMyField(CellCentreX(0), CellCentreY(0));
    ExpectFieldsShowTheirPictures("a ship placed");
    click(window->Auto);
    click(window->bbOK);
    ASSERT_TRUE(Review()->isVisible());
    for (int r = 0; r < 10 && window->cField->isVisible(); ++r)
        for (int c = 0; c < 10 && window->cField->isVisible(); ++c) {
            ShootAt(r, c);
            ExpectFieldsShowTheirPictures("a shot at " + CellName(r, c).toStdString());
        }
    EXPECT_FALSE(window->cField->isVisible());
    EXPECT_EQ(dialogs.messages.size(), 1u);
}

TEST_F(FocusFrameTest, TheFrameFollowsTheKeyboardAndGoesAtAMousePress) {
    TfmBattle& w = *window;
    ConfirmSettings();
    Click(w.Auto);
    // "Играть" pressed from the keyboard hides itself: the focus it hands on shows no frame.
    w.bbOK->setFocus();
    Key(w, Qt::Key_Space);
    ASSERT_TRUE(w.cField->hasFocus());
    EXPECT_FALSE(w.cField->ShowsFocusFrame());
    Key(w, Qt::Key_Right); // a key on the field
    EXPECT_TRUE(w.cField->ShowsFocusFrame());
    // A mouse press anywhere in the window takes it away, even where the focus stays.
    Press(w.pnFields, {300, 300});
    Release(w.pnFields, {300, 300});
    ASSERT_TRUE(w.cField->hasFocus());
    EXPECT_FALSE(w.cField->ShowsFocusFrame());
    // Tab and Shift+Tab bring it with the focus.
    Key(w, Qt::Key_Tab);
    ASSERT_TRUE(Review()->hasFocus());
    EXPECT_TRUE(Review()->ShowsFocusFrame());
    Key(w, Qt::Key_Backtab);
    ASSERT_TRUE(w.cField->hasFocus());
    EXPECT_TRUE(w.cField->ShowsFocusFrame());
    // Focus given by the program alone shows none.
    w.cField->clearFocus();
    w.cField->setFocus();
    EXPECT_FALSE(w.cField->ShowsFocusFrame());
}

TEST_F(FocusFrameTest, AButtonClickedAfterTabbingToItHandsOnNoFrame) {
    TfmBattle& w = *window;
    ConfirmSettings();
    Click(w.Auto);
    TabTo(w, w.bbOK); // the last key is Tab ...
    // ... but the mouse presses "Играть", which hides itself and hands the focus on.
    const QPoint middle = w.bbOK->rect().center();
    Press(w.bbOK, middle);
    Release(w.bbOK, middle);
    ASSERT_TRUE(w.bbOK->isHidden());
    ASSERT_TRUE(w.cField->hasFocus());
    EXPECT_FALSE(w.cField->ShowsFocusFrame());
}

TEST_F(FocusFrameTest, TheReviewReadsTheOwnFieldAndTakesNoPress) {
    TfmBattle& w = *window;
    ConfirmSettings();
    EXPECT_FALSE(Review()->isVisible()); // the field itself takes keys while placing
    Click(w.Auto);
    ASSERT_FALSE(w.myField->isEnabled());
    EXPECT_FALSE(Review()->isVisible()); // no battle yet
    Click(w.bbOK);
    ASSERT_TRUE(Review()->isVisible());

    const TCell ship = CellsHolding(State().myShips, 4).front();
    TabTo(w, Review());
    MoveTo(w, *Review(), ship.row, ship.col);
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(Review());
    EXPECT_EQ(table->text(QAccessible::Name), QStringLiteral("Ваше поле"));
    EXPECT_EQ(table->tableInterface()->cellAt(ship.row, ship.col)->text(QAccessible::Name),
              CellName(ship.row, ship.col) + QStringLiteral(", корабль"));

    // Space and the mouse on it change nothing: the field below refuses presses as before.
    const Game before = State();
    Key(w, Qt::Key_Space);
    PressMyField(CellCentreX(9), CellCentreY(9));
    EXPECT_TRUE(State().myShips == before.myShips);
    EXPECT_TRUE(State().myField == before.myField);
    EXPECT_EQ(State().placedCount, before.placedCount);
    EXPECT_EQ(w.LastAnnouncement(), QStringLiteral("Бой начался. Ваш ход"));
}

// Placed by hand, the player's field stays enabled in the battle: the keyboard reaches the field
// itself, and the review stays hidden.
TEST_F(FocusFrameTest, AFleetPlacedByHandLeavesTheReviewHidden) {
    TfmBattle& w = *window;
    ConfirmSettings();
    PlaceFleetByHand();
    Click(w.bbOK);
    ASSERT_TRUE(w.cField->isEnabled());
    ASSERT_TRUE(w.myField->isEnabled());
    EXPECT_FALSE(Review()->isVisible());
    TabTo(w, w.myField);
}

} // namespace
} // namespace aquastrel::testing
