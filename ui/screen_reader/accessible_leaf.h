// SPDX-License-Identifier: GPL-3.0-or-later
// What the window's accessible objects without a widget of their own share (the fields' cells and
// headers, the window's notification): each belongs to a widget, is valid while that widget
// lives, stands in its window, has the widget's accessible object as parent and no children.
// Those that read as text (cells, messages) also offer their name as read-only text in Russian,
// which a braille display shows and a screen reader may pick its voice by.
#pragma once

#include <QAccessible>
#include <QAccessibleInterface>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <algorithm>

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

// The text interface of an object whose whole text is its name: no caret, no selection, every
// character the object's rectangle, and the language Russian throughout.
class TAccessibleNameText : public QAccessibleTextInterface {
public:
    explicit TAccessibleNameText(const QAccessibleInterface& object)
        : object_(object) {}

    void selection(int, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = 0;
    }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int startOffset, int endOffset) const override {
        const QString all = Text();
        if (endOffset < 0 || endOffset > all.size())
            endOffset = static_cast<int>(all.size());
        startOffset = std::clamp(startOffset, 0, endOffset);
        return all.mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return static_cast<int>(Text().size()); }
    QRect characterRect(int) const override { return object_.rect(); }
    int offsetAtPoint(const QPoint&) const override { return 0; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* startOffset, int* endOffset) const override {
        *startOffset = 0;
        *endOffset = characterCount();
        return QStringLiteral("language:ru-RU;");
    }

private:
    QString Text() const { return object_.text(QAccessible::Name); }
    const QAccessibleInterface& object_;
};

} // namespace aquastrel
