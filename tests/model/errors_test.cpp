// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/errors.h"

#include <gtest/gtest.h>

namespace aquastrel {
namespace {

// Checks the two steps that turn a failure into text for the user: InOutError maps a code to its
// message, and ErrorBoxText decides whether a message gets a closing full stop.
TEST(ErrorsTest, InOutCodesCarryTheRunTimeMessages) {
    // The last row covers a code without wording of its own, whose message carries the number
    // instead.
    const std::pair<int, const char*> table[] = {
        {2, "File not found"},
        {3, "Invalid filename"},
        {4, "Too many open files"},
        {5, "File access denied"},
        {100, "Read beyond end of file"},
        {101, "Disk full"},
        {106, "Invalid numeric input"},
        {28, "I/O error 28"},
    };
    for (const auto& [code, message] : table) {
        const InOutError error(code);
        EXPECT_STREQ(error.what(), message);
        EXPECT_EQ(error.code(), code);
    }
}

TEST(ErrorsTest, ErrorBoxAddsAFullStopUnlessTheLastCharacterSortsNoLaterThanIt) {
    // In character order '-' is 45, '.' 46 and '/' 47, so only the slash gains a stop. The
    // Cyrillic row needs bytes above 127 to sort after '.', which a signed comparison would break.
    const std::pair<const char*, const char*> table[] = {
        {"File access denied", "File access denied."},
        {"Done.", "Done."},
        {"Cannot open file \"a.btl\"", "Cannot open file \"a.btl\""}, // '"' sorts before '.'
        {"ends with space ", "ends with space "},
        {"ends with dash-", "ends with dash-"},
        {"ends with slash/", "ends with slash/."},
        {"Ошибка", "Ошибка."},
        {"", ""},
    };
    for (const auto& [message, text] : table)
        EXPECT_EQ(ErrorBoxText(message), text) << message;
}

} // namespace
} // namespace aquastrel
