// SPDX-License-Identifier: GPL-3.0-or-later
// One application object for the desktop tests, prepared as the game's main prepares it, on
// the platform the suite chose (offscreen unless one is given).
#include "ui/desktop.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <memory>

namespace {

class DesktopEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app_ = aquastrel::StartApplication(argc_, argv_);
        QApplication::setApplicationName(QStringLiteral("Аквастрел"));
    }
    void TearDown() override { app_.reset(); }

private:
    int argc_ = 1;
    char name_[14] = "desktop_tests";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> app_;
};

[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new DesktopEnvironment);

} // namespace
