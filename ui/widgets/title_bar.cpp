// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/title_bar.h"

#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>
#include <QStyleOptionTitleBar>
#include <QWindow>

namespace aquastrel {

// Draws a window's title bar and does the work of its buttons, leaving looks and layout to the
// widget style. Option() gathers the title, icon, flags and activity afresh at each call;
// painting, hit testing and part rectangles are all given it, so they work from the same
// description. A left press on a button is kept in pressed_ and carried out at the release. The
// bar is a child of the window and filters its events to follow its width, title and activity.
TTitleBar::TTitleBar(QWidget* window, Qt::WindowFlags buttons)
    : QWidget(window)
    , window_(window)
    , buttons_(buttons) {
    setObjectName(QStringLiteral("titleBar"));
    // The bar draws the title itself; assistive technology reads the window's own.
    setAccessibleName(window->windowTitle());
    const QStyleOptionTitleBar option = Option();
    const int height = style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, this);
    setGeometry(0, 0, window->width(), height);
    window->installEventFilter(this);
    // The window's menu from the keyboard, as every desktop opens it.
    auto* menuKey = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Space), window, [this] {
        ShowSystemMenu(mapToGlobal(PartRect(QStyle::SC_TitleBarSysMenu).bottomLeft()));
    });
    menuKey->setContext(Qt::WindowShortcut);
}

bool TTitleBar::Needed() {
    return NeededOn(QGuiApplication::platformName());
}

bool TTitleBar::NeededOn(const QString& platform) {
    return platform.startsWith(QLatin1String("wayland"));
}

QStyleOptionTitleBar TTitleBar::Option() const {
    QStyleOptionTitleBar option;
    option.initFrom(this);
    option.text = window_->windowTitle();
    option.icon = window_->windowIcon();
    option.titleBarFlags = Qt::Window | buttons_;
    // The styles read the activity from the state flag among the window's states, as an MDI
    // window's bar passes it.
    option.titleBarState = static_cast<int>(window_->windowState());
    if (window_->isActiveWindow()) {
        option.state |= QStyle::State_Active;
        option.titleBarState |= QStyle::State_Active;
    }
    option.subControls = QStyle::SC_All;
    // While a button is held, pressed_ names it and the sunken flag goes with it, so the style can
    // show that one button pressed; otherwise it is SC_None.
    option.activeSubControls = pressed_;
    if (pressed_ != QStyle::SC_None)
        option.state |= QStyle::State_Sunken;
    option.rect = rect();
    return option;
}

// Lays out a trial bar 1000 pixels wide to learn what the parts around the title take, then adds
// the title's width and one line height to spare. If the label gets 900, the rest takes 100; a
// title of 200 with a line height of 16 then gives 100 + 200 + 16 = 316. This relies on the other
// parts keeping their widths at any bar width.
int TTitleBar::WidthForWholeTitle(const QWidget* window, Qt::WindowFlags buttons) {
    QStyleOptionTitleBar option;
    option.initFrom(window);
    option.text = window->windowTitle();
    option.icon = window->windowIcon();
    option.titleBarFlags = Qt::Window | buttons;
    option.subControls = QStyle::SC_All;
    constexpr int Wide = 1000;
    option.rect = QRect(0, 0, Wide, window->style()->pixelMetric(QStyle::PM_TitleBarHeight));
    const QRect label = window->style()->subControlRect(QStyle::CC_TitleBar, &option,
                                                        QStyle::SC_TitleBarLabel, window);
    // The styles draw the title in the bold face of the window's font.
    QFont bold = window->font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    return Wide - label.width() + metrics.horizontalAdvance(option.text) + metrics.height();
}

QStyle::SubControl TTitleBar::PartAt(QPoint at) const {
    const QStyleOptionTitleBar option = Option();
    return style()->hitTestComplexControl(QStyle::CC_TitleBar, &option, at, this);
}

QRect TTitleBar::PartRect(QStyle::SubControl part) const {
    const QStyleOptionTitleBar option = Option();
    return style()->subControlRect(QStyle::CC_TitleBar, &option, part, this);
}

void TTitleBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QStyleOptionTitleBar option = Option();
    style()->drawComplexControl(QStyle::CC_TitleBar, &option, &painter, this);
}

void TTitleBar::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    const QStyle::SubControl part = PartAt(event->position().toPoint());
    switch (part) {
    case QStyle::SC_TitleBarMinButton:
    case QStyle::SC_TitleBarCloseButton:
        // Nothing is carried out yet: the update shows the button sunken, and mouseReleaseEvent
        // decides.
        pressed_ = part;
        update();
        return;
    case QStyle::SC_TitleBarSysMenu:
        ShowSystemMenu(mapToGlobal(PartRect(part).bottomLeft()));
        return;
    default:
        // The title: the compositor moves the window while the button is held.
        if (QWindow* handle = window_->windowHandle())
            handle->startSystemMove();
    }
}

// The pressed part is cleared before the checks, so a release anywhere raises the button again.
// After a press on the title or the icon it was SC_None, and neither action below runs.
void TTitleBar::mouseReleaseEvent(QMouseEvent* event) {
    const QStyle::SubControl pressed = pressed_;
    pressed_ = QStyle::SC_None;
    update();
    if (event->button() != Qt::LeftButton || PartAt(event->position().toPoint()) != pressed)
        return;
    if (pressed == QStyle::SC_TitleBarMinButton)
        window_->showMinimized();
    else if (pressed == QStyle::SC_TitleBarCloseButton)
        window_->close();
}

void TTitleBar::contextMenuEvent(QContextMenuEvent* event) {
    ShowSystemMenu(event->globalPos());
}

// Takes a point in global coordinates. exec() returns only when the menu has closed, so the menu
// can live on the stack.
void TTitleBar::ShowSystemMenu(QPoint at) {
    QMenu menu(this);
    if (buttons_ & Qt::WindowMinimizeButtonHint) {
        menu.addAction(QStringLiteral("Свернуть"), window_, [this] { window_->showMinimized(); });
        menu.addSeparator();
    }
    menu.addAction(QStringLiteral("Закрыть"), window_, [this] { window_->close(); });
    menu.exec(at);
}

// Keeps the bar as wide as the window and redrawn when its title, icon or activity changes.
bool TTitleBar::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Resize:
        // Only the width follows the window; the height stays as the style gave it in the
        // constructor.
        resize(window_->width(), height());
        break;
    case QEvent::WindowTitleChange:
        setAccessibleName(window_->windowTitle());
        update();
        break;
    case QEvent::WindowIconChange:
    case QEvent::ActivationChange:
        // The repaint is enough, because paintEvent asks Option() for the current icon and
        // activity.
        update();
        break;
    default:
        break;
    }
    // The base class returns false here, so the window still handles the event itself.
    return QWidget::eventFilter(watched, event);
}

} // namespace aquastrel
