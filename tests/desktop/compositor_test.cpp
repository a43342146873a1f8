// SPDX-License-Identifier: GPL-3.0-or-later
// Whatever a Wayland compositor does to the window by its own keys and pointer bindings
// (maximise, full screen, resize, move, zoom, another workspace, the window switcher), the game
// goes on: it takes every size the compositor configures, keeps its content at the designed
// size in the middle, and a placement and a shot work afterwards. Weston runs on its X11
// backend inside a virtual X server (compositor_run.sh), so that xdotool can press its keys.
#include "tests/ui/window_fixture.h"
#include "ui/title_bar.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMenuBar>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTimer>

namespace aquastrel::testing {
namespace {

// Sends input to the compositor's seat through the X server it runs in.
void Xdotool(const QStringList& arguments) {
    QProcess tool;
    tool.start(QStringLiteral("xdotool"), arguments);
    ASSERT_TRUE(tool.waitForFinished(10000)) << arguments.join(u' ').toStdString();
    ASSERT_EQ(tool.exitCode(), 0) << arguments.join(u' ').toStdString();
}

// What the window is after a binding: maximised, full screen, its designed size, or any size
// from that up (resized, or a binding that changes no state).
enum class After { Maximised, FullScreen, Designed, Any };

struct Binding {
    const char* name;
    QStringList input;
    After after;
};

// The compositor's output is 1280 x 720; its middle always lies inside the window, wherever
// the compositor placed it, so every pointer binding starts there.
QStringList Drag(const char* modifiers, int button, int dx, int dy) {
    const QString b = QString::number(button);
    return {QStringLiteral("mousemove"),
            QStringLiteral("640"),
            QStringLiteral("360"),
            QStringLiteral("keydown"),
            QString::fromLatin1(modifiers),
            QStringLiteral("mousedown"),
            b,
            QStringLiteral("sleep"),
            QStringLiteral("0.2"),
            QStringLiteral("mousemove_relative"),
            QStringLiteral("--"),
            QString::number(dx),
            QString::number(dy),
            QStringLiteral("sleep"),
            QStringLiteral("0.2"),
            QStringLiteral("mouseup"),
            b,
            QStringLiteral("keyup"),
            QString::fromLatin1(modifiers)};
}

QStringList Key(const char* keys) {
    return {QStringLiteral("key"), QString::fromLatin1(keys)};
}

class CompositorTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")) ||
            qEnvironmentVariableIsEmpty("AQUASTREL_COMPOSITOR_SEAT"))
            GTEST_SKIP() << "Wayland with a compositor whose seat xdotool drives only";
        game = Game{};
        game.random.SetClock(CountingClock(2024));
        window = std::make_unique<TfmBattle>(dialogs);
        dialogs.SetOwner(window.get());
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    // Lets the compositor's configure arrive and the window draw (and commit) a few frames.
    void Settle() {
        for (int i = 0; i < 4; ++i) {
            QTest::qWait(150);
            window->update();
            window->titleBar->update();
        }
        QTest::qWait(150);
    }

    // The window is at least its designed size, its content at the designed size in the
    // middle, and the content drawn.
    void ExpectContentWhole(const char* after) {
        const QSize designed = window->sizeHint();
        EXPECT_GE(window->width(), designed.width()) << after;
        EXPECT_GE(window->height(), designed.height()) << after;
        EXPECT_EQ(window->client->size(), QSize(703, 333)) << after;
        const QRect client(window->client->mapTo(window.get(), QPoint(0, 0)),
                           window->client->size());
        EXPECT_LE(std::abs(client.center().x() - window->rect().center().x()), 1)
            << after << " window " << window->width() << "x" << window->height() << " client at "
            << client.x() << "," << client.y() << " menu " << window->menuBar()->width();
        const QImage shown = window->grab().toImage();
        const QPoint corner = client.topLeft() + QPoint(2, 2);
        EXPECT_EQ(shown.pixelColor(corner * shown.devicePixelRatio()), QColor(192, 220, 192))
            << after;
    }

    QtDialogs dialogs;
    std::unique_ptr<TfmBattle> window;
};

