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
    CPU_ZERO(&others);
    const int current = sched_getcpu();
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (cpu != current)
            CPU_SET(cpu, &others);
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
