// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/screen_reader/field_accessible.h"

#include "ui/screen_reader/accessible_leaf.h"
#include "ui/widgets/controls.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>

#include <array>

namespace aquastrel {

namespace {

constexpr int CellCount = FieldSize * FieldSize;

QAccessibleInterface* InterfaceOf(QAccessible::Id id) {
    return id ? QAccessible::accessibleInterface(id) : nullptr;
}

constexpr const char* StandInProperty = "aquastrelStandIn";
constexpr const char* StandsForProperty = "aquastrelStandsFor";

// The stand-in over the field while it is shown, or null.
TImage* ShownStandIn(const TImage* field) {
    auto* standIn = qobject_cast<QWidget*>(field->property(StandInProperty).value<QObject*>());
    return standIn && !standIn->isHidden() ? static_cast<TImage*>(standIn) : nullptr;
}

// A field covered by its stand-in, or a stand-in not shown: out of assistive technology's reach.
bool OutOfReach(const TImage* field) {
    if (ShownStandIn(field))
        return true;
    return field->isHidden() && !field->property(StandsForProperty).isNull();
}

// One cell of a field: named by its coordinate and mark, offering that name as text and its
// place in the table.
class FieldCell : public TAccessibleLeaf<TImage>, public QAccessibleTableCellInterface {
public:
    FieldCell(TImage* field, int row, int col)
        : TAccessibleLeaf(field)
        , text_(*this)
        , row_(row)
        , col_(col) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TableCellInterface)
            return static_cast<QAccessibleTableCellInterface*>(this);
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(&text_);
        return nullptr;
    }

    QString text(QAccessible::Text t) const override {
        if (!owner_)
            return {};
        if (t != QAccessible::Name)
            return {};
        return CellName(row_, col_) + QStringLiteral(", ") +
               MarkText(ReadCellMark(owner_->Picture(), row_, col_));
    }
    // The cell's rectangle of the picture in screen coordinates, as far as it lies within the
    // control (the computer's picture cuts its bottom row of cells short).
    QRect rect() const override {
        if (!owner_)
            return {};
        const QRect local =
            QRect(CellLeft(col_), CellTop(row_), CellPitch - 1, CellPitch - 1) & owner_->rect();
        return QRect(owner_->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override {
        QAccessible::State state;
        if (!owner_ || !owner_->isVisible())
            state.invisible = true;
        if (!owner_ || !owner_->isEnabled())
            state.disabled = true;
        state.focusable = true;
        state.selectable = true;
        if (IsFocusCell()) {
            state.selected = true;
            state.focused = owner_->hasFocus();
        }
        return state;
    }

    bool isSelected() const override { return IsFocusCell(); }
    // The cell's name carries its column and row: headers would only repeat them.
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return col_; }
    int rowIndex() const override { return row_; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

private:
    bool IsFocusCell() const {
        return owner_ && owner_->FocusRow() == row_ && owner_->FocusCol() == col_;
    }
    TAccessibleNameText text_;
    int row_;
    int col_;
};

class FieldTable : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit FieldTable(TImage* field)
        : QAccessibleWidget(field, QAccessible::List) {}
    ~FieldTable() override {
        for (QAccessible::Id id : children_)
            if (id)
                QAccessible::deleteAccessibleInterface(id);
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override {
        return Covered() ? QString() : QAccessibleWidget::text(t);
    }
    QRect rect() const override { return Covered() ? QRect() : QAccessibleWidget::rect(); }
    int childCount() const override { return Covered() ? 0 : CellCount; }
    QAccessibleInterface* child(int index) const override {
        if (Covered() || index < 0 || index >= CellCount)
            return nullptr;
        QAccessible::Id& id = children_[static_cast<std::size_t>(index)];
        if (!id)
            id = QAccessible::registerAccessibleInterface(Make(index));
        return InterfaceOf(id);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (!child)
            return -1;
        const QAccessible::Id wanted =
            QAccessible::uniqueId(const_cast<QAccessibleInterface*>(child));
        for (int i = 0; i < CellCount; ++i)
            if (children_[static_cast<std::size_t>(i)] == wanted)
                return i;
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        const QPoint at = Field()->mapFromGlobal(QPoint(x, y));
        if (!Field()->rect().contains(at))
            return nullptr;
        return cellAt(CellOfPixel(at.y()), CellOfPixel(at.x()));
    }
    QAccessibleInterface* focusChild() const override {
        if (!Field()->hasFocus())
            return nullptr;
        return cellAt(Field()->FocusRow(), Field()->FocusCol());
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.focusable = Field()->isEnabled() && Field()->isVisible();
        if (Covered())
            state.invisible = true;
        return state;
    }

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override {
        if (!InField(row, column))
            return nullptr;
        return child(FieldCellIndex(row, column));
    }
    int selectedCellCount() const override { return 1; }
    QList<QAccessibleInterface*> selectedCells() const override {
        return {cellAt(Field()->FocusRow(), Field()->FocusCol())};
    }
    QString columnDescription(int column) const override { return ColumnLetter(column); }
    QString rowDescription(int row) const override { return RowNumber(row); }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int columnCount() const override { return FieldSize; }
    int rowCount() const override { return FieldSize; }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    // The table never changes shape; only its cells' names change.
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

private:
    TImage* Field() const { return static_cast<TImage*>(widget()); }
    bool Covered() const { return OutOfReach(Field()); }
    QAccessibleInterface* Make(int index) const {
        return new FieldCell(Field(), index / FieldSize, index % FieldSize);
    }

    mutable std::array<QAccessible::Id, CellCount> children_{};
};

// Watches the window of a control given the focus as a menu closed (RetellFocusAfterActivation);
// gone once the focus is elsewhere or the focus was told again.
class FocusRetold : public QObject {
public:
    explicit FocusRetold(QWidget* control)
        : QObject(control)
        , control_(control) {
        control->window()->installEventFilter(this);
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
            if (now && now != control_)
                deleteLater();
        });
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // Told after the window has handled its activation, which tells it to a screen reader.
        if (event->type() == QEvent::WindowActivate && control_->hasFocus())
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (control_->hasFocus() && AccessibilityHeard()) {
                        QAccessibleEvent focus(control_, QAccessible::Focus);
                        SendAccessibleEvent(&focus);
                    }
                    deleteLater();
                },
                Qt::QueuedConnection);
        return false;
    }

