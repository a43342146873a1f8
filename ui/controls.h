// SPDX-License-Identifier: GPL-3.0-or-later
// Two small controls the toolkit lacks: an image control that shows a field picture unscaled
// and reports mouse presses and releases with their positions, and a filled rectangle.
//
// The image control also plays from the keyboard: when it has focus, a focus cell is framed over
// the picture, the arrows (Home, End, Ctrl+Home, Ctrl+End) move it and Space clicks its centre
// through the mouse handlers. To assistive technology it is a 10 x 10 table of cells
// (ui/field_accessible.h).
#pragma once

#include "model/field_picture.h"
#include "ui/field_cells.h"

#include <QColor>
#include <QWidget>

#include <functional>

namespace aquastrel {

class TImage : public QWidget {
public:
    // Button, keys held and the position relative to the control's top-left corner.
    using MouseHandler = std::function<void(Qt::MouseButton, Qt::KeyboardModifiers, int, int)>;

    TImage(const TFieldPicture& picture, QWidget* parent);

    void OnMouseDown(MouseHandler handler) { onMouseDown_ = std::move(handler); }
    void OnMouseUp(MouseHandler handler) { onMouseUp_ = std::move(handler); }

    const TFieldPicture& Picture() const { return picture_; }
    // The keyboard's cell, row and column from 0; А1 until it is first moved.
    int FocusRow() const { return focusRow_; }
    int FocusCol() const { return focusCol_; }

    // Repaints the picture and tells assistive technology of every cell whose mark changed
    // since the last call.
    void Refresh();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void MoveFocusCell(int row, int col);
    void AnnounceFocusCell();
    // Runs the handlers a left click at the focus cell's centre would run.
    void ClickFocusCell();

    const TFieldPicture& picture_;
    MouseHandler onMouseDown_;
    MouseHandler onMouseUp_;
    int focusRow_ = 0;
    int focusCol_ = 0;
    FieldMarks marks_;
};

// A rectangle filled with a brush colour and outlined by a one-pixel black pen.
class TShape : public QWidget {
public:
    TShape(QColor fill, QWidget* parent);
    void SetBrushColor(QColor fill);
    QColor BrushColor() const { return fill_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor fill_;
};

} // namespace aquastrel
