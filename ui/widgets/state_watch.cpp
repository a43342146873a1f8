// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/state_watch.h"

#include <QEvent>
#include <QObject>
#include <QWidget>

#include <utility>

namespace aquastrel {

namespace {

// An event filter that calls one stored function when a widget it is installed on is shown,
// hidden, enabled or disabled, and lets the event through.
class ShownAndEnabledWatch : public QObject {
public:
    ShownAndEnabledWatch(QObject* owner, std::function<void()> apply)
        : QObject(owner)
        , apply_(std::move(apply)) {}
    bool eventFilter(QObject*, QEvent* event) override {
        const QEvent::Type type = event->type();
        // An apply that itself changes the enabled state of a watched widget comes back here
        // before it returns, so it must settle and not toggle back and forth.
        if (type == QEvent::Show || type == QEvent::Hide || type == QEvent::EnabledChange)
            Apply();
        return false;
    }
    void Apply() const { apply_(); }

private:
    std::function<void()> apply_;
};

} // namespace

QObject* WatchShownAndEnabled(QObject* owner, const std::vector<QWidget*>& watched,
                              std::function<void()> apply) {
    auto* watch = new ShownAndEnabledWatch(owner, std::move(apply));
    for (QWidget* widget : watched)
        widget->installEventFilter(watch);
    watch->Apply();
    return watch;
}

} // namespace aquastrel
