// SPDX-License-Identifier: GPL-3.0-or-later
// A click on the computer's field against the same repaint on a bare window, in one process:
// the game's window and a bare main window with the game's menu bar and two plain picture
// widgets at the fields' places are both shown, and each round first clicks a cell of the
// game's computer field (the shot, the computer's answer, the window's and the screen reader's
// reaction and the repaint), then clicks the bare window, whose field asks for a repaint of
// exactly the regions of the two fields that the game's click repainted. Each click is timed
// from the press until every posted event has been handled and the window system has the
// frame. A third click on the bare window repaints the same and says one message, the game's last
// one, through the game's own spoken messages (ui/screen_reader/spoken_messages.h): the least a
// click that is heard can cost. Prints the medians of the three in microseconds and the game's
// ratios to the two bare ones.
//   click_probe [CLICKS]   (default 304; games are set up again, untimed, as they end)
#include "autoplay/counting_clock.h"
#include "bench/bare_menus.h"
#include "model/game.h"
#include "ui/screen_reader/spoken_messages.h"
#include "ui/widgets/controls.h"
#include "ui/widgets/looks.h"
#include "ui/window/battle_window.h"
#include "ui/window/dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using aquastrel::TfmBattle;

// Every box is answered at once.
class SilentDialogs : public aquastrel::IDialogs {
public:
    void Message(const QString&) override {}
    void Error(const QString&) override {}
    std::optional<QString> OpenFile() override { return std::nullopt; }
    std::optional<QString> SaveFile() override { return std::nullopt; }
};

// A picture of a field's size drawn as the game's image control draws its own.
class PlainPicture : public QWidget {
public:
    PlainPicture(const QSize& size, QWidget* parent)
        : QWidget(parent)
        , image_(size, QImage::Format_RGB888) {
        image_.fill(Qt::white);
        resize(size);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.drawImage(0, 0, image_);
    }

private:
    QImage image_;
};

// The bare window: the menu bar, and the two pictures where the game has its fields. A press
// on it repaints the regions it was given.
class BareWindow : public QMainWindow {
public:
    explicit BareWindow(const TfmBattle& game)
        : voice_(this) {
        aquastrel::AddGameMenus(*this);
        auto* client = new QWidget(this);
        setCentralWidget(client);
        for (const aquastrel::TImage* field : {game.myField, game.cField}) {
            auto* picture = new PlainPicture(field->size(), client);
            picture->move(field->mapTo(game.client, QPoint(0, 0)));
            pictures_.push_back(picture);
        }
        setFixedSize(TfmBattle::ClientWidth,
                     TfmBattle::ClientHeight + menuBar()->sizeHint().height());
    }
    QWidget* ComputerField() const { return pictures_[1]; }
    // What the next press repaints: a region of the player's and of the computer's picture;
    // and what it says, nothing when empty.
    void SetRepaint(const QRegion& mine, const QRegion& computers, const QString& message = {}) {
        mine_ = mine;
        computers_ = computers;
        message_ = message;
    }

protected:
    void mousePressEvent(QMouseEvent*) override {}
    bool event(QEvent* event) override {
        if (event->type() == QEvent::MouseButtonRelease) {
            pictures_[0]->update(mine_);
            pictures_[1]->update(computers_);
            if (!message_.isEmpty())
                voice_.Say(message_);
        }
        return QMainWindow::event(event);
    }

private:
    std::vector<QWidget*> pictures_;
    QRegion mine_;
    QRegion computers_;
    QString message_;
    aquastrel::TSpokenMessages voice_;
};

