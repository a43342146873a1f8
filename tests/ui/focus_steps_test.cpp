// SPDX-License-Identifier: GPL-3.0-or-later
// Where the keyboard's focus goes as the game moves on, and how the arrows walk a choice of
// radio buttons: every choice alike, on every arrow.
#include "tests/ui/heard.h"
#include "tests/ui/keyboard_testing.h"
#include "tests/ui/window_fixture.h"
#include "ui/screen_reader/field_accessible.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>

#include <filesystem>
#include <fstream>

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

// Each step leaves the focus where the next one is played, and a control that is not shown is
// never a Tab stop.
TEST_F(FocusStepsTest, TheFocusGoesWhereTheGameGoesOn) {
    // A menu's action hands the focus on once the events waiting are handled.
    const auto focus = [] {
        QCoreApplication::sendPostedEvents();
        return QApplication::focusWidget();
    };
    const auto noHiddenTabStop = [this, focus] {
        for (int i = 0; i < 30; ++i) {
            Key(*window, Qt::Key_Tab);
            ASSERT_TRUE(focus()->isVisible()) << focus()->objectName().toStdString();
        }
    };
    ConfirmSettings();
    EXPECT_EQ(focus(), window->myField);
    Click(window->Auto);
    EXPECT_EQ(focus(), window->bbOK);
    window->bbOK->setFocus();
    Key(*window, Qt::Key_Return);
    EXPECT_EQ(focus(), window->cField);
    MoveTo(*window, *window->cField, 4, 5);
    noHiddenTabStop();

    // A new game: the settings first, then the own field at А1. Should the window be told
    // active only after the focus moved (a screen reader then reads the window), the focus is
    // told again after it, once.
    int toldFocus = 0;
    SetAccessibleEventSink([&](QAccessibleEvent* event) {
        toldFocus += event->type() == QAccessible::Focus && event->object() == window->cbF;
    });
    window->N2->trigger();
    EXPECT_EQ(focus(), window->cbF);
    for (int i = 0; i < 2; ++i) {
        QEvent activated(QEvent::WindowActivate);
        QApplication::sendEvent(window.get(), &activated);
        QCoreApplication::sendPostedEvents();
    }
    SetAccessibleEventSink({});
    EXPECT_EQ(toldFocus, 1); // the toolkit's own telling of the focus goes past the sink
    noHiddenTabStop();
    Click(window->bbOkSet);
    EXPECT_EQ(focus(), window->myField);
    EXPECT_EQ(window->myField->FocusRow(), 0);
    EXPECT_EQ(window->myField->FocusCol(), 0);

    // A fleet loaded: the settings, told what was loaded; then the battle on the computer's field.
    {
        // Named in UTF-8 as such: a plain string is taken in the ANSI code page on Windows,
        // and the scratch folder's name is Cyrillic.
        const QByteArray name = Scratch("flotilla.btl").toUtf8();
        std::ofstream file(std::filesystem::path(std::u8string(name.begin(), name.end())),
                           std::ios::binary);
        for (int row = 0; row < FieldSize; ++row) {
            file << "=";
            for (int col = 0; col < FieldSize; ++col)
                file << (row == 0 && col < 4 ? 4 : 0) << " ";
            file << "\r\n";
        }
    }
    Heard heard;
    window->rb2->setFocus(); // a control the loaded game hides under the settings
    dialogs.openAnswers.push_back(Scratch("flotilla.btl"));
    window->N3->trigger();
    EXPECT_EQ(focus(), window->cbF);
    EXPECT_EQ(heard.Last(), "Загружен флот из файла «flotilla.btl». Настройте игру и нажмите "
                            "«OK»: бой начнётся сразу");
    noHiddenTabStop();
    Click(window->bbOkSet);
    EXPECT_EQ(focus(), window->cField);
}

// A size that has run out stays checked, as the rules have it, but is never where Tab lands:
// Tab from the field reaches one of the sizes that remain.
TEST_F(FocusStepsTest, TabNeverLandsOnASizeThatRanOut) {
    ConfirmSettings();
    TfmBattle& w = *window;
    w.rbG->setChecked(true);
    const std::pair<QRadioButton*, int> placed[] = {{w.rb4, 0}, {w.rb3, 2}, {w.rb3, 4},
                                                    {w.rb1, 6}, {w.rb1, 8}, {w.rb1, 9}};
    for (const auto& [size, row] : placed) {
        SCOPED_TRACE(size->objectName().toStdString() + " at row " + std::to_string(row));
        size->setChecked(true);
        w.myField->setFocus();
        MoveTo(w, *w.myField, row, 2 * (row % 2));
        Key(w, Qt::Key_Space);
        Key(w, Qt::Key_Tab);
        QWidget* stop = QApplication::focusWidget();
        EXPECT_TRUE(stop == w.rb1 || stop == w.rb2 || stop == w.rb3 || stop == w.rb4)
            << stop->objectName().toStdString();
        EXPECT_TRUE(stop->isEnabled()) << stop->objectName().toStdString();
    }
    EXPECT_FALSE(w.rb4->isEnabled());
    EXPECT_FALSE(w.rb3->isEnabled());
    EXPECT_TRUE(w.rb1->isEnabled()); // one single-deck ship is left
}

// "Играть" after a fleet placed by hand hands the focus to the computer's field, as after an
// automatic placement.
TEST_F(FocusStepsTest, PlayAfterAFleetPlacedByHandGoesToTheComputersField) {
    ConfirmSettings();
    PlaceFleetByHand();
    window->myField->setFocus();
    Key(*window, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), window->cField);
    EXPECT_TRUE(window->cField->isEnabled());
}

} // namespace
} // namespace aquastrel::testing
