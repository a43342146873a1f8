// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/screen_reader/spoken_messages.h"

#include "ui/screen_reader/accessible_leaf.h"
#include "ui/screen_reader/field_accessible.h"
#include "ui/screen_reader/uia_notification.h"

#include <QAccessible>
#include <QWidget>

namespace aquastrel {

namespace {

QAccessibleInterface* Registered(QAccessible::Id id) {
    return id ? QAccessible::accessibleInterface(id) : nullptr;
}

// One object of the chain window, status bar, notification, label: each has the one before it
// as parent and the one after it as its only child, no place on screen and no state.
class MessagePart : public QAccessibleInterface {
public:
    MessagePart(QWidget* window, QAccessible::Role role, const QString* text)
        : window_(window)
        , role_(role)
        , text_(text) {}

    void Link(QAccessible::Id parent, QAccessible::Id child) {
        parent_ = parent;
        child_ = child;
    }

    bool isValid() const override { return !window_.isNull(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return window_ ? window_->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override {
        if (parent_)
            return Registered(parent_);
        return window_ ? QAccessible::queryAccessibleInterface(window_.data()) : nullptr;
    }
    QAccessibleInterface* child(int index) const override {
        return index == 0 ? Registered(child_) : nullptr;
    }
    int childCount() const override { return child_ ? 1 : 0; }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child_ && child == Registered(child_) ? 0 : -1;
    }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override {
        return text_ && t == QAccessible::Name ? *text_ : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override { return {}; }
    QAccessible::Role role() const override { return role_; }
    QAccessible::State state() const override { return {}; }
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (text_ && type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(&textInterface_);
        return nullptr;
    }

private:
    QPointer<QWidget> window_;
    QAccessible::Role role_;
    const QString* text_; // the label's; the others have no name
    TAccessibleNameText textInterface_{*this};
    QAccessible::Id parent_ = 0;
    QAccessible::Id child_ = 0;
};

} // namespace

TSpokenMessages::TSpokenMessages(QWidget* window) {
    auto* statusBar = new MessagePart(window, QAccessible::StatusBar, nullptr);
    auto* notification = new MessagePart(window, QAccessible::Notification, nullptr);
    auto* label = new MessagePart(window, QAccessible::StaticText, &told_);
    statusBar_ = QAccessible::registerAccessibleInterface(statusBar);
    notification_ = QAccessible::registerAccessibleInterface(notification);
    label_ = QAccessible::registerAccessibleInterface(label);
    statusBar->Link(0, notification_);
    notification->Link(statusBar_, label_);
    label->Link(notification_, 0);
}

TSpokenMessages::~TSpokenMessages() {
    for (QAccessible::Id id : {label_, notification_, statusBar_})
        QAccessible::deleteAccessibleInterface(id);
}

void TSpokenMessages::Say(const QString& text) {
    message_ = text;
    if (!AccessibilityHeard())
        return;
    // Told once the events already waiting have been handled: a handler that moved the focus
    // has the new focus cell told after it returns (ui/widgets/controls.h), and a screen reader
    // cuts off what it is saying when the focus moves. The message comes after that.
    QMetaObject::invokeMethod(
        &sender_, [this, text] { Tell(text); }, Qt::QueuedConnection);
}

void TSpokenMessages::Tell(const QString& text) {
    told_ = text;
    QAccessibleInterface* label = Registered(label_);
    QAccessibleInterface* notification = Registered(notification_);
    if (!label || !notification)
        return;
    // One event a message: Orca 43 reads the label's text afresh when told that the
    // notification shows (a name change of the label before it, which Orca ignores, cost as
    // much again).
    QAccessibleEvent shown(notification, QAccessible::ObjectShow);
    SendAccessibleEvent(&shown);
    TellUiAutomation(label, text);
}

} // namespace aquastrel
