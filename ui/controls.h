// Two small controls the toolkit lacks: an image control that shows a field picture unscaled
// and reports mouse presses and releases with their positions, and a filled rectangle.
#pragma once

#include "model/field_picture.h"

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

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    const TFieldPicture& picture_;
    MouseHandler onMouseDown_;
    MouseHandler onMouseUp_;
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