TEST_F(CompositorTest, EveryWindowBindingThenAPlacementAndAShot) {
    const Binding bindings[] = {
        {"maximise", Key("super+shift+m"), After::Maximised},
        {"back from maximised", Key("super+shift+m"), After::Designed},
        {"full screen", Key("super+shift+f"), After::FullScreen},
        {"back from full screen", Key("super+shift+f"), After::Designed},
        {"maximise again", Key("super+shift+m"), After::Maximised},
        {"full screen over maximised", Key("super+shift+f"), After::FullScreen},
        {"back to maximised", Key("super+shift+f"), After::Maximised},
        {"back to normal", Key("super+shift+m"), After::Designed},
        {"resize larger", Drag("super", 3, 120, 80), After::Any},
        {"resize smaller than designed", Drag("super", 3, -300, -200), After::Any},
        {"resize by shift and the left button", Drag("super+shift", 1, 60, 40), After::Any},
        {"move", Drag("super", 1, -40, -30), After::Any},
        {"move back", Drag("super", 1, 40, 30), After::Any},
        {"zoom in", Key("super+Page_Up"), After::Any},
        {"zoom out", Key("super+Page_Down"), After::Any},
        {"window switcher", Key("super+Tab"), After::Any},
        {"to the workspace below", Key("super+shift+Down"), After::Any},
        {"back to this workspace", Key("super+Down"), After::Any},
        {"the window back up", Key("super+shift+Up"), After::Any},
        {"this workspace again", Key("super+Up"), After::Any},
    };
    // The compositor's seat gives the window the keyboard as it maps it.
    Xdotool({QStringLiteral("mousemove"), QStringLiteral("640"), QStringLiteral("360")});
    Settle();
    for (const Binding& binding : bindings) {
        Xdotool(binding.input);
        Settle();
        ExpectContentWhole(binding.name);
        if (binding.after != After::FullScreen) {
            EXPECT_EQ(window->isMaximized(), binding.after == After::Maximised) << binding.name;
        }
        EXPECT_EQ(window->isFullScreen(), binding.after == After::FullScreen) << binding.name;
        if (binding.after == After::Designed) {
            EXPECT_EQ(window->size(), window->sizeHint()) << binding.name;
        }
    }

    // A box takes the keyboard as it opens: the same keys on it.
    bool boxSeen = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        watch.stop();
        boxSeen = true;
        const QSize own = box->size();
        for (const char* keys :
             {"super+shift+m", "super+shift+m", "super+shift+f", "super+shift+f"}) {
            Xdotool(Key(keys));
            for (int i = 0; i < 4; ++i) {
                QTest::qWait(150);
                box->update();
            }
            EXPECT_TRUE(box->isVisible()) << keys;
            EXPECT_GE(box->width(), own.width()) << keys;
        }
        box->button(QMessageBox::Ok)->click();
    });
    watch.start(50);
    window->N9->trigger();
    EXPECT_TRUE(boxSeen);
    Settle();

    // The game goes on: the settings, the four-deck ship by mouse, a shot.
    QTest::mouseClick(window->bbOkSet, Qt::LeftButton);
    ASSERT_FALSE(window->Panel3->isHidden());
    const QPoint corner = window->myField->mapTo(window.get(), QPoint(5, 5));
    QTest::mousePress(window->windowHandle(), Qt::LeftButton, {}, corner);
    QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {}, corner);
    EXPECT_EQ(game.myShips.at(0, 0), 4);
    QTest::mouseClick(window->Auto, Qt::LeftButton);
    QTest::mouseClick(window->bbOK, Qt::LeftButton);
    ASSERT_TRUE(window->cField->isEnabled());
    const TCell target = CellsHolding(game.cShips, 4).front();
    const QPoint at =
        window->cField->mapTo(window.get(), QPoint(21 * target.col + 10, 21 * target.row + 10));
    QTest::mousePress(window->windowHandle(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {}, at);
    EXPECT_EQ(CornerOf(game.cField, target.row, target.col), WoundedColor);
    Settle();
    const QImage shown = window->grab().toImage();
    const QPoint cell =
        window->cField->mapTo(window.get(), QPoint(21 * target.col + 3, 21 * target.row + 3));
    EXPECT_EQ(shown.pixelColor(cell * shown.devicePixelRatio()),
              QColor(WoundedColor.red, WoundedColor.green, WoundedColor.blue));
}

} // namespace
} // namespace aquastrel::testing
