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
namespace {

std::thread Beside(void (*work)()) {
    std::thread thread(work);
    KeepOffThisProcessor(thread);
    return thread;
}

} // namespace

void KeepOffThisProcessor(std::thread& thread) {
    cpu_set_t others;
    if (pthread_getaffinity_np(thread.native_handle(), sizeof others, &others) != 0)
        return;
    const int current = sched_getcpu();
    if (current >= 0 && current < CPU_SETSIZE)
        CPU_CLR(current, &others);
    if (CPU_COUNT(&others) > 0)
        pthread_setaffinity_np(thread.native_handle(), sizeof others, &others);
}

// The application object sets the locale from the environment; setting it first keeps that
// switch from racing with the number parsing of the configuration files.
FontConfigPreload::FontConfigPreload() {
    std::setlocale(LC_ALL, "");
    thread_ = Beside([] { FcInit(); });
}

FontConfigPreload::~FontConfigPreload() {
    Wait();
}

void FontConfigPreload::Wait() {
    if (thread_.joinable())
        thread_.join();
}

// Asking for the readable formats loads every image format plugin, as the first icon read from a
// file would.
ImagePluginPreload::ImagePluginPreload()
    : thread_(Beside([] { QImageReader::supportedImageFormats(); })) {}

ImagePluginPreload::~ImagePluginPreload() {
    thread_.join();
}

// Only the desktop platforms ask the bus; the offscreen and minimal ones have no desktop menus.
SessionBusPreload::SessionBusPreload() {
    const QString platform = QGuiApplication::platformName();
    if (platform == u"xcb" || platform == u"wayland")
        thread_ = Beside([] { QDBusConnection::sessionBus(); });
}

SessionBusPreload::~SessionBusPreload() {
    if (thread_.joinable())
        thread_.join();
}

} // namespace aquastrel
