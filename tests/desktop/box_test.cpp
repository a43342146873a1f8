// SPDX-License-Identifier: GPL-3.0-or-later
// The end box belongs to the window on the real platforms (X11 without a window manager, and
// Weston): the window's child and transient, with a title bar offering close and no maximise,
// wide enough to show the whole title; on X11, where the program places it, centred over the
// window after the window was moved away from the screen's middle.
#include "tests/ui/window_fixture.h"
#include "ui/widgets/title_bar.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMessageBox>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QTimer>
#include <QWindow>

namespace aquastrel::testing {
namespace {

bool OnWayland() {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

QString XProperty(const QWidget* widget, const char* name) {
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(widget->winId()),
                                          QString::fromLatin1(name)});
    EXPECT_TRUE(xprop.waitForFinished(10000));
    return QString::fromLocal8Bit(xprop.readAllStandardOutput());
}

// What the test saw of the box while it was open.
struct SeenBox {
    bool seen = false;
    QString title;
    QString text;
};

void ExpectBoxBelongsToTheWindow(QMessageBox* box, TfmBattle& window, SeenBox& seen) {
    seen.seen = true;
    seen.title = box->windowTitle();
    seen.text = box->text();
    EXPECT_EQ(box->parentWidget(), &window);
    ASSERT_NE(box->windowHandle(), nullptr);
    EXPECT_EQ(box->windowHandle()->transientParent(), window.windowHandle());
    EXPECT_FALSE(box->windowFlags() & Qt::WindowMaximizeButtonHint);
    QFont bold = box->font();
    bold.setBold(true);
    const int title = QFontMetrics(bold).horizontalAdvance(box->windowTitle());
    if (OnWayland()) {
        // The toolkit's decoration would offer maximise: the box draws its own bar.
        EXPECT_TRUE(box->windowHandle()->flags() & Qt::FramelessWindowHint)
            << std::hex << box->windowFlags() << " " << box->windowHandle()->flags();
        const auto* bar =
            dynamic_cast<const TTitleBar*>(box->findChild<QWidget*>(QStringLiteral("titleBar")));
        ASSERT_NE(bar, nullptr);
        for (int x = 0; x < bar->width(); ++x) {
            const QStyle::SubControl part = bar->PartAt(QPoint(x, bar->height() / 2));
            EXPECT_NE(part, QStyle::SC_TitleBarMaxButton) << x;
            EXPECT_NE(part, QStyle::SC_TitleBarMinButton) << x;
        }
        EXPECT_GE(bar->PartRect(QStyle::SC_TitleBarLabel).width(), title);
        EXPECT_NE(bar->PartRect(QStyle::SC_TitleBarCloseButton).width(), 0);
    } else {
        // The X server says whose box it is; the window manager draws the bar from the hints
        // (the Motif hints of these flags are the X11 test's).
        EXPECT_TRUE(XProperty(box, "WM_TRANSIENT_FOR")
                        .contains(QStringLiteral("0x%1").arg(window.winId(), 0, 16)))
            << XProperty(box, "WM_TRANSIENT_FOR").toStdString();
        // The Motif hints: neither the maximise function nor its button (bits 16 and 64), and
        // not "all but the listed" (bit 1).
        const QString motif = XProperty(box, "_MOTIF_WM_HINTS");
        const QRegularExpressionMatch hints =
            QRegularExpression(QStringLiteral("= (\\w+), (\\w+), (\\w+)")).match(motif);
        ASSERT_TRUE(hints.hasMatch()) << motif.toStdString();
        for (const int field : {2, 3}) {
            const unsigned value = hints.captured(field).toUInt(nullptr, 0);
            EXPECT_FALSE(value & (field == 2 ? 17u : 65u)) << motif.toStdString();
        }
        EXPECT_GE(box->width(), title + 2 * box->style()->pixelMetric(QStyle::PM_TitleBarHeight));
        // Centred over the window, which stands away from the screen's middle.
        const QPoint offset = box->frameGeometry().center() - window.frameGeometry().center();
        EXPECT_LE(std::abs(offset.x()), 1) << offset.x();
        EXPECT_LE(std::abs(offset.y()), 1) << offset.y();
    }
}

TEST(Box, TheEndBoxOpensOverTheWindowAsItsOwn) {
    if (!OnWayland() && QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "X11 and Wayland only";
    QtDialogs real;
    TfmBattle window(real, CountingClock(2024));
    real.SetOwner(&window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.move(window.screen()->availableGeometry().topLeft() + QPoint(20, 30));
    QTest::qWait(200);

    QTest::mouseClick(window.bbOkSet, Qt::LeftButton);
    QTest::mouseClick(window.Auto, Qt::LeftButton);
    QTest::mouseClick(window.bbOK, Qt::LeftButton);
    ASSERT_TRUE(window.cField->isEnabled());
    // Every cell of the computer's fleet: each hit keeps the turn, the last one ends the game.
    SeenBox seen;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        watch.stop();
        QTest::qWait(300); // placed and drawn
        ExpectBoxBelongsToTheWindow(box, window, seen);
        box->button(QMessageBox::Ok)->click();
    });
    watch.start(50);
    std::vector<TCell> fleet;
    for (int row = 0; row < FieldSize; ++row)
        for (int col = 0; col < FieldSize; ++col)
            if (window.Match().State().cShips.at(row, col) != 0)
                fleet.push_back({row, col});
    for (const TCell cell : fleet) {
        const QPoint at =
            window.cField->mapTo(&window, QPoint(21 * cell.col + 10, 21 * cell.row + 10));
        QTest::mousePress(window.windowHandle(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(window.windowHandle(), Qt::LeftButton, {}, at);
    }
    EXPECT_TRUE(seen.seen);
    EXPECT_EQ(seen.title, QStringLiteral("Аквастрел"));
    EXPECT_TRUE(seen.text.startsWith(QStringLiteral("Победитель"))) << seen.text.toStdString();
}

} // namespace
} // namespace aquastrel::testing
