// SPDX-License-Identifier: GPL-3.0-or-later
// What the window's accessible objects without a widget of their own share (the fields' cells and
// headers, the window's notification): each belongs to a widget, is valid while that widget
// lives, stands in its window, has the widget's accessible object as parent and no children.
#pragma once

#include <QAccessible>
#include <QAccessibleInterface>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace aquastrel {

template <typename Owner> class TAccessibleLeaf : public QAccessibleInterface {
public:
    explicit TAccessibleLeaf(Owner* owner)
        : owner_(owner) {}

    bool isValid() const override { return !owner_.isNull(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return owner_ ? owner_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override {
        return owner_ ? QAccessible::queryAccessibleInterface(owner_.data()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    void setText(QAccessible::Text, const QString&) override {}

protected:
    QPointer<Owner> owner_;
};

} // namespace aquastrel
