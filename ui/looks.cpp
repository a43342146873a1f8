// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/looks.h"

#include <QApplication>
#include <QFontInfo>
#include <QFrame>
#include <QPalette>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace aquastrel {

namespace {

QStringList GameFamilies() {
    // Windows' bitmap face first, then its TrueType twin of the same metrics.
    return {QStringLiteral("MS Sans Serif"),   QStringLiteral("Microsoft Sans Serif"),
            QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
            QStringLiteral("Nimbus Sans"),     QStringLiteral("DejaVu Sans")};
}

} // namespace

QFont GameFont(int pixelHeight, bool bold) {
    QFont font;
    font.setFamilies(GameFamilies());
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelHeight);
    font.setBold(bold);
    return font;
}

void KeepDefaultFontProportional() {
    const QFont standard = QApplication::font();
    const QFontInfo face(standard);
#ifdef Q_OS_WIN
    // Windows names one face for the menus and boxes; where the system lacks it (Wine without
    // fonts of its own) the face taken instead may be a serif one.
    const bool missing = face.family().compare(standard.family(), Qt::CaseInsensitive) != 0;
#else
    const bool missing = false;
#endif
    if (!face.fixedPitch() && !missing)
        return;
    QFont proportional = standard;
    proportional.setFamilies(GameFamilies());
    if (!QFontInfo(proportional).fixedPitch())
        QApplication::setFont(proportional);
}

void SetBackground(QWidget* widget, QColor colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    // The captions drawn straight on the background: black on a light one, white on a dark one,
    // and a grey with the same contrast rule while disabled. The desktop's own text colour could
    // be anything, white on a dark theme.
    const bool light = colour.lightness() >= 128;
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        palette.setColor(group, QPalette::WindowText, light ? CaptionBlack : Qt::white);
    palette.setColor(QPalette::Disabled, QPalette::WindowText,
                     light ? DisabledCaption : QColor(170, 170, 170));
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

QPoint CentreIn(QRect area, QSize outer) {
    return {area.x() + std::max(0, (area.width() - outer.width()) / 2),
            area.y() + std::max(0, (area.height() - outer.height()) / 2)};
}

QPoint CentreOver(QRect owner, QSize outer, QRect area) {
    const QPoint centred = owner.center() - QPoint(outer.width() / 2, outer.height() / 2);
    // Within the area where it fits; at its left and top edges where it does not.
    const int x = std::max(area.left(), std::min(centred.x(), area.right() + 1 - outer.width()));
    const int y = std::max(area.top(), std::min(centred.y(), area.bottom() + 1 - outer.height()));
    return {x, y};
}

void MoveToScreenCentre(QWidget* widget, const QScreen* screen, QSize outer) {
    if (screen)
        widget->move(CentreIn(screen->geometry(), outer));
}

QFrame* MakePanel(QWidget* parent, int left, int top, int width, int height, Bevel bevel,
                  QColor background) {
    auto* panel = new QFrame(parent);
    panel->setGeometry(left, top, width, height);
    switch (bevel) {
    case Bevel::None:
        panel->setFrameStyle(QFrame::NoFrame);
        break;
    case Bevel::Raised:
        panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
        break;
    case Bevel::Lowered:
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        break;
    }
    panel->setLineWidth(1);
    SetBackground(panel, background);
    return panel;
}

} // namespace aquastrel
