// SPDX-License-Identifier: GPL-3.0-or-later
// The fields from the keyboard: Tab stops by stage, the focus cell's moves and its frame, which
// is painted over the picture and never into it, and keys that must do nothing.
#include "tests/ui/keyboard_testing.h"
#include "tests/ui/window_fixture.h"

#include <QImage>
#include <QTimer>

#include <set>

namespace aquastrel::testing {
namespace {

class FieldKeysTest : public WindowTest {
protected:
    // Every control that a round of Tab presses reaches.
    std::set<QWidget*> TabStops() {
        std::set<QWidget*> reached;
        for (int i = 0; i < 30; ++i) {
            Key(*window, Qt::Key_Tab);
            reached.insert(QApplication::focusWidget());
        }
        return reached;
    }
};

TEST_F(FieldKeysTest, TabReachesOnlyTheControlsThatTakeInput) {
    struct Stage {
        const char* name;
        std::function<void()> enter;
        bool my, computer, choices;
    };
    const Stage stages[] = {
        {"settings", [] {}, false, false, false},
        {"placement", [&] { ConfirmSettings(); }, true, false, true},
        {"automatic placement", [&] { Click(window->Auto); }, false, false, true},
        {"battle", [&] { Click(window->bbOK); }, false, true, false},
        {"new game", [&] { window->N2->trigger(); }, false, false, false},
        {"placement after a restart",
         [&] {
             ConfirmSettings();
             Click(window->Auto);
             Click(window->bbRe);
         },
         true, false, true},
    };
    for (const Stage& stage : stages) {
        SCOPED_TRACE(stage.name);
        stage.enter();
        const std::set<QWidget*> stops = TabStops();
        EXPECT_EQ(stops.count(window->myField), stage.my ? 1u : 0u);
        EXPECT_EQ(stops.count(window->cField), stage.computer ? 1u : 0u);
        // The placement choices are never reached under the settings panel.
        EXPECT_EQ(stops.count(window->rb4) + stops.count(window->rbV), stage.choices ? 2u : 0u);
    }
}

TEST_F(FieldKeysTest, SettingsTakeTheFocusFirstAndTabWalksThemInOrder) {
    EXPECT_EQ(QApplication::focusWidget(), window->cbF);
    const QWidget* const expected[] = {window->rbF, window->leName, window->bbOkSet, window->cbF};
    for (const QWidget* control : expected) {
        Key(*window, Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), control) << control->objectName().toStdString();
    }
    Key(*window, Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), window->bbOkSet);
}

TEST_F(FieldKeysTest, ARunOutSizeLeavesTheSizeChoiceReachable) {
    ConfirmSettings();
    Click(window->rbG);
    PressMyField(0, 0); // the only four-deck ship: its button is disabled but stays checked
    ASSERT_FALSE(window->rb4->isEnabled());
    const std::set<QWidget*> stops = TabStops();
    EXPECT_EQ(stops.count(window->rb2), 1u);
    ChooseByKeys(*window, window->rb1, {window->rb1, window->rb2, window->rb3, window->rb4});
    EXPECT_TRUE(window->rb1->isChecked());
}

TEST_F(FieldKeysTest, ArrowsHomeAndEndMoveTheFocusCellAndStopAtTheEdges) {
    ConfirmSettings();
    TabTo(*window, window->myField);
    TImage& field = *window->myField;
    EXPECT_EQ(field.FocusRow(), 0);
    EXPECT_EQ(field.FocusCol(), 0);
    struct Move {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int row, col;
    };
    const Move moves[] = {
        {Qt::Key_Left, {}, 0, 0},  {Qt::Key_Up, {}, 0, 0},
        {Qt::Key_Right, {}, 0, 1}, {Qt::Key_Down, {}, 1, 1},
        {Qt::Key_End, {}, 1, 9},   {Qt::Key_Right, {}, 1, 9},
        {Qt::Key_Home, {}, 1, 0},  {Qt::Key_End, Qt::ControlModifier, 9, 9},
        {Qt::Key_Down, {}, 9, 9},  {Qt::Key_Right, {}, 9, 9},
        {Qt::Key_Home, {}, 9, 0},  {Qt::Key_Home, Qt::ControlModifier, 0, 0},
    };
    for (const Move& move : moves) {
        Key(*window, move.key, move.modifiers);
        EXPECT_EQ(field.FocusRow(), move.row) << move.key;
        EXPECT_EQ(field.FocusCol(), move.col) << move.key;
    }
    EXPECT_EQ(State().placedCount, 0);

    // The focus cell stays where it was while the focus is elsewhere.
    MoveTo(*window, field, 3, 6);
    Key(*window, Qt::Key_Tab);
    ASSERT_NE(QApplication::focusWidget(), &field);
    TabTo(*window, &field);
    EXPECT_EQ(field.FocusRow(), 3);
    EXPECT_EQ(field.FocusCol(), 6);
}

