// SPDX-License-Identifier: GPL-3.0-or-later
// The window's own title bar, for Wayland. There the toolkit draws the title bar itself and
// offers a maximise button whatever the window's flags say; pressing it on the fixed-size
// window ends the connection to the compositor. This bar is drawn by the desktop's style from
// the window's flags (title, system menu, minimise, close), active or not as the window is, and
// does what its buttons say (a press that slides off a button does nothing): dragging it moves
// the window, a right click, the icon or Alt+Space opens the system menu. Assistive technology
// reads it under the window's title.
#pragma once

#include <QStyle>
#include <QWidget>

class QStyleOptionTitleBar;

namespace aquastrel {

class TTitleBar : public QWidget {
public:
    // Lies across the top of the window, which keeps its room free with a top margin; offers
    // the title-bar buttons among the flags (the window itself is frameless).
    TTitleBar(QWidget* window, Qt::WindowFlags buttons);

    // Whether the window needs a bar of its own on this platform: on every Wayland platform Qt
    // names ("wayland", "wayland-egl", ...).
    static bool Needed();
    static bool NeededOn(const QString& platform);

    // The part of the bar under a point: a button, the system menu's icon or the title.
    QStyle::SubControl PartAt(QPoint at) const;
    // Where a part lies in the bar.
    QRect PartRect(QStyle::SubControl part) const;
    // How wide a window must be for its bar to show the whole title with the buttons.
    static int WidthForWholeTitle(const QWidget* window, Qt::WindowFlags buttons);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QStyleOptionTitleBar Option() const;
    void ShowSystemMenu(QPoint at);

    QWidget* window_;
    Qt::WindowFlags buttons_;
    QStyle::SubControl pressed_ = QStyle::SC_None;
};

} // namespace aquastrel
