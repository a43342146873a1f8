// SPDX-License-Identifier: GPL-3.0-or-later
// Every caption reads on a dark desktop palette: the window is rendered under it and each
// caption's pixels are measured against the background they stand on.
#include "tests/ui/window_fixture.h"

#include <QApplication>
#include <QGroupBox>
#include <QMenuBar>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>
#include <cmath>
#include <map>

namespace aquastrel::testing {
namespace {

// Relative luminance and contrast ratio of two colours, as accessibility guidelines define them.
double Luminance(QColor colour) {
    // Undoes the sRGB curve: the value is scaled to 0..1, divided on the short straight part near
    // black and raised to 2.4 above it. 0 stays 0 and 255 becomes 1; the weights below add up to
    // 1, so white has luminance 1.
    const auto channel = [](int value) {
        const double c = value / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.red()) + 0.7152 * channel(colour.green()) +
           0.0722 * channel(colour.blue());
}

// The lighter colour is always the numerator, so argument order does not matter. Equal colours
// give 1, black on white 1.05 / 0.05 = 21; the 0.05 also keeps the divisor above zero for black.
double Contrast(QColor a, QColor b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The background of a caption's rectangle is its most common colour; the caption's contrast is
// that of the pixel farthest from it (the glyphs' solid cores). Zero when nothing is drawn.
double CaptionContrast(const QImage& shot, QRect rect) {
    std::map<QRgb, int> counts;
    // QRect's bottom() and right() are the last row and column inside it, hence <=.
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            ++counts[shot.pixel(x, y)];
    const QRgb background =
        std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
            return a.second < b.second;
        })->first;
    double best = 0;
    // A single pixel can set the result: softened glyph edges mix text and background, so they
    // score below the core and do not lower it.
    for (const auto& [rgb, count] : counts)
        if (rgb != background)
            best = std::max(best, Contrast(QColor(background), QColor(rgb)));
    return best;
}

// A palette like the dark schemes of desktop themes: light text on dark grey.
QPalette DarkPalette() {
    QPalette dark;
    const QColor window(45, 45, 45);
    const QColor text(235, 235, 235);
    const QColor dimmed(127, 127, 127);
    dark.setColor(QPalette::Window, window);
    dark.setColor(QPalette::WindowText, text);
    dark.setColor(QPalette::Base, QColor(30, 30, 30));
    dark.setColor(QPalette::AlternateBase, window);
    dark.setColor(QPalette::Text, text);
    dark.setColor(QPalette::Button, QColor(53, 53, 53));
    dark.setColor(QPalette::ButtonText, text);
    dark.setColor(QPalette::Light, QColor(80, 80, 80));
    dark.setColor(QPalette::Midlight, QColor(66, 66, 66));
    dark.setColor(QPalette::Mid, QColor(35, 35, 35));
    dark.setColor(QPalette::Dark, QColor(20, 20, 20));
    dark.setColor(QPalette::Shadow, Qt::black);
    dark.setColor(QPalette::Highlight, QColor(42, 130, 218));
    dark.setColor(QPalette::HighlightedText, Qt::white);
    // The calls above set a role for all colour groups, so the disabled shade must come after
    // them. 127 on the window's 45 gives a contrast of about 3.4, under the 4.5 ExpectReadable
    // asks, while the normal text gives about 11.5: a disabled caption painted in this shade on
    // that background fails.
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        dark.setColor(QPalette::Disabled, role, dimmed);
    return dark;
}

class DarkPaletteTest : public WindowTest {
protected:
    void BeforeWindow() override {
        light_ = QApplication::palette();
        QApplication::setPalette(DarkPalette());
    }
    // The palette belongs to the whole application, so without restoring it later tests in the
    // same process would run dark.
    void TearDown() override {
        WindowTest::TearDown();
        QApplication::setPalette(light_);
    }

    // The caption rectangles of the shown, captioned controls, in window coordinates.
    std::vector<std::pair<QString, QRect>> Captions() const {
        std::vector<std::pair<QString, QRect>> captions;
        // Controls on a hidden panel are not visible either, so each stage collects just the
        // captions it shows. Only the corner needs mapping; the size is the same in both
        // coordinate systems.
        const auto add = [&](const QWidget* widget, QRect rect, const QString& name) {
            if (widget->isVisible())
                captions.emplace_back(
                    name, QRect(widget->mapTo(window.get(), rect.topLeft()), rect.size()));
        };
        for (const QLabel* label : window->findChildren<QLabel*>())
            if (!label->text().isEmpty())
                add(label, label->contentsRect(), label->objectName());
        for (const QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
            // Only radio buttons and check boxes are measured; other buttons are skipped. The
            // contents element leaves out the indicator, whose own colours could otherwise pass
            // for a readable caption.
            QStyle::SubElement contents;
            if (qobject_cast<const QRadioButton*>(button))
                contents = QStyle::SE_RadioButtonContents;
            else if (qobject_cast<const QCheckBox*>(button))
                contents = QStyle::SE_CheckBoxContents;
            else
                continue;
            if (button->text().isEmpty())
                continue;
            QStyleOptionButton option;
            option.initFrom(button);
            option.text = button->text();
            add(button, button->style()->subElementRect(contents, &option, button),
                button->objectName());
        }
        for (const QGroupBox* group : window->findChildren<QGroupBox*>()) {
            if (group->title().isEmpty())
                continue;
            QStyleOptionGroupBox option;
            option.initFrom(group);
            option.text = group->title();
            option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
            // Only the title's rectangle is taken: the whole box would also take in the controls
            // inside it.
            add(group,
                group->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                               QStyle::SC_GroupBoxLabel, group),
                group->objectName());
        }
        // Menu titles are actions, not child widgets, so the bar itself supplies their rectangles
        // and its visibility stands for theirs.
        const QMenuBar* bar = window->menuBar();
        for (QAction* menu : bar->actions())
            add(bar, bar->actionGeometry(menu), menu->text());
        return captions;
    }

    void ExpectReadable(const char* stage) {
        const QImage shot = window->grab().toImage();
        const auto captions = Captions();
        // With no captions the loop below would check nothing and the stage would pass.
        EXPECT_FALSE(captions.empty());
        for (const auto& [name, rect] : captions) {
            const double contrast = CaptionContrast(shot, rect);
            // 4.5 is the usual accessibility minimum for normal-sized text. A caption that was not
            // drawn scores 0 and fails too.
            EXPECT_GE(contrast, 4.5) << stage << ": " << name.toStdString();
        }
    }

private:
    QPalette light_;
};

TEST_F(DarkPaletteTest, EveryCaptionReadsInEveryStage) {
    ExpectReadable("settings");
    ConfirmSettings();
    ExpectReadable("placement");
    // A used-up size: its button is disabled and must still read.
    PressMyField(10, 10);
    ASSERT_FALSE(window->rb4->isEnabled());
    ExpectReadable("placement, four-deck ship placed");
    Click(window->Auto);
    Click(window->bbOK);
    ASSERT_EQ(window->lbMes->text(), QStringLiteral("Ваш ход!"));
    ExpectReadable("battle");
    // Another window in front (a box, another program): the window is drawn inactive.
    QWidget other;
    other.setGeometry(0, 0, 100, 100);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    ASSERT_FALSE(window->isActiveWindow());
    ExpectReadable("battle, the window inactive");
    other.close();
    window->N2->trigger();
    ExpectReadable("settings, the window inactive");
}

} // namespace
} // namespace aquastrel::testing
