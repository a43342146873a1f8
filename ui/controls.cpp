#include "ui/controls.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>

namespace aquastrel {

TImage::TImage(const TFieldPicture& picture, QWidget* parent)
    : QWidget(parent)
    , picture_(picture) {}

void TImage::paintEvent(QPaintEvent*) {
    // Until its first pixel operation the picture does not exist and the frame shows through.
    if (!picture_.IsCreated())
        return;
    const QImage image(picture_.Bits(), picture_.Width(), picture_.Height(),
                       picture_.BytesPerLine(), QImage::Format_RGB888);
    QPainter painter(this);
    painter.drawImage(0, 0, image);
}

void TImage::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (onMouseDown_)
        onMouseDown_(event->button(), event->modifiers(), at.x(), at.y());
}

void TImage::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (onMouseUp_)
        onMouseUp_(event->button(), event->modifiers(), at.x(), at.y());
}

TShape::TShape(QColor fill, QWidget* parent)
    : QWidget(parent)
    , fill_(fill) {}

void TShape::SetBrushColor(QColor fill) {
    fill_ = fill;
    update();
}

void TShape::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    painter.fillRect(rect().adjusted(1, 1, -1, -1), fill_);
}

} // namespace aquastrel
