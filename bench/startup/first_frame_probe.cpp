// SPDX-License-Identifier: GPL-3.0-or-later
// Linked into each start-up probe: ends the process as soon as its first frame has been painted.
// The filter is installed the moment the application object exists, so the program's own main
// runs unchanged. The exit is queued from the first paint event, which makes it run after the
// whole frame (every child widget) has been painted and flushed; a round trip to the window
// system then makes sure the frame has reached it. Teardown is skipped: it is not start-up.
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QObject>

#include <cstdlib>

namespace {

class FirstFrameProbe : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !painted_) {
            painted_ = true;
            QMetaObject::invokeMethod(
                this,
                [] {
                    QGuiApplication::sync();
                    std::_Exit(0);
                },
                Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool painted_ = false;
};

void InstallProbe() {
    QCoreApplication::instance()->installEventFilter(
        new FirstFrameProbe(QCoreApplication::instance()));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallProbe)
