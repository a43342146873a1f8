// SPDX-License-Identifier: GPL-3.0-or-later
// Keeping one thing in step with whether some controls are shown and enabled, without a timer:
// an event filter on those controls reacts to each change as it happens.
#pragma once

#include <functional>
#include <vector>

class QObject;
class QWidget;

namespace aquastrel {

// Runs apply at once and again whenever one of the watched controls is shown, hidden, enabled or
// disabled. The watch belongs to owner; it is returned so that signals can be tied to apply
// through it as well.
QObject* WatchShownAndEnabled(QObject* owner, const std::vector<QWidget*>& watched,
                              std::function<void()> apply);

} // namespace aquastrel
