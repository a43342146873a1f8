// SPDX-License-Identifier: GPL-3.0-or-later
// Whatever a Wayland compositor does to the window by its own keys and pointer bindings
// (maximise, full screen, resize, move, zoom, another workspace, the window switcher), the game
// goes on: it takes every size the compositor configures, keeps its content at the designed
// size in the middle, and a placement and a shot work afterwards. compositor_run.sh runs Weston
// on its X11 backend inside a virtual X server, so that xdotool can press its keys and drag
// with its buttons; GNOME's mutter headless, whose keys come through its remote desktop service
// on the session bus; and KDE's KWin on its virtual backend, whose window actions are invoked as
// its global shortcuts.
#include "tests/ui/window_fixture.h"
#include "ui/widgets/title_bar.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>
#include <QFile>
#include <QGuiApplication>
#include <QMenuBar>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include <map>
#include <memory>
#include <vector>

namespace aquastrel::testing {
namespace {

// Where the input comes from: each binding is a list of steps the seat sends in turn.
class Seat {
public:
    virtual ~Seat() = default;
    virtual void Send(const QStringList& steps) = 0;
};

// Weston's seat, through the X server it runs in: the steps are xdotool's arguments.
class XdotoolSeat : public Seat {
public:
    void Send(const QStringList& steps) override {
        QProcess tool;
        tool.start(QStringLiteral("xdotool"), steps);
        ASSERT_TRUE(tool.waitForFinished(10000)) << steps.join(u' ').toStdString();
        ASSERT_EQ(tool.exitCode(), 0) << steps.join(u' ').toStdString();
    }
};

// Mutter's seat, through a remote desktop session: each step is a chord such as "super+Up",
// its keys pressed in order and released in reverse.
class MutterSeat : public Seat {
public:
    MutterSeat() {
        const QString service = QStringLiteral("org.gnome.Mutter.RemoteDesktop");
        QDBusInterface desktop(service, QStringLiteral("/org/gnome/Mutter/RemoteDesktop"), service,
                               QDBusConnection::sessionBus());
        const QDBusReply<QDBusObjectPath> session = desktop.call(QStringLiteral("CreateSession"));
        EXPECT_TRUE(session.isValid()) << session.error().message().toStdString();
        session_ = std::make_unique<QDBusInterface>(service, session.value().path(),
                                                    service + QStringLiteral(".Session"),
                                                    QDBusConnection::sessionBus());
        const QDBusMessage started = session_->call(QStringLiteral("Start"));
        EXPECT_NE(started.type(), QDBusMessage::ErrorMessage)
            << started.errorMessage().toStdString();
    }
    void Send(const QStringList& steps) override {
        for (const QString& chord : steps) {
            std::vector<quint32> keys;
            for (const QString& name : chord.split(u'+'))
                keys.push_back(Keysym(name));
            for (const quint32 key : keys)
                Notify(key, true);
            for (auto key = keys.rbegin(); key != keys.rend(); ++key)
                Notify(*key, false);
            QTest::qWait(100);
        }
    }

private:
    static quint32 Keysym(const QString& name) {
        static const std::map<QString, quint32> keysyms = {
            {QStringLiteral("super"), 0xffeb},   {QStringLiteral("alt"), 0xffe9},
            {QStringLiteral("shift"), 0xffe1},   {QStringLiteral("Up"), 0xff52},
            {QStringLiteral("Down"), 0xff54},    {QStringLiteral("Left"), 0xff51},
            {QStringLiteral("Right"), 0xff53},   {QStringLiteral("Return"), 0xff0d},
            {QStringLiteral("F7"), 0xffc4},      {QStringLiteral("F8"), 0xffc5},
            {QStringLiteral("F10"), 0xffc7},     {QStringLiteral("Page_Down"), 0xff56},
            {QStringLiteral("Page_Up"), 0xff55}, {QStringLiteral("Tab"), 0xff09},
        };
        const auto found = keysyms.find(name);
        EXPECT_NE(found, keysyms.end()) << name.toStdString();
        return found == keysyms.end() ? 0 : found->second;
    }
    void Notify(quint32 keysym, bool pressed) {
        const QDBusMessage sent =
            session_->call(QStringLiteral("NotifyKeyboardKeysym"), keysym, pressed);
        EXPECT_NE(sent.type(), QDBusMessage::ErrorMessage) << sent.errorMessage().toStdString();
    }