// Collects the regions painted on the game's two fields during one click. The review over the
// player's field shows the same picture at the same place: what it paints is that field's.
class PaintLog : public QObject {
public:
    PaintLog(const QWidget* mine, const QWidget* review, const QWidget* computers)
        : mine_(mine)
        , review_(review)
        , computers_(computers) {}
    void Clear() {
        mineRegion = {};
        computersRegion = {};
        otherPaints = 0;
    }
    QRegion mineRegion;
    QRegion computersRegion;
    int otherPaints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            const QRegion& region = static_cast<QPaintEvent*>(event)->region();
            if (watched == mine_ || watched == review_)
                mineRegion += region;
            else if (watched == computers_)
                computersRegion += region;
            else if (static_cast<QWidget*>(watched)->window() == mine_->window())
                ++otherPaints;
        }
        return false;
    }

private:
    const QWidget* mine_;
    const QWidget* review_;
    const QWidget* computers_;
};

// Presses and releases at a point of a widget as the platform delivers it, then lets every
// posted event run and waits for the window system; returns the microseconds it took.
double TimedClick(const QWidget* target, QPoint at) {
    QWindow* window = target->window()->windowHandle();
    const QPoint inWindow = target->mapTo(target->window(), at);
    const auto start = std::chrono::steady_clock::now();
    QTest::mousePress(window, Qt::LeftButton, {}, inWindow);
    QTest::mouseRelease(window, Qt::LeftButton, {}, inWindow);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QGuiApplication::sync();
    const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
    return took.count();
}

void Settle() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    QGuiApplication::sync();
}

// A battle with an automatic fleet, the player shooting first; untimed.
void NewBattle(TfmBattle& window) {
    window.cbF->setChecked(true);
    QTest::mouseClick(window.bbOkSet, Qt::LeftButton);
    QTest::mouseClick(window.Auto, Qt::LeftButton);
    QTest::mouseClick(window.bbOK, Qt::LeftButton);
    Settle();
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const int clicks = argc > 1 ? std::atoi(argv[1]) : 304;
    if (clicks < 1) {
        std::fprintf(stderr, "usage: %s [CLICKS]\n", argv[0]);
        return 2;
    }
    SilentDialogs dialogs;
    TfmBattle window(dialogs, aquastrel::CountingClock(2024));
    window.move(0, 0);
    window.show();
    window.activateWindow();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    BareWindow bare(window);
    bare.move(0, window.frameGeometry().height() + 20);
    bare.show();
    if (!QTest::qWaitForWindowExposed(&bare))
        return 1;
    window.activateWindow();
    Settle();
    PaintLog log(window.myField, window.findChild<QWidget*>(QStringLiteral("myFieldReview")),
                 window.cField);
    app.installEventFilter(&log);

    std::vector<double> gameTimes;
    std::vector<double> bareTimes;
    std::vector<double> heardTimes;
    long long otherPaints = 0;
    int cell = 0;
    NewBattle(window);
    while (static_cast<int>(gameTimes.size()) < clicks) {
        if (!window.cField->isVisible() || cell == 100) {
            window.N2Click();
            Settle();
            NewBattle(window);
            cell = 0;
        }
        // The cells in a fixed order that strides across the field.
        const int at = (cell * 37) % 100;
        ++cell;
        const QPoint centre(21 * (at % 10) + 10, 21 * (at / 10) + 10);
        log.Clear();
        gameTimes.push_back(TimedClick(window.cField, centre));
        otherPaints += log.otherPaints;
        bare.SetRepaint(log.mineRegion, log.computersRegion);
        bareTimes.push_back(TimedClick(bare.ComputerField(), centre));
        bare.SetRepaint(log.mineRegion, log.computersRegion, window.LastAnnouncement());
        heardTimes.push_back(TimedClick(bare.ComputerField(), centre));
    }
    const double gameMedian = Median(gameTimes);
    const double bareMedian = Median(bareTimes);
    const double heardMedian = Median(heardTimes);
    std::printf("clicks %d  game median %.1f us  bare median %.1f us  ratio %.3f  "
                "other widgets painted per click %.2f  bare announcing median %.1f us  "
                "ratio %.3f\n",
                clicks, gameMedian, bareMedian, gameMedian / bareMedian,
                static_cast<double>(otherPaints) / clicks, heardMedian, gameMedian / heardMedian);
    return 0;
}
