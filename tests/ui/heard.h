// SPDX-License-Identifier: GPL-3.0-or-later
// What the window says to a screen reader, as its notification is shown: the text of its label.
#pragma once

#include "ui/screen_reader/field_accessible.h"

#include <QAccessible>
#include <QCoreApplication>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace aquastrel::testing {

// The message a notification carries: its one label's text.
inline std::string MessageOf(QAccessibleInterface* notification) {
    QAccessibleInterface* label = notification->child(0);
    EXPECT_EQ(notification->childCount(), 1);
    EXPECT_TRUE(notification->text(QAccessible::Name).isEmpty());
    return label ? label->text(QAccessible::Name).toStdString() : "(no label)";
}

// The notifications shown while it lives, in order.
class Heard {
public:
    Heard() {
        recording_ = this;
        SetAccessibleEventSink([](QAccessibleEvent* event) {
            QAccessibleInterface* iface = event->accessibleInterface();
            if (recording_ && iface && iface->role() == QAccessible::Notification &&
                event->type() == QAccessible::ObjectShow)
                recording_->said.push_back(MessageOf(iface));
        });
    }
    ~Heard() {
        SetAccessibleEventSink({});
        recording_ = nullptr;
    }
    // The messages told so far: they are told once the events waiting have been handled.
    std::vector<std::string>& Said() {
        QCoreApplication::sendPostedEvents();
        return said;
    }
    // The one message said since the last call; fails when there was none or several.
    std::string Last() {
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(said.size(), 1u) << ::testing::PrintToString(said);
        std::string last = said.empty() ? "(nothing)" : said.back();
        said.clear();
        return last;
    }
    std::vector<std::string> said;

private:
    static inline Heard* recording_ = nullptr;
};

} // namespace aquastrel::testing
