// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/screen_reader/uia_notification.h"

#include "ui/screen_reader/field_accessible.h"

#include <QAccessible>
#include <QString>

namespace aquastrel {

// Sends the text as the new value in a value change event; off Windows the body is empty, so both
// parameters go unused.
void TellUiAutomation([[maybe_unused]] QAccessibleInterface* message,
                      [[maybe_unused]] const QString& text) {
#ifdef Q_OS_WIN
    // The message must not be null, as the event's constructor reads its object.
    QAccessibleValueChangeEvent changed(message, text);
    SendAccessibleEvent(&changed);
#endif
}

} // namespace aquastrel
