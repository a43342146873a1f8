// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/icons.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <vector>

namespace aquastrel {
namespace {

// The icons are drawn on a 32 x 32 grid, the button glyphs on a 16 x 16 one.
constexpr double IconGrid = 32;
constexpr double GlyphGrid = 16;

void DrawSteamship(QPainter& p) {
    // Funnel with a puff of smoke, then the superstructure.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(160, 160, 160));
    p.drawEllipse(QRectF(17, 2, 7, 5));
    p.setBrush(QColor(40, 40, 40));
    p.drawRect(QRectF(15, 7, 5, 8));
    p.setBrush(QColor(235, 235, 235));
    p.drawRect(QRectF(9, 13, 14, 5));
    // Red hull.
    QPainterPath hull;
    hull.moveTo(2, 17);
    hull.lineTo(30, 17);
    hull.lineTo(26, 24);
    hull.lineTo(6, 24);
    hull.closeSubpath();
    p.setBrush(QColor(200, 30, 30));
    p.drawPath(hull);
    // Blue waves.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(30, 80, 220), 2.5));
    for (int row = 0; row < 2; ++row) {
        QPainterPath wave;
        const double y = 26 + row * 4;
        wave.moveTo(0, y);
        for (int i = 0; i < 4; ++i)
            wave.quadTo(4 + i * 8, y - 3, 8 + i * 8, y);
        p.drawPath(wave);
    }
}

void DrawSailingShip(QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 90, 40));
    p.drawRoundedRect(QRectF(0, 0, 32, 32), 4, 4);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(210, 255, 210), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(QPointF(16, 4), QPointF(16, 23)); // mast
    QPainterPath sails;
    sails.moveTo(16, 5);
    sails.quadTo(25, 12, 25, 20);
    sails.lineTo(16, 20);
    sails.moveTo(15, 8);
    sails.quadTo(9, 14, 8, 20);
    sails.lineTo(15, 20);
    p.drawPath(sails);
    QPainterPath hull;
    hull.moveTo(4, 23);
    hull.lineTo(28, 23);
    hull.lineTo(24, 28);
    hull.lineTo(8, 28);
    hull.closeSubpath();
    p.drawPath(hull);
}

void DrawCheckMark(QPainter& p) {
    p.setPen(QPen(QColor(0, 150, 0), 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({QPointF(2.5, 8.5), QPointF(6.5, 12.5), QPointF(13.5, 3.5)}));
}

// One curved arrow turning clockwise around the centre, starting at the angle given.
void DrawCurvedArrow(QPainter& p, double startDegrees) {
    const QRectF circle(3, 3, 10, 10);
    QPainterPath arc;
    arc.arcMoveTo(circle, startDegrees);
    arc.arcTo(circle, startDegrees, -130);
    p.setBrush(Qt::NoBrush);
    p.drawPath(arc);
    const QPointF tip = arc.currentPosition();
    const QPointF centre = circle.center();
    const QPointF radial = tip - centre;
    const QPointF tangent(radial.y(), -radial.x()); // clockwise direction of travel
    const QPolygonF head({tip + tangent * 0.4, tip + radial * 0.4, tip - radial * 0.4});
    p.setBrush(p.pen().color());
    p.drawPolygon(head);
}

void DrawRetry(QPainter& p) {
    p.setPen(QPen(QColor(0, 150, 0), 1.8, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    DrawCurvedArrow(p, 160);
    DrawCurvedArrow(p, -20);
}

// A drawing on its grid and the sides of the squares it is drawn on.
struct Drawing {
    void (*draw)(QPainter&);
    double grid;
    std::vector<int> sides;
};

// The pictures.
enum Picture { Steamship, SailingShip, CheckMark, Retry, PictureCount };

const Drawing& DrawingOf(Picture picture) {
    static const Drawing drawings[PictureCount] = {
        {DrawSteamship, IconGrid, {16, 32, 48}},
        {DrawSailingShip, IconGrid, {16, 32, 48, 64}},
        {DrawCheckMark, GlyphGrid, {16, 32}},
        {DrawRetry, GlyphGrid, {16, 32}},
    };
    return drawings[picture];
}

// Sets the painter to draw a picture of the given grid smoothly on a square of the given side.
void ScaleGrid(QPainter& p, double grid, double side) {
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(side / grid, side / grid);
}

// The drawing on a transparent square of the given side, scaled from its grid.
void DrawOn(QPaintDevice& square, const Drawing& drawing, int side) {
    QPainter p(&square);
    ScaleGrid(p, drawing.grid, side);
    drawing.draw(p);
}

// The icon of the picture at every side, scaled from its grid.
QIcon IconOf(Picture picture) {
    const Drawing& drawing = DrawingOf(picture);
    QIcon icon;
    for (int side : drawing.sides) {
        QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        DrawOn(image, drawing, side);
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

} // namespace

QIcon SteamshipIcon() {
    return IconOf(Steamship);
}

QIcon SailingShipIcon() {
    return IconOf(SailingShip);
}

void PaintSailingShip(QPainter& p, double side) {
    p.save();
    ScaleGrid(p, IconGrid, side);
    DrawSailingShip(p);
    p.restore();
}

QIcon CheckMarkGlyph() {
    return IconOf(CheckMark);
}

QIcon RetryGlyph() {
    return IconOf(Retry);
}

} // namespace aquastrel
