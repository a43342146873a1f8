// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/preload.h"

#include <QDBusConnection>
#include <QGuiApplication>
#include <QImageReader>

#include <clocale>

#include <fontconfig/fontconfig.h>

#include <pthread.h>
#include <sched.h>

namespace aquastrel {

void KeepOffThisProcessor(std::thread::native_handle_type thread) {
    cpu_set_t others;
    if (pthread_getaffinity_np(thread, sizeof others, &others) != 0)
        return;
    const int current = sched_getcpu();
    if (current >= 0 && current < CPU_SETSIZE)
        CPU_CLR(current, &others);
    if (CPU_COUNT(&others) > 0)
        pthread_setaffinity_np(thread, sizeof others, &others);
}

// The application object sets the locale from the environment; setting it first keeps that
// switch from racing with the number parsing of the configuration files.
std::jthread PreloadFontConfig() {
    std::setlocale(LC_ALL, "");
    return Beside([] { FcInit(); });
}

// Asking for the readable formats loads every image format plugin, as the first icon read from a
// file would.
std::jthread PreloadImagePlugins() {
    return Beside([] { QImageReader::supportedImageFormats(); });
}

// Only the desktop platforms ask the bus; the offscreen and minimal ones have no desktop menus,
// and get a thread object with nothing to run.
std::jthread PreloadSessionBus() {
    const QString platform = QGuiApplication::platformName();
    if (platform == u"xcb" || platform == u"wayland")
        return Beside([] { QDBusConnection::sessionBus(); });
    return {};
}

} // namespace aquastrel
