// SPDX-License-Identifier: GPL-3.0-or-later
// Every caption of the window, measured with the font it is drawn in against the room its
// control gives it, and the faces of the menus and the message boxes, with whatever fonts the
// font configuration offers: run.sh offers only those of the packages the game depends on.
#include "tests/ui/window_fixture.h"
#include "ui/widgets/looks.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QMenuBar>
#include <QMessageBox>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>
#include <cmath>
#include <vector>

namespace aquastrel::testing {
namespace {

// A caption, the rectangle the toolkit lays it out in (in its control's coordinates) and the
// part of that rectangle where it can be seen.
struct Caption {
    QString name;
    QString text;
    QFont font;
    QRect layout;
    QRect room;
    Qt::Alignment alignment;
};

// The part of a rectangle of the control that shows: inside every panel around it, and inside
// the frame of a group drawn around it (a sibling group box below it that holds its corner).
QRect Visible(const QWidget* control, QRect rect) {
    QRect visible(control->mapTo(control->window(), rect.topLeft()), rect.size());
    for (const QWidget* panel = control->parentWidget(); panel && !panel->isWindow();
         panel = panel->parentWidget())
        visible &= QRect(panel->mapTo(panel->window(), QPoint(0, 0)), panel->size());
    for (const QObject* sibling : control->parentWidget()->children()) {
        if (sibling == control)
            break; // only those below it in the stacking order
        const auto* group = qobject_cast<const QGroupBox*>(sibling);
        if (!group || !group->geometry().contains(control->pos()))
            continue;
        QStyleOptionGroupBox option;
        option.initFrom(group);
        option.text = group->title();
        QRect frame = group->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                     QStyle::SC_GroupBoxFrame, group);
        const int line = 1;
        frame.adjust(line, line, -line, -line);
        visible &= QRect(group->mapTo(group->window(), frame.topLeft()), frame.size());
    }
    return QRect(control->mapFrom(control->window(), visible.topLeft()), visible.size());
}

Caption OfLabel(const QLabel* label) {
    const QRect layout = label->contentsRect();
    return {.name = label->objectName(),
            .text = label->text(),
            .font = label->font(),
            .layout = layout,
            .room = Visible(label, layout),
            .alignment = label->alignment()};
}

Caption OfButton(const QAbstractButton* button) {
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    QStyle::SubElement contents = QStyle::SE_PushButtonContents;
    if (qobject_cast<const QRadioButton*>(button))
        contents = QStyle::SE_RadioButtonContents;
    else if (qobject_cast<const QCheckBox*>(button))
        contents = QStyle::SE_CheckBoxContents;
    else if (const auto* push = qobject_cast<const QPushButton*>(button);
             push && push->autoDefault())
        option.features |= QStyleOptionButton::AutoDefaultButton;
    QRect layout = button->style()->subElementRect(contents, &option, button);
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    if (contents == QStyle::SE_PushButtonContents) {
        alignment = Qt::AlignHCenter | Qt::AlignVCenter;
        // The glyph and the text are centred together, four pixels apart.
        if (!button->icon().isNull())
            layout.setLeft(layout.left() + button->icon().actualSize(button->iconSize()).width() +
                           4);
    }
    QString text = button->text();
    text.remove(QLatin1Char('&')); // a mnemonic's marker is not drawn
    return {.name = button->objectName(),
            .text = text,
            .font = button->font(),
            .layout = layout,
            .room = Visible(button, layout),
            .alignment = alignment};
}

Caption OfGroupTitle(const QGroupBox* group) {
    QStyleOptionGroupBox option;
    option.initFrom(group);
    option.text = group->title();
    option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
    const QRect label = group->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                       QStyle::SC_GroupBoxLabel, group);
    // The title may run from the left end of its place to the same margin short of the right.
    const QRect layout(label.left(), label.top(), group->width() - 2 * label.left(),
                       label.height());
    return {.name = group->objectName(),
            .text = group->title(),
            .font = group->font(),
            .layout = layout,
            .room = Visible(group, layout),
            .alignment = Qt::AlignLeft | Qt::AlignVCenter};
}

