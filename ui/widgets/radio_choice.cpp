// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/radio_choice.h"

#include <QEvent>
#include <QKeyEvent>
#include <QRadioButton>

#include <algorithm>

namespace aquastrel {

namespace {

// One event filter serves a whole choice of radio buttons and turns an arrow press on one of them
// into a move of focus and check. ArrowsWalkChoice installs it on each button; the filter keeps
// their list, because the place of the pressed button in it decides which comes next. Other keys
// and events go on to the button itself.
class ChoiceArrows : public QObject {
public:
    ChoiceArrows(QObject* owner, std::vector<QRadioButton*> buttons)
        : QObject(owner)
        , buttons_(std::move(buttons)) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        // Arrows of the numeric pad arrive with KeypadModifier, so that flag is masked out; with
        // Shift, Ctrl or Alt held the key is left alone.
        if ((key->modifiers() & ~Qt::KeypadModifier) != 0)
            return false;
        int step = 0;
        switch (key->key()) {
        case Qt::Key_Up:
        case Qt::Key_Left:
            step = -1;
            break;
        case Qt::Key_Down:
        case Qt::Key_Right:
            step = 1;
            break;
        default:
            return false;
        }
        const auto at = std::find(buttons_.begin(), buttons_.end(), watched);
        if (at == buttons_.end())
            return false;
        const int count = static_cast<int>(buttons_.size());
        int index = static_cast<int>(at - buttons_.begin());
        for (int tried = 1; tried < count; ++tried) {
            // Adding count keeps the sum from going below zero: with four buttons, Up on the first
            // gives (0 - 1 + 4) % 4 = 3, the last.
            index = (index + step + count) % count;
            QRadioButton* next = buttons_[static_cast<std::size_t>(index)];
            if (next->isEnabled() && next->isVisible()) {
                next->setFocus(Qt::TabFocusReason);
                next->setChecked(true);
                break;
            }
        }
        return true; // the only button that takes input stays as it is
    }

private:
    std::vector<QRadioButton*> buttons_;
};

} // namespace

void ArrowsWalkChoice(const std::vector<QRadioButton*>& buttons) {
    if (buttons.empty())
        return;
    // The first button owns the filter, so the filter is deleted together with it.
    auto* arrows = new ChoiceArrows(buttons.front(), buttons);
    for (QRadioButton* button : buttons)
        button->installEventFilter(arrows);
}

} // namespace aquastrel
