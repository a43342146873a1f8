// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/controls.h"

#include "ui/widgets/looks.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

#include <algorithm>

namespace aquastrel {

namespace {

// The last key pressed in the program, until a mouse button is pressed: tells a focus that Tab
// or Shift+Tab moved from one that came because the focused control hid itself (the toolkit
// gives both the same reason).
int& LastKey() {
    static int key = 0;
    return key;
}

} // namespace

// One filter on the program for all image controls: notes each key, and a mouse press takes the
// frame from the image control that holds the focus in the press's window (the others take the
// keyboard's state afresh when the focus comes to them).
class TImage::KeyboardWatch : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            LastKey() = static_cast<QKeyEvent*>(event)->key();
        } else if (event->type() == QEvent::MouseButtonPress) {
            LastKey() = 0;
            if (auto* widget = qobject_cast<QWidget*>(watched))
                if (auto* image = dynamic_cast<TImage*>(widget->window()->focusWidget()))
                    image->SetKeyboardInUse(false);
        }
        return false;
    }
};

TImage::TImage(const TFieldPicture& picture, QWidget* parent)
    : QWidget(parent)
    , picture_(picture) {
    // Tab reaches the field; a mouse click leaves the focus where it was, as before.
    setFocusPolicy(Qt::TabFocus);
    // The control paints every pixel it covers, so the panel behind it is not repainted with
    // each change of its picture.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Once per application object.
    static QPointer<KeyboardWatch> watch;
    if (!watch) {
        watch = new KeyboardWatch(qApp);
        qApp->installEventFilter(watch);
    }
}

void TImage::SetKeyboardInUse(bool inUse) {
    if (keyboardInUse_ == inUse)
        return;
    keyboardInUse_ = inUse;
    update();
}

void TImage::paintEvent(QPaintEvent*) {
    // Until its first pixel operation the picture does not exist: the panel's colour shows.
    if (!picture_.IsCreated()) {
        QPainter(this).fillRect(rect(), palette().window());
        return;
    }
    const QImage image(picture_.Bits(), picture_.Width(), picture_.Height(),
                       picture_.BytesPerLine(), QImage::Format_RGB888);
    QPainter painter(this);
    DrawPictureEvenly(painter, image);
    if (!ShowsFocusFrame())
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
    // The keyboard goes on from the cell last clicked.
    if (rect().contains(at) && at.x() < CellPitch * FieldSize && at.y() < CellPitch * FieldSize) {
        focusRow_ = CellOfPixel(at.y());
        focusCol_ = CellOfPixel(at.x());
    }
    if (onMouseDown_)
        onMouseDown_(event->button(), event->modifiers(), at.x(), at.y());
}

void TImage::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (onMouseUp_)
        onMouseUp_(event->button(), event->modifiers(), at.x(), at.y());
}

void TImage::keyPressEvent(QKeyEvent* event) {
    SetKeyboardInUse(true);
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
    const Qt::FocusReason reason = event->reason();
    const bool tabbed = (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) &&
                        (LastKey() == Qt::Key_Tab || LastKey() == Qt::Key_Backtab);
    keyboardInUse_ = tabbed || reason == Qt::ShortcutFocusReason;
    update();
    // The toolkit tells of the focus on the field itself after this returns; the focus cell is
    // told after that, so that a screen reader lands on the cell.
    QMetaObject::invokeMethod(
        this, [this] { TellFocusCell(); }, Qt::QueuedConnection);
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
    TellFocusCell();
}

void TImage::TellFocusCell() {
    if (hasFocus() && onFocusCell_)
        onFocusCell_();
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
