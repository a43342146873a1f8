// SPDX-License-Identifier: GPL-3.0-or-later
// Linked into each start-up probe: ends the process as soon as its first complete frame has been
// painted: the first frame in which every shown image control (the game's two fields) has
// painted its picture, grid and all, rather than the empty frame of a picture not yet drawn; in
// a window without image controls, its first frame. The filter is installed the moment the
// application object exists, so the program's own main runs unchanged. The check is queued from
// each paint event, which makes it run after the whole frame (every child widget) has been
// painted and flushed; a round trip to the window system then makes sure the frame has reached
// it. Teardown is skipped: it is not start-up.
#include "ui/widgets/controls.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QSet>

#include <cstdlib>
#include <fstream>

namespace {

class FirstFrameProbe : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            if (auto* image = dynamic_cast<aquastrel::TImage*>(watched);
                image && image->Picture().IsCreated())
                drawn_.insert(image);
            if (!checkQueued_) {
                checkQueued_ = true;
                QMetaObject::invokeMethod(
                    this, [this] { EndIfComplete(); }, Qt::QueuedConnection);
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void EndIfComplete() {
        checkQueued_ = false;
        for (QWidget* widget : QApplication::allWidgets())
            if (auto* image = dynamic_cast<aquastrel::TImage*>(widget);
                image && image->isVisible() && !drawn_.contains(image))
                return;
        QGuiApplication::sync();
        // For a breakdown of the memory at this frame, by mapping.
        if (const char* path = std::getenv("AQUASTREL_PROBE_SMAPS"))
            std::ofstream(path) << std::ifstream("/proc/self/smaps").rdbuf();
        std::_Exit(0);
    }

    QSet<const QObject*> drawn_;
    bool checkQueued_ = false;
};

void InstallProbe() {
    QCoreApplication::instance()->installEventFilter(
        new FirstFrameProbe(QCoreApplication::instance()));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallProbe)