private:
    QWidget* control_;
};

AccessibleEventSink& Sink() {
    static AccessibleEventSink sink;
    return sink;
}

QAccessibleInterface* FieldFactory(const QString&, QObject* object) {
    if (auto* field = dynamic_cast<TImage*>(object))
        return new FieldTable(field);
    return nullptr;
}

} // namespace

void InstallFieldAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(&FieldFactory);
        return true;
    }();
    (void)installed;
}

void SetAccessibleEventSink(AccessibleEventSink sink) {
    Sink() = std::move(sink);
}

bool AccessibilityHeard() {
    return Sink() || QAccessible::isActive();
}

void SendAccessibleEvent(QAccessibleEvent* event) {
    if (Sink())
        Sink()(event);
    else
        QAccessible::updateAccessibility(event);
}

void RetellFocusAfterActivation(QWidget* control) {
    new FocusRetold(control);
}

void AnnounceFocusCell(TImage* field) {
    if (!AccessibilityHeard())
        return;
    QAccessibleEvent event(field, QAccessible::Focus);
    event.setChild(FieldCellIndex(field->FocusRow(), field->FocusCol()));
    SendAccessibleEvent(&event);
}

void SetStandIn(TImage* field, TImage* standIn) {
    field->setProperty(StandInProperty, QVariant::fromValue(static_cast<QObject*>(standIn)));
    standIn->setProperty(StandsForProperty, true);
    QObject::connect(standIn, &QObject::destroyed, field,
                     [field] { field->setProperty(StandInProperty, QVariant()); });
}

void ShownStandInChanged(TImage* field) {
    if (!AccessibilityHeard())
        return;
    // Both lists change: a screen reader's copy of their names and states is renewed.
    QObject* standIn = field->property(StandInProperty).value<QObject*>();
    for (QObject* list : {static_cast<QObject*>(field), standIn}) {
        if (!list)
            continue;
        QAccessible::State changed;
        changed.invisible = true;
        QAccessibleStateChangeEvent state(list, changed);
        SendAccessibleEvent(&state);
        QAccessibleEvent named(list, QAccessible::NameChanged);
        SendAccessibleEvent(&named);
    }
}

TToldMarks::TToldMarks(TImage* field)
    : field_(field)
    , marks_(ReadMarks(field->Picture())) {}

void TToldMarks::TellPainted(const std::vector<TCellBox>& painted) {
    // The marks are read from the field's picture, which a stand-in shows as well.
    TImage* shown = ShownStandIn(field_);
    if (!shown)
        shown = field_;
    int top = FieldSize;
    int bottom = -1;
    int left = FieldSize;
    int right = -1;
    bool focusChanged = false;
    for (const TCellBox& box : painted) {
        for (int row = std::max(box.first.row, 0); row <= std::min(box.last.row, FieldSize - 1);
             ++row) {
            for (int col = std::max(box.first.col, 0); col <= std::min(box.last.col, FieldSize - 1);
                 ++col) {
                CellMark& told = marks_[static_cast<std::size_t>(FieldCellIndex(row, col))];
                const CellMark now = ReadCellMark(field_->Picture(), row, col);
                if (now == told)
                    continue;
                told = now;
                top = std::min(top, row);
                bottom = std::max(bottom, row);
                left = std::min(left, col);
                right = std::max(right, col);
                focusChanged |= row == shown->FocusRow() && col == shown->FocusCol();
            }
        }
    }
    if (bottom < 0 || !AccessibilityHeard())
        return;
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(shown);
    if (!table)
        return;
    // The cells are read afresh when visited: Orca 43 asks for a name each time and ignores name
    // changes of list items, so one event per changed cell would only cost, and would crowd its
    // queue (past 50 waiting events it drops such events, the notification's with them). The
    // braille line it brings back after a message would still show the focus cell's old mark: a
    // change of that cell's (empty) text selection has it draw the line anew, silently, before
    // the message flashes over it.
    if (focusChanged && shown->hasFocus()) {
        QAccessibleTextSelectionEvent reread(
            table->child(FieldCellIndex(shown->FocusRow(), shown->FocusCol())), 0, 0);
        SendAccessibleEvent(&reread);
    }
    QAccessibleTableModelChangeEvent model(table, QAccessibleTableModelChangeEvent::DataChanged);
    model.setFirstRow(top);
    model.setLastRow(bottom);
    model.setFirstColumn(left);
    model.setLastColumn(right);
    SendAccessibleEvent(&model);
}

} // namespace aquastrel
