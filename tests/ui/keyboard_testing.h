// SPDX-License-Identifier: GPL-3.0-or-later
// Keys as a person types them: sent to the window, which hands them to its focus widget.
#pragma once

#include "ui/widgets/controls.h"
#include "ui/window/battle_window.h"

#include <QApplication>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>

namespace aquastrel::testing {

inline void Key(TfmBattle& window, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    QTest::keyClick(window.windowHandle(), key, modifiers);
}

// Tabs until the control has the focus; fails when the focus chain never reaches it.
inline void TabTo(TfmBattle& window, const QWidget* control) {
    for (int i = 0; i < 40 && QApplication::focusWidget() != control; ++i)
        Key(window, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), control) << control->objectName().toStdString();
}

// Moves the focus cell of the focused field with the keys a player would use.
inline void MoveTo(TfmBattle& window, const TImage& field, int row, int col) {
    if (row == 0 && col == 0)
        Key(window, Qt::Key_Home, Qt::ControlModifier);
    if (row == 9 && col == 9)
        Key(window, Qt::Key_End, Qt::ControlModifier);
    if (col == 0)
        Key(window, Qt::Key_Home);
    if (col == 9)
        Key(window, Qt::Key_End);
    // At most nine steps a way, so that a field that takes no keys fails instead of hanging.
    for (int i = 0; i < 9; ++i) {
        if (field.FocusRow() != row)
            Key(window, field.FocusRow() < row ? Qt::Key_Down : Qt::Key_Up);
        if (field.FocusCol() != col)
            Key(window, field.FocusCol() < col ? Qt::Key_Right : Qt::Key_Left);
    }
    ASSERT_EQ(field.FocusRow(), row);
    ASSERT_EQ(field.FocusCol(), col);
}

// Checks a radio button by tabbing into its group and walking the group with the arrows.
inline void ChooseByKeys(TfmBattle& window, QRadioButton* target,
                         std::initializer_list<QRadioButton*> group) {
    const auto inGroup = [&] {
        return std::find(group.begin(), group.end(), QApplication::focusWidget()) != group.end();
    };
    for (int i = 0; i < 40 && !inGroup(); ++i)
        Key(window, Qt::Key_Tab);
    ASSERT_TRUE(inGroup()) << target->objectName().toStdString();
    // The arrows check the next button only from a checked one; otherwise Space checks it.
    for (Qt::Key key : {Qt::Key_Down, Qt::Key_Up, Qt::Key_Right, Qt::Key_Left})
        for (int i = 0; i < 4 && QApplication::focusWidget() != target; ++i)
            Key(window, key);
    if (QApplication::focusWidget() == target && !target->isChecked())
        Key(window, Qt::Key_Space);
    ASSERT_TRUE(target->isChecked()) << target->objectName().toStdString();
}

} // namespace aquastrel::testing
