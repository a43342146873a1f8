// SPDX-License-Identifier: GPL-3.0-or-later
// Two small controls the toolkit lacks: an image control that shows a field picture unscaled
// and reports mouse presses and releases with their positions, and a filled rectangle.
//
// The image control also plays from the keyboard: it has a focus cell, which the arrows (Home,
// End, Ctrl+Home, Ctrl+End) move and Space clicks at its centre through the mouse handlers. The
// cell is framed over the picture only while the keyboard is in use: after the control took the
// focus by Tab, Shift+Tab or a shortcut, or once a key was pressed on it; a mouse press anywhere
// in the window takes the frame away. To assistive technology it is a grid of 10 x 10 cells
// (ui/screen_reader/field_accessible.h).
#pragma once

#include "model/field_picture.h"
#include "ui/screen_reader/field_cells.h"

#include <QColor>
#include <QWidget>

#include <functional>

namespace aquastrel {

class TImage : public QWidget {
public:
    // Button, keys held and the position relative to the control's top-left corner.
    using MouseHandler = std::function<void(Qt::MouseButton, Qt::KeyboardModifiers, int, int)>;
    // Told when the focus cell has the focus: the control took it, or the cell moved.
    using FocusCellHandler = std::function<void()>;

    TImage(const TFieldPicture& picture, QWidget* parent);

    void OnMouseDown(MouseHandler handler) { onMouseDown_ = std::move(handler); }
    void OnMouseUp(MouseHandler handler) { onMouseUp_ = std::move(handler); }
    void OnFocusCell(FocusCellHandler handler) { onFocusCell_ = std::move(handler); }

    const TFieldPicture& Picture() const { return picture_; }
    // The keyboard's cell, row and column from 0: А1 until it is first moved, and the cell of
    // the last mouse press on the picture.
    int FocusRow() const { return focusRow_; }
    int FocusCol() const { return focusCol_; }
    // Puts the focus cell back on А1, as in a new game, without telling it.
    void ResetFocusCell() {
        focusRow_ = focusCol_ = 0;
        update();
    }
    // Whether the focus cell is framed now.
    bool ShowsFocusFrame() const { return hasFocus() && keyboardInUse_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    class KeyboardWatch;
    void MoveFocusCell(int row, int col);
    void TellFocusCell();
    void SetKeyboardInUse(bool inUse);
    // Runs the handlers a left click at the focus cell's centre would run.
    void ClickFocusCell();

    const TFieldPicture& picture_;
    MouseHandler onMouseDown_;
    MouseHandler onMouseUp_;
    FocusCellHandler onFocusCell_;
    int focusRow_ = 0;
    int focusCol_ = 0;
    bool keyboardInUse_ = false;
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
