// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up work moved off the main thread. The first frame needs the system's font configuration
// and, through the menu bar's icons, the image format plugins; other threads load both while the
// main thread constructs the application and the window. Each fills a process-wide cache that
// the toolkit would otherwise fill on first use, so nothing shown changes, only when it is ready.
#pragma once

#include <thread>

namespace aquastrel {

// A new thread starts on its creator's processor; this moves it to the other processors the
// thread may already use, so that it does not take turns with the thread that started it. A
// limit set from outside (`taskset`) stays in force; where there is no other, nothing changes.
void KeepOffThisProcessor(std::thread& thread);

// Reads the font configuration on a thread of its own, from construction on. Needs nothing else,
// so it can start before the application object.
class FontConfigPreload {
public:
    FontConfigPreload();
    ~FontConfigPreload();
    FontConfigPreload(const FontConfigPreload&) = delete;
    FontConfigPreload& operator=(const FontConfigPreload&) = delete;

    // Blocks until the configuration is read. Call it before the first text is measured, so
    // that the toolkit finds the configuration ready instead of reading it a second time.
    void Wait();

private:
    std::thread thread_;
};

// Loads the image format plugins on a thread of its own, from construction on. Needs the
// application object, and must be destroyed before it.
class ImagePluginPreload {
public:
    ImagePluginPreload();
    ~ImagePluginPreload();
    ImagePluginPreload(const ImagePluginPreload&) = delete;
    ImagePluginPreload& operator=(const ImagePluginPreload&) = delete;

private:
    std::thread thread_;
};

// Connects to the session bus on a thread of its own, from construction on. Building the menu bar
// asks the bus whether the desktop shows menus itself; where no bus runs, finding that out takes
// milliseconds, which the main thread then spends loading fonts instead of waiting. Needs the
// application object, and must be destroyed before it.
class SessionBusPreload {
public:
    SessionBusPreload();
    ~SessionBusPreload();
    SessionBusPreload(const SessionBusPreload&) = delete;
    SessionBusPreload& operator=(const SessionBusPreload&) = delete;

private:
    std::thread thread_;
};

} // namespace aquastrel
