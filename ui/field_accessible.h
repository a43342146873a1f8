// SPDX-License-Identifier: GPL-3.0-or-later
// A field image control as assistive technology sees it: a grid of 10 x 10 cells with column
// headers А to К and row headers 1 to 10, offering the table interface. Each cell is named by
// its coordinate and its mark on the picture ("вода", "корабль", "ранен", "убит", "мимо"), so
// that one move of the focus cell reads as one short phrase: "Д5, вода".
//
// The grid is not given the table role: Orca reads every cell of a table's row whenever the
// focus enters another row, which would read ten cells at each step up or down.
#pragma once

#include "ui/field_cells.h"

#include <functional>

class QAccessibleEvent;

namespace aquastrel {

class TImage;

// Registers the table with the toolkit's accessibility, once per process. The table's children
// are the cells row by row (FieldCellIndex), then the column headers, then the row headers.
void InstallFieldAccessibility();

// The events below are made only while someone listens: assistive technology, or the sink set
// further down.
//
// Tells that the cells whose marks differ between the two changed (one event for the box around
// them), and the new name of the focus cell if it is one of them.
void AnnounceChangedCells(TImage* field, const FieldMarks& before, const FieldMarks& after);
// Tells that the field's focus cell has the focus.
void AnnounceFocusCell(TImage* field);

// Where the window's accessibility events go: the toolkit's accessibility, or this sink while
// one is set (the offscreen platform has no accessibility of its own, so tests listen here).
// Empty restores it.
using AccessibleEventSink = std::function<void(QAccessibleEvent*)>;
void SetAccessibleEventSink(AccessibleEventSink sink);
// Whether anyone listens; events no one hears are not made.
bool AccessibilityHeard();
void SendAccessibleEvent(QAccessibleEvent* event);

} // namespace aquastrel
