// SPDX-License-Identifier: GPL-3.0-or-later
// A field image control as assistive technology sees it: 10 x 10 cells offering the table
// interface, each named by its coordinate and its mark on the picture ("вода", "корабль",
// "ранен", "убит", "мимо"), so that one move of the focus cell reads as one short phrase:
// "Д5, вода".
//
// The roles are those of a list and its items. As a table, Orca 43 reads every cell of a row
// whenever the focus enters another row; as table cells in any other container, it shows no
// cell on a braille display; header objects would be read before the cell at each change of
// row or column ("Б column header Б1, вода"), which the name already says.
#pragma once

#include "flow/outcomes.h"
#include "ui/screen_reader/field_cells.h"

#include <functional>
#include <vector>

class QAccessibleEvent;
class QWidget;

namespace aquastrel {

class TImage;

// Registers the table with the toolkit's accessibility, once per process. The table's children
// are the cells row by row (FieldCellIndex).
void InstallFieldAccessibility();

// The events below are made only while someone listens: assistive technology, or the sink set
// further down.
//
// The marks of a field's cells as last told, read from the picture when made.
class TToldMarks {
public:
    explicit TToldMarks(TImage* field);
    // Reads the marks of the cells in the boxes (the field's cells only) and tells those that
    // changed: one event for the box around them, and, while the field has the focus and its
    // focus cell is one of them, an event on which Orca reads that cell's braille line anew. The
    // marks are kept also while nobody listens.
    void TellPainted(const std::vector<TCellBox>& painted);

private:
    TImage* field_;
    FieldMarks marks_;
};
// Tells that the field's focus cell has the focus.
void AnnounceFocusCell(TImage* field);

// A second image control that stands in for the field over it (ui/screen_reader/field_review.h):
// while it is shown, assistive technology finds the field below without name, cells or place on the
// screen, and the stand-in so while it is hidden, so that one list bears the name and a screen
// reader's review of the window reads each cell once; the field's changed cells are told on the
// stand-in. Call ShownStandInChanged when it is shown or hidden.
void SetStandIn(TImage* field, TImage* standIn);
void ShownStandInChanged(TImage* field);

// Where the window's accessibility events go: the toolkit's accessibility, or this sink while
// one is set (the offscreen platform has no accessibility of its own, so tests listen here).
// Empty restores it.
using AccessibleEventSink = std::function<void(QAccessibleEvent*)>;
void SetAccessibleEventSink(AccessibleEventSink sink);
// Whether anyone listens; events no one hears are not made.
bool AccessibilityHeard();
void SendAccessibleEvent(QAccessibleEvent* event);

// For a control that takes the focus as a menu closes: the window may be told active again only
// after the focus moved, and a screen reader then reads the window and stays on it. The next
// time the window is activated while the control still has the focus, its focus is told again,
// after the window's activation.
void RetellFocusAfterActivation(QWidget* control);

} // namespace aquastrel
