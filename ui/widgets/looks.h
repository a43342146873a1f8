// SPDX-License-Identifier: GPL-3.0-or-later
// The window's fonts and colours.
#pragma once

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QRect>
#include <QSize>

class QFrame;
class QImage;
class QPainter;
class QScreen;
class QWidget;

namespace aquastrel {

inline const QColor PaleGreen(192, 220, 192);
inline const QColor FrameBlack(0, 0, 0);
inline const QColor WaterSample(0, 255, 255);
inline const QColor Teal(0, 128, 128);
// Captions on the pale green: black as designed, and a dark grey while disabled that still
// reads at a contrast above 4.5 : 1.
inline const QColor CaptionBlack(0, 0, 0);
inline const QColor DisabledCaption(85, 85, 85);

// "MS Sans Serif" first, then sans-serif families that carry Cyrillic, so Russian always shows.
// The pixel size is the character height of the signed font height.
QFont GameFont(int pixelHeight, bool bold = false);
inline QFont WindowFont() {
    return GameFont(11);
}
inline QFont HeadingFont() {
    return GameFont(16, true);
}
inline QFont OptionFont() {
    return GameFont(15);
}
inline QFont SmallFont() {
    return GameFont(12);
}

// The menus and the message boxes take the desktop's default font. Where that resolves to a
// monospace face (fontconfig's "sans-serif" does where Liberation is the only family
// installed), or on Windows to another face than the one the system names (Wine without its
// own fonts), this gives them the families above at the default size instead.
void KeepDefaultFontProportional();

enum class Bevel { None, Raised, Lowered };
// A panel at (left, top) of the given size with its bevel and background colour.
QFrame* MakePanel(QWidget* parent, int left, int top, int width, int height, Bevel bevel,
                  QColor background);
// Fills the widget's background with the colour, and gives the captions drawn on it a fixed
// colour that reads on it, whatever the desktop's palette.
void SetBackground(QWidget* widget, QColor colour);
// Where a top-level widget of the given outer size stands in the middle of a screen's area,
// never above or left of the area's corner (which lies off the origin on a second screen).
QPoint CentreIn(QRect area, QSize outer);
// Where a top-level widget of the given outer size stands centred over another's frame, moved
// as little as keeps it within the screen's area.
QPoint CentreOver(QRect owner, QSize outer, QRect area);
// Moves a top-level widget of the given outer size to the middle of the screen.
void MoveToScreenCentre(QWidget* widget, const QScreen* screen, QSize outer);

// Draws a field picture into a widget's top-left corner at any device pixel ratio with every
// grid line (a column and a row every cell pitch, from the first) the same whole number of
// device pixels wide, the ratio rounded, and the cells taking the rest; the picture's pixels
// are only read. At a whole ratio each pixel becomes the same square of device pixels.
void DrawPictureEvenly(QPainter& painter, const QImage& picture);

} // namespace aquastrel