std::vector<Caption> CaptionsOf(const QWidget* window) {
    std::vector<Caption> captions;
    for (const QLabel* label : window->findChildren<QLabel*>())
        if (!label->text().isEmpty())
            captions.push_back(OfLabel(label));
    for (const QAbstractButton* button : window->findChildren<QAbstractButton*>())
        if (!button->text().isEmpty() && !qobject_cast<const QMenuBar*>(button->parentWidget()))
            captions.push_back(OfButton(button));
    for (const QGroupBox* group : window->findChildren<QGroupBox*>())
        if (!group->title().isEmpty())
            captions.push_back(OfGroupTitle(group));
    return captions;
}

// Where the caption falls in its control, laid out as the toolkit draws it: one line aligned in
// its layout rectangle, the line being the font's ascent and descent high. Across, the caption
// takes its advance or, where the last glyph reaches further, to that glyph's end; up and down,
// its glyphs' extent.
QRectF InkOf(const Caption& caption) {
    const QFontMetrics metrics(caption.font);
    const QRect ink = metrics.tightBoundingRect(caption.text);
    const qreal width = std::max(metrics.horizontalAdvance(caption.text), ink.right() + 1);
    qreal x = caption.layout.left();
    if (caption.alignment & Qt::AlignHCenter)
        x += (caption.layout.width() - width) / 2;
    const qreal baseline = caption.layout.top() +
                           (caption.layout.height() - metrics.height()) / 2.0 + metrics.ascent();
    return {x, baseline + ink.top(), width, static_cast<qreal>(ink.height())};
}

class CaptionTest : public WindowTest {
protected:
    // As the program does before it builds the window.
    void BeforeWindow() override { KeepDefaultFontProportional(); }
};

// All stages at once: the settings and placement panels and the battle's legend and message
// keep their captions while hidden, so the battle shows every text that changes ("Ваш ход!").
TEST_F(CaptionTest, EveryCaptionFitsItsControl) {
    StartBattle(true);
    const std::vector<Caption> captions = CaptionsOf(window.get());
    ASSERT_GE(captions.size(), 20u);
    for (const Caption& caption : captions) {
        const QRectF ink = InkOf(caption);
        const QRectF room(caption.room);
        // Half a pixel of slack for the rounding of a centred line.
        const bool fits = ink.left() >= room.left() - 0.5 && ink.top() >= room.top() - 0.5 &&
                          ink.right() <= room.right() + 0.5 && ink.bottom() <= room.bottom() + 0.5;
        EXPECT_TRUE(fits) << caption.name.toStdString() << " \"" << caption.text.toStdString()
                          << "\" in " << QFontInfo(caption.font).family().toStdString() << " "
                          << caption.font.pixelSize() << " px needs " << ink.left() << ","
                          << ink.top() << " " << ink.width() << " x " << ink.height()
                          << ", shown in " << room.left() << "," << room.top() << " "
                          << room.width() << " x " << room.height();
    }
}

// A desktop's default face may resolve to a monospace one (fontconfig's sans-serif does where
// Liberation is the only family): the window, its menus and the message boxes stay proportional.
TEST_F(CaptionTest, WindowMenusAndMessageBoxesUseProportionalFaces) {
    QMessageBox box(QMessageBox::NoIcon, ProgramTitle, QStringLiteral("Текст"), QMessageBox::Ok);
    std::vector<std::pair<QString, const QWidget*>> drawn = {{"message box", &box}};
    for (const QLabel* label : box.findChildren<QLabel*>())
        drawn.emplace_back("message box label", label);
    // The controls, the menu bar and its menus.
    for (const QWidget* widget : window->findChildren<QWidget*>())
        drawn.emplace_back(widget->objectName(), widget);
    for (const auto& [name, widget] : drawn) {
        const QFontInfo face(widget->font());
        EXPECT_FALSE(face.fixedPitch())
            << name.toStdString() << ": " << face.family().toStdString();
    }
}

} // namespace
} // namespace aquastrel::testing
