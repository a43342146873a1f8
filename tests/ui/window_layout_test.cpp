// SPDX-License-Identifier: GPL-3.0-or-later
// The window as created: places, sizes, captions, fonts, menu, keys and the shown pictures.
#include "tests/ui/window_fixture.h"
#include "ui/widgets/looks.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>

namespace aquastrel::testing {
namespace {

using LayoutTest = WindowTest;

struct Placed {
    const char* name;
    // Position and size relative to the parent widget, not to the window. Panel3 at (240, 5)
    // inside pnFields at (7, 7) therefore lies at (247, 12) in the client area, which the stacking
    // test checks.
    QRect geometry;
};

TEST_F(LayoutTest, EveryControlStandsAtItsPlaceWithItsSize) {
    const Placed table[] = {
        {"pnFields", {7, 7, 689, 325}},     {"Label3", {531, 3, 97, 20}},
        {"pnLegend", {310, 107, 97, 97}},   {"Panel1", {8, 35, 225, 225}},
        {"Panel2", {464, 35, 225, 225}},    {"Panel3", {240, 5, 217, 256}},
        {"bbOK", {8, 273, 116, 20}},        {"bbRe", {130, 273, 103, 20}},
        {"Auto", {8, 299, 225, 20}},        {"Shape3", {16, 13, 20, 20}},
        {"Shape4", {23, 20, 6, 6}},         {"Shape5", {16, 40, 20, 20}},
        {"Shape6", {16, 67, 20, 20}},       {"StaticText1", {48, 17, 33, 17}},
        {"StaticText2", {48, 43, 35, 17}},  {"StaticText3", {48, 70, 29, 17}},
        {"myField", {7, 7, 210, 210}},      {"cField", {7, 8, 210, 209}},
        {"Label1", {16, 10, 182, 20}},      {"RadioGroup1", {16, 35, 185, 206}},
        {"rb4", {32, 58, 145, 17}},         {"rb2", {32, 81, 113, 17}},
        {"rb3", {32, 106, 129, 17}},        {"rb1", {32, 129, 121, 17}},
        {"Panel4", {24, 150, 169, 79}},     {"rbV", {16, 33, 17, 17}},
        {"rbG", {72, 33, 17, 17}},          {"Shape1", {40, 10, 17, 65}},
        {"Shape2", {96, 33, 65, 17}},       {"pnSet", {246, 11, 217, 256}},
        {"Label2", {64, 16, 92, 20}},       {"cbF", {16, 56, 129, 17}},
        {"RadioGroup2", {16, 80, 129, 81}}, {"rbF", {24, 104, 105, 17}},
        {"rbS", {24, 128, 105, 17}},        {"leName", {16, 184, 153, 24}},
        {"bbOkSet", {56, 224, 105, 25}},    {"pnMes", {472, 286, 105, 33}},
    };
    for (const Placed& p : table) {
        // findChild searches through nested panels too, so one flat table serves controls at
        // different depths. It goes by object name, so the names set on the widgets are part of
        // what is tested.
        const QWidget* widget = window->findChild<QWidget*>(QString::fromLatin1(p.name));
        ASSERT_NE(widget, nullptr) << p.name;
        if (qobject_cast<const QRadioButton*>(widget) &&
            !widget->property("text").toString().isEmpty()) {
            // Captioned radio buttons may grow to the right to show their text.
            EXPECT_EQ(widget->pos(), p.geometry.topLeft()) << p.name;
            EXPECT_EQ(widget->height(), p.geometry.height()) << p.name;
            EXPECT_GE(widget->width(), p.geometry.width()) << p.name;
        } else {
            // Radio buttons without a caption come here as well: they have no text to make room
            // for, so their width must match exactly.
            EXPECT_EQ(widget->geometry(), p.geometry) << p.name;
        }
    }
    EXPECT_EQ(window->lbName->pos(), QPoint(89, 3));
    EXPECT_EQ(window->lbMes->pos(), QPoint(17, 7));
    // QRect::bottom() is the last row inside the rectangle, so adding 1 gives the edge below it.
    // The top of leName is 184 in the table above, so the label must end at 181, leaving a gap of
    // 3 pixels.
    EXPECT_EQ(window->leNameLabel->geometry().bottom() + 1, 184 - 3);
}

TEST_F(LayoutTest, WindowIsFixedWithClientAreaBelowTheMenuAndNoMaximise) {
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Аквастрел"));
    EXPECT_EQ(window->centralWidget()->size(), QSize(703, 333));
    // Equal minimum and maximum sizes are what keep the user from resizing the window. The menu
    // bar's height depends on the style and font, so the total height below is computed from it
    // rather than fixed.
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    EXPECT_EQ(window->height(), 333 + window->menuBar()->height());
    const Qt::WindowFlags flags = window->windowFlags();
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(window->windowIcon().isNull());
    EXPECT_EQ(window->cField->cursor().shape(), Qt::CrossCursor);
}

TEST_F(LayoutTest, StackingPutsSettingsOverPlacementAndMessagesOnTop) {
    // Qt keeps sibling widgets in stacking order in children(): a later index is drawn over an
    // earlier one. Raising or lowering a widget, or creating it in a different order, changes
    // these indexes.
    const QObjectList& top = window->client->children();
    EXPECT_LT(top.indexOf(window->pnFields), top.indexOf(window->pnSet));
    EXPECT_LT(top.indexOf(window->pnSet), top.indexOf(window->pnMes));
    // pnSet covers the placement panel in window coordinates, one pixel up and left of it.
    EXPECT_EQ(window->Panel3->mapTo(window->client, QPoint(0, 0)), QPoint(247, 12));
    const QObjectList& fields = window->pnFields->children();
    EXPECT_LT(fields.indexOf(window->pnLegend), fields.indexOf(window->Panel3));
    EXPECT_LT(fields.indexOf(window->Panel3), fields.indexOf(window->Auto));
}

TEST_F(LayoutTest, CaptionsReadExactlyAndSizeButtonsStandFourTwoThreeOne) {
    EXPECT_EQ(window->lbName->text(), QStringLiteral("Игрок1"));
    EXPECT_EQ(window->Label3->text(), QStringLiteral("Компьютер"));
    EXPECT_EQ(window->Label1->text(), QStringLiteral("Разместить корабль:"));
    EXPECT_EQ(window->Label2->text(), QStringLiteral("Настройки"));
    EXPECT_EQ(window->cbF->text(), QStringLiteral("Делать первый ход"));
    EXPECT_EQ(window->RadioGroup2->title(), QStringLiteral(" Выбор стратегии "));
    EXPECT_EQ(window->rbF->text(), QStringLiteral("Стратегия 1"));
    EXPECT_EQ(window->rbS->text(), QStringLiteral("Стратегия 2"));
    EXPECT_EQ(window->leNameLabel->text(), QStringLiteral("Ваше имя:"));
    EXPECT_EQ(window->leName->text(), QStringLiteral("Игрок1"));
    EXPECT_EQ(window->bbOkSet->text(), QStringLiteral("OK"));
    EXPECT_EQ(window->bbOK->text(), QStringLiteral("Играть"));
    EXPECT_EQ(window->bbRe->text(), QStringLiteral("&Заново"));
    EXPECT_EQ(window->Auto->text(), QStringLiteral("Автоматическая расстановка"));
    EXPECT_EQ(window->StaticText1->text(), QStringLiteral("Мимо"));
    EXPECT_EQ(window->StaticText2->text(), QStringLiteral("Ранен"));
    EXPECT_EQ(window->StaticText3->text(), QStringLiteral("Убит"));
    EXPECT_TRUE(window->lbMes->text().isEmpty());
    EXPECT_FALSE(window->bbOK->icon().isNull());
    EXPECT_FALSE(window->bbRe->icon().isNull());
    EXPECT_FALSE(window->bbOkSet->icon().isNull());
    EXPECT_TRUE(window->Auto->icon().isNull());

    const QRadioButton* fromTop[] = {window->rb4, window->rb2, window->rb3, window->rb1};
    const char* captions[] = {"Четырехпалубный", "Двухпалубный", "Трехпалубный", "Однопалубный"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(fromTop[i]->text(), QString::fromUtf8(captions[i]));
        if (i > 0) {
            // Only the order from top to bottom is tested here; the exact positions are in the
            // geometry table. The first button has none above it to compare with.
            EXPECT_LT(fromTop[i - 1]->y(), fromTop[i]->y());
        }
    }
}

TEST_F(LayoutTest, FontsHaveTheirPixelHeights) {
    const std::pair<QWidget*, int> table[] = {
        {window.get(), 11},   {window->lbName, 16},      {window->Label1, 16}, {window->Label2, 16},
        {window->lbMes, 16},  {window->rb4, 15},         {window->rbS, 15},    {window->cbF, 12},
        {window->leName, 12}, {window->RadioGroup2, 12}, {window->Auto, 11},
    };
    for (const auto& [widget, pixels] : table) {
        // The sizes are in pixels, so they do not vary with the screen's dots per inch as point
        // sizes would.
        EXPECT_EQ(widget->font().pixelSize(), pixels) << widget->objectName().toStdString();
        // This is the family the font asks for, not the one Qt found, so the test also passes
        // where that font is not installed. value(0) gives an empty string on an empty list, which
        // fails the comparison instead of reading out of range.
        EXPECT_EQ(widget->font().families().value(0), QStringLiteral("MS Sans Serif"));
    }
    EXPECT_TRUE(window->Label3->font().bold());
    EXPECT_FALSE(window->rb4->font().bold());
}

TEST_F(LayoutTest, MenuHoldsItsItemsInOrderAllEnabled) {
    const QList<QAction*> menus = window->menuBar()->actions();
    // The counts are asserted, not just expected, because the lines that follow index into the
    // lists.
    ASSERT_EQ(menus.size(), 2);
    EXPECT_EQ(menus[0]->text(), QStringLiteral("Игра"));
    EXPECT_EQ(menus[1]->text(), QStringLiteral("Авторы"));
    const QList<QAction*> game = window->N1->actions();
    ASSERT_EQ(game.size(), 6);
    const char* texts[] = {"Новая игра", "Загрузить игру", "", "Сохранить игру", "", "Выход"};
    for (int i = 0; i < 6; ++i) {
        // An entry whose first character is the terminator stands for a separator, so both the
        // place and the number of separators are checked.
        EXPECT_EQ(game[i]->isSeparator(), *texts[i] == '\0') << i;
        EXPECT_EQ(game[i]->text(), QString::fromUtf8(texts[i])) << i;
        EXPECT_TRUE(game[i]->isEnabled());
        EXPECT_TRUE(game[i]->shortcut().isEmpty());
    }
    ASSERT_EQ(window->N7->actions().size(), 1);
    EXPECT_EQ(window->N9->text(), QStringLiteral("Информация"));
}

TEST_F(LayoutTest, InformationShowsOneMessageAndChangesNothing) {
    ConfirmSettings();
    // Copied before the action runs, so that the comparison below is with the earlier fleet and
    // not with the live board itself.
    const TBoard fleet = State().cShips;
    window->N9->trigger();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_FALSE(dialogs.messages[0].isEmpty());
    EXPECT_TRUE(dialogs.errors.empty());
    EXPECT_EQ(State().cShips, fleet);
    EXPECT_FALSE(window->Panel3->isHidden());
    EXPECT_TRUE(window->pnSet->isHidden());
}

TEST_F(LayoutTest, ExitClosesTheWindow) {
    window->N8->trigger();
    // Closing must only hide the window, not delete it: it is still read here, and the fixture's
    // unique_ptr destroys it in TearDown.
    EXPECT_FALSE(window->isVisible());
}

TEST_F(LayoutTest, EnterConfirmsSettingsThenStartsTheBattleUnlessAButtonHasFocus) {
    window->leName->setFocus();
    QTest::keyClick(window->leName, Qt::Key_Return);
    EXPECT_TRUE(window->pnSet->isHidden());
    EXPECT_FALSE(window->Panel3->isHidden());

    // Enter with "Играть" disabled does nothing; on the focused Auto it presses Auto.
    QTest::keyClick(window.get(), Qt::Key_Enter);
    EXPECT_FALSE(window->Panel3->isHidden());
    window->Auto->setFocus();
    QTest::keyClick(window->Auto, Qt::Key_Return);
    EXPECT_FALSE(window->Auto->isEnabled());
    EXPECT_TRUE(window->bbOK->isEnabled());
    EXPECT_FALSE(window->Panel3->isHidden());

    // rbG is a radio button, not a push button, so Enter is not its own key and goes to "Играть",
    // which the automatic placement has just enabled.
    window->rbG->setFocus();
    QTest::keyClick(window->rbG, Qt::Key_Return);
    EXPECT_TRUE(window->Panel3->isHidden());
    EXPECT_TRUE(window->cField->isEnabled());
}

TEST_F(LayoutTest, AltZeRestartsThePlacement) {
    ConfirmSettings();
    Click(window->Auto);
    // A whole fleet covers 20 cells: one ship of 4, two of 3, three of 2 and four of 1, or 4 + 6 +
    // 6 + 4. Asserting it first shows that the board was full before the key emptied it.
    ASSERT_EQ(ShipCells(State().myShips), 20);
    // Cyrillic capital Ze, as a Russian keyboard reports it.
    QTest::sendKeyEvent(QTest::Click, window.get(), Qt::Key(0x0417), QStringLiteral("з"),
                        Qt::AltModifier);
    // A mnemonic presses its button with a short animation.
    for (int i = 0; i < 50 && ShipCells(State().myShips) != 0; ++i)
        QTest::qWait(20);
    // The loop above stops as soon as the board is empty and gives up after 50 waits of 20 ms,
    // about one second, so a key press without effect fails here.
    EXPECT_EQ(ShipCells(State().myShips), 0);
    EXPECT_TRUE(window->Auto->isEnabled());
    EXPECT_TRUE(window->myField->isEnabled());
}

TEST_F(LayoutTest, ImageControlsShowThePicturesUnscaled) {
    ConfirmSettings();
    Click(window->Auto);
    for (TImage* control : {window->myField, window->cField}) {
        const TFieldPicture& picture =
            control == window->myField ? State().myField : State().cField;
        const QImage shown = control->grab().toImage();
        // The loops below use the picture's coordinates on the grabbed image, so the sizes must
        // agree first. The grab is in device pixels, so a device pixel ratio other than 1 would
        // fail here too.
        ASSERT_EQ(shown.size(), QSize(picture.Width(), picture.Height()));
        // Every third pixel each way is enough to notice scaling or a shift and keeps the test
        // quick: a cell is 21 pixels wide, so it gets 7 samples along each side.
        for (int y = 0; y < picture.Height(); y += 3)
            for (int x = 0; x < picture.Width(); x += 3) {
                const TColor c = PixelAt(picture, x, y);
                ASSERT_EQ(shown.pixelColor(x, y), QColor(c.red, c.green, c.blue)) << x << "," << y;
            }
    }
}

// The window and the boxes stand in the middle of their screen, wherever the desktop puts that
// screen, and never start above or left of it when they are larger.
TEST(ScreenCentre, LiesInTheScreensOwnArea) {
    // The margin is halved and rounded down before the screen's origin is added. For the first
    // case (1024 - 703) / 2 gives 160 and (768 - 377) / 2 gives 195. In the third, -1280 + 288 is
    // -992; halving after the sum could round the other way on a screen left of the origin. In the
    // last case the window is larger than the screen, so the negative margins count as 0 and it
    // starts at the screen's corner.
    const struct {
        QRect area;
        QSize outer;
        QPoint at;
    } cases[] = {
        {{0, 0, 1024, 768}, {703, 377}, {160, 195}},
        {{1920, 0, 1280, 1024}, {703, 377}, {2208, 323}},
        {{-1280, 200, 1280, 1024}, {703, 377}, {-992, 523}},
        {{1920, 0, 1024, 768}, {1300, 900}, {1920, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CentreIn(c.area, c.outer), c.at) << c.area.x() << "," << c.area.y();
}

} // namespace
} // namespace aquastrel::testing
