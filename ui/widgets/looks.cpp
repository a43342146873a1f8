// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/looks.h"

#include "display/cell_geometry.h"

#include <QApplication>
#include <QFontInfo>
#include <QFrame>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace aquastrel {

namespace {

QStringList GameFamilies() {
    // Windows' bitmap face first, then its TrueType twin of the same metrics.
    return {QStringLiteral("MS Sans Serif"),   QStringLiteral("Microsoft Sans Serif"),
            QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
            QStringLiteral("Nimbus Sans"),     QStringLiteral("DejaVu Sans")};
}

// The picture's grid lines: one every cell pitch from the first, and its far frame line.
constexpr int FarLine = 10 * CellPitch - 1;
constexpr bool IsGridLine(int x) {
    return x % CellPitch == 0 || x == FarLine;
}

// For each device pixel along one direction, the picture's pixel it shows. The picture's edge
// at pixel x lies at device pixel round(origin + ratio * x), counted from round(origin). Each
// grid line takes `line` device pixels from its edge (the far frame line ends at the far edge);
// every other device pixel shows the picture's pixel under its middle, or, where that is a grid
// line, the cell's pixel next to it.
std::vector<int> SourceOfDevicePixels(int count, qreal ratio, qreal origin) {
    const long first = std::lround(origin);
    const auto edge = [&](int x) {
        return static_cast<int>(std::lround(origin + ratio * x) - first);
    };
    const int size = edge(count);
    const int line = std::max(1, static_cast<int>(std::lround(ratio)));
    std::vector<int> source(static_cast<std::size_t>(size));
    std::vector<bool> onLine(source.size(), false);
    for (int x = 0; x < count; ++x) {
        if (!IsGridLine(x))
            continue;
        const int start = x == count - 1 ? size - line : edge(x);
        for (int d = std::max(0, start); d < std::min(size, start + line); ++d) {
            source[d] = x;
            onLine[d] = true;
        }
    }
    for (int d = 0; d < size; ++d) {
        if (onLine[d])
            continue;
        int x = std::min(count - 1,
                         static_cast<int>((static_cast<qreal>(first + d) + 0.5 - origin) / ratio));
        if (IsGridLine(x))
            x = x + 1 < count && !IsGridLine(x + 1) ? x + 1 : std::max(0, x - 1);
        source[d] = x;
    }
    return source;
}

} // namespace

void DrawPictureEvenly(QPainter& painter, const QImage& picture) {
    const QTransform toDevice = painter.deviceTransform();
    const qreal ratio = toDevice.m11();
    const QPointF origin(toDevice.dx(), toDevice.dy());
    if (ratio == 1 && origin == origin.toPoint()) {
        painter.drawImage(0, 0, picture);
        return;
    }
    const std::vector<int> columns = SourceOfDevicePixels(picture.width(), ratio, origin.x());
    const std::vector<int> rows = SourceOfDevicePixels(picture.height(), ratio, origin.y());
    QImage shown(static_cast<int>(columns.size()), static_cast<int>(rows.size()),
                 QImage::Format_RGB32);
    const QImage source = picture.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < shown.height(); ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(source.constScanLine(rows[y]));
        auto* to = reinterpret_cast<QRgb*>(shown.scanLine(y));
        for (int x = 0; x < shown.width(); ++x)
            to[x] = from[columns[x]];
    }
    // Drawn in device pixels from the device pixel nearest the widget's corner.
    painter.save();
    const QPointF corner(std::round(origin.x()), std::round(origin.y()));
    painter.setWorldTransform(QTransform(1 / ratio, 0, 0, 1 / ratio,
                                         (corner.x() - origin.x()) / ratio,
                                         (corner.y() - origin.y()) / ratio),
                              true);
    painter.drawImage(0, 0, shown);
    painter.restore();
}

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
