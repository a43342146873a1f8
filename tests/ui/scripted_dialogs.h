// SPDX-License-Identifier: GPL-3.0-or-later
// Blocking services with scripted answers: file dialogs return queued paths (nothing queued is
// a cancel) and boxes are recorded instead of shown.
#pragma once

#include "ui/window/dialogs.h"

#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace aquastrel::testing {

class ScriptedDialogs : public IDialogs {
public:
    void Message(const QString& text) override {
        messages.push_back(text);
        if (whileMessageOpen)
            whileMessageOpen();
    }
    void Error(const QString& text) override { errors.push_back(text); }
    std::optional<QString> OpenFile() override { return Next(openAnswers); }
    std::optional<QString> SaveFile() override { return Next(saveAnswers); }

    std::deque<std::optional<QString>> openAnswers;
    std::deque<std::optional<QString>> saveAnswers;
    std::vector<QString> messages;
    std::vector<QString> errors;
    // Runs while a message box would be on screen.
    std::function<void()> whileMessageOpen;

private:
    static std::optional<QString> Next(std::deque<std::optional<QString>>& answers) {
        if (answers.empty())
            return std::nullopt;
        std::optional<QString> answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

} // namespace aquastrel::testing