// The focused field shows the picture with the focus frame over the cell: black, white and black
// rings inside the cell, as far as the cell lies within the control.
void ExpectFrameOver(TImage& field, const QImage& picture, int row, int col) {
    const QImage shown = field.grab().toImage().convertToFormat(QImage::Format_RGB888);
    ASSERT_EQ(shown.size(), picture.size());
    const QRect cell = QRect(CellLeft(col), CellTop(row), 20, 20) & shown.rect();
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            const int ring =
                std::min({x - cell.left(), cell.right() - x, y - cell.top(), cell.bottom() - y});
            if (!cell.contains(x, y) || ring > 2) {
                ASSERT_EQ(shown.pixel(x, y), picture.pixel(x, y)) << x << "," << y;
            } else {
                const QRgb expected = ring == 1 ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
                ASSERT_EQ(shown.pixel(x, y), expected) << x << "," << y;
            }
        }
}

QImage ImageOf(const TFieldPicture& picture) {
    return QImage(picture.Bits(), picture.Width(), picture.Height(), picture.BytesPerLine(),
                  QImage::Format_RGB888);
}

TEST_F(FieldKeysTest, TheFocusFrameIsPaintedOverThePictureOnly) {
    ConfirmSettings();
    PressMyField(5, 5);
    const TFieldPicture before = State().myField;
    const QImage picture = ImageOf(before);
    // A cell of the four-deck ship just placed, so the frame lies on a ship's colour.
    const int row = 2;
    const int col = 0;
    ASSERT_EQ(CornerOf(State().myField, row, col), ShipColor);
    window->myField->setFocus();
    MoveTo(*window, *window->myField, row, col);
    ASSERT_TRUE(window->myField->hasFocus());
    EXPECT_TRUE(State().myField == before);
    ASSERT_NO_FATAL_FAILURE(ExpectFrameOver(*window->myField, picture, row, col));

    // Without the focus the control shows the picture alone.
    window->Auto->setFocus();
    EXPECT_EQ(window->myField->grab().toImage().convertToFormat(QImage::Format_RGB888), picture);
}

TEST_F(FieldKeysTest, TheFocusFrameOnTheComputersBottomRowStaysWithinTheField) {
    // The computer's picture is a pixel short of its bottom row of cells: the frame is cut there.
    StartBattle();
    const TFieldPicture before = State().cField;
    window->cField->setFocus();
    MoveTo(*window, *window->cField, 9, 9);
    ASSERT_TRUE(window->cField->hasFocus());
    EXPECT_TRUE(State().cField == before);
    ExpectFrameOver(*window->cField, ImageOf(before), 9, 9);
}

TEST_F(FieldKeysTest, KeysOnAClosedFieldDoNothing) {
    // The settings stage: both fields disabled, so keys sent straight to them are dropped.
    const TFieldPicture before = State().cField;
    for (TImage* field : {window->myField, window->cField})
        for (Qt::Key key : {Qt::Key_Right, Qt::Key_Space})
            QTest::keyClick(field, key);
    EXPECT_EQ(window->myField->FocusCol(), 0);
    EXPECT_EQ(State().placedCount, 0);
    EXPECT_TRUE(State().cField == before);

    // A held Space fires one shot, not one per repeat.
    StartBattle();
    window->cField->setFocus();
    QTest::keyClick(window->cField, Qt::Key_Space);
    const Game afterOne = State();
    ASSERT_FALSE(State().cField == before);
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), true);
    QApplication::sendEvent(window->cField, &repeat);
    EXPECT_EQ(State().myHits, afterOne.myHits);
    EXPECT_EQ(State().cHits, afterOne.cHits);
    EXPECT_TRUE(State().cField == afterOne.cField);
}

TEST_F(FieldKeysTest, AltReachesTheMenuFromAField) {
    // In the battle, the focus on the computer's field; "Новая игра" by keys alone.
    StartBattle();
    window->cField->setFocus();
    QTest::keyPress(window->windowHandle(), Qt::Key_Alt, Qt::AltModifier);
    QTest::keyRelease(window->windowHandle(), Qt::Key_Alt);
    Key(*window, Qt::Key_Down); // opens "Игра" on its first item
    Key(*window, Qt::Key_Return);
    EXPECT_FALSE(window->pnSet->isHidden());
    EXPECT_EQ(window->cField->FocusCol(), 0);
}

TEST_F(FieldKeysTest, KeysWhileAMessageBoxIsOpenGoToTheBox) {
    // The real boxes, on a window of their own in the battle, its computer's field focused.
    QtDialogs real;
    TfmBattle boxed(real);
    real.SetOwner(&boxed);
    boxed.show();
    boxed.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&boxed));
    Click(boxed.bbOkSet);
    Click(boxed.Auto);
    Click(boxed.bbOK);
    boxed.cField->setFocus();
    ASSERT_TRUE(boxed.cField->hasFocus());
    const Game before = State();

    bool sawBox = false;
    QTimer::singleShot(0, [&] {
        QWidget* box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        sawBox = true;
        for (Qt::Key key : {Qt::Key_Right, Qt::Key_Space})
            QTest::keyClick(boxed.windowHandle(), key);
        QTest::keyClick(box->windowHandle(), Qt::Key_Space); // the box's "OK"
    });
    // Never hang: whatever happens above, the box is gone after five seconds.
    bool forced = false;
    QTimer::singleShot(5000, [&] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            forced = true;
            box->close();
        }
    });
    boxed.N9->trigger();
    EXPECT_TRUE(sawBox);
    EXPECT_FALSE(forced);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(boxed.cField->FocusCol(), 0);
    EXPECT_EQ(State().myHits, before.myHits);
    EXPECT_TRUE(State().cField == before.cField);
}

} // namespace
} // namespace aquastrel::testing
