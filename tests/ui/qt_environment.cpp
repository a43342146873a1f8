// SPDX-License-Identifier: GPL-3.0-or-later
// One application object for a whole test program (the window's, the captions' and the desktop
// tests), made as the game's main makes it (at a scale at which the window fits), on the platform
// the suite chose: offscreen unless one is given.
#include "ui/window/desktop.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <memory>

namespace {

class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        // Qt's messages in the test's output, also on Windows, where a program without a console
        // window would send them to the debugger.
        qputenv("QT_FORCE_STDERR_LOGGING", "1");
        app_ = aquastrel::StartApplication(argc_, argv_);
        QApplication::setApplicationName(QStringLiteral("Аквастрел"));
    }
    void TearDown() override { app_.reset(); }

private:
    int argc_ = 1;
    char name_[16] = "aquastrel_tests";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> app_;
};

[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new QtEnvironment);

} // namespace
