// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up work moved off the main thread. The first frame needs the system's font configuration
// and, through the menu bar's icons, the image format plugins; other threads load both while the
// main thread constructs the application and the window. Each fills a process-wide cache that
// the toolkit would otherwise fill on first use, so nothing shown changes, only when it is ready.
//
// Each preload returns its thread, which joins when it goes; those that need the application
// object must go before it.
#pragma once

#include <thread>
#include <utility>

namespace aquastrel {

// A new thread starts on its creator's processor; this moves it to the other processors the
// thread may already use, so that it does not take turns with the thread that started it. A
// limit set from outside (`taskset`) stays in force; where there is no other, nothing changes.
void KeepOffThisProcessor(std::thread::native_handle_type thread);

// Runs the work on a thread of its own, moved off this processor.
template <class Work> [[nodiscard]] std::jthread Beside(Work&& work) {
    std::jthread thread(std::forward<Work>(work));
    KeepOffThisProcessor(thread.native_handle());
    return thread;
}

// Reads the font configuration. Needs nothing else, so it can start before the application
// object. Join it before the first text is measured, so that the toolkit finds the configuration
// ready instead of reading it a second time.
[[nodiscard]] std::jthread PreloadFontConfig();

// Loads the image format plugins. Needs the application object.
[[nodiscard]] std::jthread PreloadImagePlugins();

// Connects to the session bus. Building the menu bar asks the bus whether the desktop shows
// menus itself; where no bus runs, finding that out takes milliseconds, which the main thread
// then spends loading fonts instead of waiting. Needs the application object.
[[nodiscard]] std::jthread PreloadSessionBus();

} // namespace aquastrel