    std::unique_ptr<QDBusInterface> session_;
};

// KWin's seat, through its global shortcuts on the session bus: each step names a shortcut of
// KWin's own ("Window Maximize"), invoked as its keys or its window menu would.
class KWinSeat : public Seat {
public:
    void Send(const QStringList& steps) override {
        QDBusInterface kwin(
            QStringLiteral("org.kde.kglobalaccel"), QStringLiteral("/component/kwin"),
            QStringLiteral("org.kde.kglobalaccel.Component"), QDBusConnection::sessionBus());
        for (const QString& shortcut : steps) {
            const QDBusMessage sent = kwin.call(QStringLiteral("invokeShortcut"), shortcut);
            EXPECT_NE(sent.type(), QDBusMessage::ErrorMessage)
                << shortcut.toStdString() << ": " << sent.errorMessage().toStdString();
            QTest::qWait(100);
        }
    }

    // Where KWin placed the program's windows, the transient (a box) and the others, as a
    // script of its own prints them into its log.
    struct Frames {
        std::vector<QRect> main;
        std::vector<QRect> transient;
    };
    static Frames Placed(const QString& scratch) {
        const QString script = scratch + QStringLiteral("/frames.js");
        QFile file(script);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("const clients = workspace.clientList();\n"
                   "for (let i = 0; i < clients.length; ++i) {\n"
                   "    const g = clients[i].frameGeometry;\n"
                   "    print('aquastrel frame ' + clients[i].transient + ' ' + g.x + ' ' + g.y +\n"
                   "          ' ' + g.width + ' ' + g.height);\n"
                   "}\n");
        file.close();
        QDBusInterface scripting(QStringLiteral("org.kde.KWin"), QStringLiteral("/Scripting"),
                                 QStringLiteral("org.kde.kwin.Scripting"),
                                 QDBusConnection::sessionBus());
        static int count = 0;
        scripting.call(QStringLiteral("loadScript"), script,
                       QStringLiteral("aquastrel%1").arg(++count));
        scripting.call(QStringLiteral("start"));
        QTest::qWait(500);
        QFile log(qEnvironmentVariable("AQUASTREL_COMPOSITOR_LOG"));
        EXPECT_TRUE(log.open(QIODevice::ReadOnly)) << log.fileName().toStdString();
        Frames frames;
        const QRegularExpression line(
            QStringLiteral("aquastrel frame (true|false) (-?\\d+) (-?\\d+) (\\d+) (\\d+)"));
        for (const QString& text : QString::fromUtf8(log.readAll()).split(u'\n')) {
            const QRegularExpressionMatch m = line.match(text);
            if (!m.hasMatch())
                continue;
            const QRect frame(m.captured(2).toInt(), m.captured(3).toInt(), m.captured(4).toInt(),
                              m.captured(5).toInt());
            (m.captured(1) == QLatin1String("true") ? frames.transient : frames.main)
                .push_back(frame);
        }
        return frames;
    }
};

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

// Weston's desktop shell: every binding that acts on a window (Super+K, which kills the
// program on purpose, aside).
std::vector<Binding> WestonBindings() {
    return {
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
}

QStringList Chords(std::initializer_list<const char*> chords) {
    QStringList steps;
    for (const char* chord : chords)
        steps << QString::fromLatin1(chord);
    return steps;
}

// Mutter's default window bindings (GNOME's): maximise and back, the maximise toggle, the
// halves of the screen, resizing and moving from the keyboard, another workspace and back.
std::vector<Binding> MutterBindings() {
    return {
        {"maximise", Chords({"super+Up"}), After::Maximised},
        {"back from maximised", Chords({"super+Down"}), After::Designed},
        {"maximise by the toggle", Chords({"alt+F10"}), After::Maximised},
        {"back by the toggle", Chords({"alt+F10"}), After::Designed},
        {"the left half", Chords({"super+Left"}), After::Any},
        {"back from the left half", Chords({"super+Left"}), After::Any},
        {"the right half", Chords({"super+Right"}), After::Any},
        {"back from the right half", Chords({"super+Right"}), After::Any},
        {"resize from the keyboard", Chords({"alt+F8", "Right", "Right", "Down", "Return"}),
         After::Any},
        {"move from the keyboard", Chords({"alt+F7", "Left", "Up", "Return"}), After::Any},
        {"to the workspace below", Chords({"super+shift+Page_Down"}), After::Any},
        {"back to this workspace", Chords({"super+shift+Page_Up"}), After::Any},
        {"the window switcher", Chords({"super+Tab"}), After::Any},
    };
}

// KWin's window actions, each in its shortcuts and its window menu: maximise (also across and
// up and down only), full screen, the halves and quarters of the screen, centring, each twice
// where the second undoes the first.
std::vector<Binding> KWinBindings() {
    std::vector<Binding> bindings = {
        {"maximise", Chords({"Window Maximize"}), After::Maximised},
        {"back from maximised", Chords({"Window Maximize"}), After::Designed},
        {"full screen", Chords({"Window Fullscreen"}), After::FullScreen},
        {"back from full screen", Chords({"Window Fullscreen"}), After::Designed},
        {"maximise, then full screen", Chords({"Window Maximize"}), After::Maximised},
        {"full screen over maximised", Chords({"Window Fullscreen"}), After::FullScreen},
        {"back to maximised", Chords({"Window Fullscreen"}), After::Maximised},
        {"back to normal", Chords({"Window Maximize"}), After::Designed},
    };
    for (const char* action :
         {"Window Maximize Horizontal", "Window Maximize Vertical", "Window Quick Tile Left",
          "Window Quick Tile Right", "Window Quick Tile Top", "Window Quick Tile Bottom",
          "Window Quick Tile Top Left", "Window Quick Tile Bottom Right", "Window Move Center"})
        for (int twice = 0; twice < 2; ++twice)
            bindings.push_back({action, Chords({action}), After::Any});
    return bindings;
}

class CompositorTest : public ::testing::Test {
protected:
    void SetUp() override {
        const QString seat = qEnvironmentVariable("AQUASTREL_COMPOSITOR_SEAT");
        if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")) || seat.isEmpty())
            GTEST_SKIP() << "Wayland with a compositor whose seat the test drives only";
        if (seat == QLatin1String("kwin")) {
            seat_ = std::make_unique<KWinSeat>();
            bindings_ = KWinBindings();
            boxKeys_ = {Chords({"Window Maximize"}), Chords({"Window Maximize"}),
                        Chords({"Window Fullscreen"}), Chords({"Window Fullscreen"})};
        } else if (seat == QLatin1String("mutter")) {
            seat_ = std::make_unique<MutterSeat>();
            bindings_ = MutterBindings();
            boxKeys_ = {Chords({"super+Up"}), Chords({"super+Down"}), Chords({"alt+F10"}),
                        Chords({"alt+F10"})};
        } else {
            seat_ = std::make_unique<XdotoolSeat>();
            bindings_ = WestonBindings();
            boxKeys_ = {Key("super+shift+m"), Key("super+shift+m"), Key("super+shift+f"),
                        Key("super+shift+f")};
            // The pointer in the output's middle, over the window.
            seat_->Send(
                {QStringLiteral("mousemove"), QStringLiteral("640"), QStringLiteral("360")});
        }
        window = std::make_unique<TfmBattle>(dialogs, CountingClock(2024));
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

    QTemporaryDir scratch_;
    std::unique_ptr<Seat> seat_;
    std::vector<Binding> bindings_;
    std::vector<QStringList> boxKeys_;
    QtDialogs dialogs;
    std::unique_ptr<TfmBattle> window;
};

TEST_F(CompositorTest, EveryWindowBindingThenAPlacementAndAShot) {
    // The compositor's seat gives the window the keyboard as it maps it.
    Settle();
    for (const Binding& binding : bindings_) {
        seat_->Send(binding.input);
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
        if (dynamic_cast<KWinSeat*>(seat_.get())) {
            // Where the program cannot place a window, KWin puts the box over its window.
            QTest::qWait(300);
            const KWinSeat::Frames frames = KWinSeat::Placed(scratch_.path());
            ASSERT_FALSE(frames.main.empty());
            ASSERT_FALSE(frames.transient.empty());
            const QPoint offset = frames.transient.back().center() - frames.main.back().center();
            EXPECT_LE(std::abs(offset.x()), 2) << offset.x();
            EXPECT_LE(std::abs(offset.y()), 2) << offset.y();
        }
        const QSize own = box->size();
        for (const QStringList& keys : boxKeys_) {
            seat_->Send(keys);
            for (int i = 0; i < 4; ++i) {
                QTest::qWait(150);
                box->update();
            }
            EXPECT_TRUE(box->isVisible()) << keys.join(u' ').toStdString();
            EXPECT_GE(box->width(), own.width()) << keys.join(u' ').toStdString();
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
    EXPECT_EQ(window->Match().State().myShips.at(0, 0), 4);
    QTest::mouseClick(window->Auto, Qt::LeftButton);
    QTest::mouseClick(window->bbOK, Qt::LeftButton);
    ASSERT_TRUE(window->cField->isEnabled());
    const TCell target = CellsHolding(window->Match().State().cShips, 4).front();
    const QPoint at =
        window->cField->mapTo(window.get(), QPoint(21 * target.col + 10, 21 * target.row + 10));
    QTest::mousePress(window->windowHandle(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {}, at);
    EXPECT_EQ(CornerOf(window->Match().State().cField, target.row, target.col), WoundedColor);
    Settle();
    const QImage shown = window->grab().toImage();
    const QPoint cell =
        window->cField->mapTo(window.get(), QPoint(21 * target.col + 3, 21 * target.row + 3));
    EXPECT_EQ(shown.pixelColor(cell * shown.devicePixelRatio()),
              QColor(WoundedColor.red, WoundedColor.green, WoundedColor.blue));
}

} // namespace
} // namespace aquastrel::testing
