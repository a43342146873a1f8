// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/controls.h"

#include "ui/field_accessible.h"

#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace aquastrel {

TImage::TImage(const TFieldPicture& picture, QWidget* parent)
    : QWidget(parent)
    , picture_(picture)
    , marks_(ReadMarks(picture)) {
    InstallFieldAccessibility();
    // Tab reaches the field; a mouse click leaves the focus where it was, as before.
    setFocusPolicy(Qt::TabFocus);
}

void TImage::paintEvent(QPaintEvent*) {
    // Until its first pixel operation the picture does not exist and the frame shows through.
    if (!picture_.IsCreated())
        return;
    const QImage image(picture_.Bits(), picture_.Width(), picture_.Height(),
                       picture_.BytesPerLine(), QImage::Format_RGB888);
    QPainter painter(this);
    painter.drawImage(0, 0, image);
    if (!hasFocus())
        return;
    // The focus cell: black, white and black rings inside the cell, seen on every cell colour.
    // The computer's picture cuts its bottom row of cells short; the rings go within what shows.
    const QRect cell =
        QRect(CellLeft(focusCol_), CellTop(focusRow_), CellPitch - 1, CellPitch - 1) & rect();
    const QColor rings[] = {Qt::black, Qt::white, Qt::black};
    for (int i = 0; i < 3; ++i) {
        painter.setPen(rings[i]);
        painter.drawRect(cell.adjusted(i, i, -i - 1, -i - 1));
    }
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

void TImage::keyPressEvent(QKeyEvent* event) {
    const bool ctrl = event->modifiers().testFlag(Qt::ControlModifier);
    const int last = FieldSize - 1;
    switch (event->key()) {
    case Qt::Key_Left:
        MoveFocusCell(focusRow_, focusCol_ - 1);
        return;
    case Qt::Key_Right:
        MoveFocusCell(focusRow_, focusCol_ + 1);
        return;
    case Qt::Key_Up:
        MoveFocusCell(focusRow_ - 1, focusCol_);
        return;
    case Qt::Key_Down:
        MoveFocusCell(focusRow_ + 1, focusCol_);
        return;
    case Qt::Key_Home:
        MoveFocusCell(ctrl ? 0 : focusRow_, 0);
        return;
    case Qt::Key_End:
        MoveFocusCell(ctrl ? last : focusRow_, last);
        return;
    case Qt::Key_Space:
        // A held Space repeats no shot: a mouse button cannot repeat either.
        if (!event->isAutoRepeat() && (event->modifiers() & ~Qt::KeypadModifier) == 0)
            ClickFocusCell();
        return;
    default:
        // Enter and the rest go on to the window.
        QWidget::keyPressEvent(event);
    }
}

void TImage::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    update();
    // The toolkit tells of the focus on the field itself after this returns; the focus cell is
    // told after that, so that a screen reader lands on the cell.
    QMetaObject::invokeMethod(
        this, [this] { AnnounceFocusCell(); }, Qt::QueuedConnection);
}

void TImage::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

void TImage::MoveFocusCell(int row, int col) {
    row = std::clamp(row, 0, FieldSize - 1);
    col = std::clamp(col, 0, FieldSize - 1);
    if (row == focusRow_ && col == focusCol_)
        return;
    focusRow_ = row;
    focusCol_ = col;
    update();
    AnnounceFocusCell();
}

void TImage::AnnounceFocusCell() {
    if (hasFocus())
        aquastrel::AnnounceFocusCell(this, focusRow_, focusCol_);
}

void TImage::ClickFocusCell() {
    const int x = CellCentreX(focusCol_);
    const int y = CellCentreY(focusRow_);
    if (onMouseDown_)
        onMouseDown_(Qt::LeftButton, Qt::NoModifier, x, y);
    // The press may have closed the field; a closed field gets no release.
    if (onMouseUp_ && isEnabled() && isVisible())
        onMouseUp_(Qt::LeftButton, Qt::NoModifier, x, y);
}

void TImage::Refresh() {
    update();
    const FieldMarks now = ReadMarks(picture_);
    AnnounceChangedCells(this, marks_, now);
    marks_ = now;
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
