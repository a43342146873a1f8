// SPDX-License-Identifier: GPL-3.0-or-later
// Where the keyboard's focus goes as the game moves on, and how the arrows walk a choice of
// radio buttons: every choice alike, on every arrow.
#include "tests/ui/keyboard_testing.h"
#include "tests/ui/window_fixture.h"

#include <QApplication>

namespace aquastrel::testing {
namespace {

using FocusStepsTest = WindowTest;

TEST_F(FocusStepsTest, EveryArrowWalksEveryChoiceAndChecksWhereItLands) {
    ConfirmSettings();
    TfmBattle& w = *window;
    struct Walk {
        QRadioButton* from;
        Qt::Key key;
        QRadioButton* to;
    };
    // The size buttons from the top: four, two, three, one deck; the orientation buttons side
    // by side. Up and Left go back, Down and Right on, round at the ends.
    const Walk walks[] = {
        {w.rb4, Qt::Key_Down, w.rb2}, {w.rb2, Qt::Key_Right, w.rb3}, {w.rb3, Qt::Key_Up, w.rb2},
        {w.rb2, Qt::Key_Left, w.rb4}, {w.rb4, Qt::Key_Up, w.rb1},    {w.rb1, Qt::Key_Down, w.rb4},
        {w.rbV, Qt::Key_Down, w.rbG}, {w.rbG, Qt::Key_Down, w.rbV},  {w.rbV, Qt::Key_Right, w.rbG},
        {w.rbG, Qt::Key_Up, w.rbV},   {w.rbV, Qt::Key_Left, w.rbG},
    };
    for (const Walk& walk : walks) {
        SCOPED_TRACE(walk.from->objectName().toStdString() + " " +
                     QKeySequence(walk.key).toString().toStdString());
        walk.from->setChecked(true);
        walk.from->setFocus();
        Key(w, walk.key);
        EXPECT_EQ(QApplication::focusWidget(), walk.to);
        EXPECT_TRUE(walk.to->isChecked());
    }
    // A size that has run out is passed over.
    w.rb4->setChecked(true);
    PressMyField(0, 0);
    ASSERT_FALSE(w.rb4->isEnabled());
    w.rb1->setChecked(true);
    w.rb1->setFocus();
    Key(w, Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), w.rb2);
    EXPECT_TRUE(w.rb2->isChecked());
}

} // namespace
} // namespace aquastrel::testing
