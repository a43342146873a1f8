// SPDX-License-Identifier: GPL-3.0-or-later
// A field image control as assistive technology sees it: a table of 10 x 10 cells with column
// headers А to К and row headers 1 to 10. Each cell is named by its coordinate ("Д5") and
// described by its mark on the picture ("вода", "корабль", "ранен", "убит", "мимо").
#pragma once

#include "ui/field_cells.h"

#include <functional>

class QAccessibleEvent;

namespace aquastrel {

class TImage;

// Registers the table with the toolkit's accessibility, once per process. The table's children
// are the cells row by row (FieldCellIndex), then the column headers, then the row headers.
void InstallFieldAccessibility();

// The two announcements below are made only while someone listens: assistive technology, or
// the sink set further down.
//
// Sends the events a screen reader needs for every cell whose mark differs between the two.
void AnnounceChangedCells(TImage* field, const FieldMarks& before, const FieldMarks& after);
// Tells that the field's focus cell has the focus.
void AnnounceFocusCell(TImage* field, int row, int col);

// Where the fields' events go: the toolkit's accessibility, or this sink while one is set (the
// offscreen platform has no accessibility of its own, so tests listen here). Empty restores it.
using FieldEventSink = std::function<void(QAccessibleEvent*)>;
void SetFieldEventSink(FieldEventSink sink);

} // namespace aquastrel
