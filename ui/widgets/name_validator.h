// SPDX-License-Identifier: GPL-3.0-or-later
// The name field takes no more than the name heading can show: during the settings and the
// placement the panel in the middle covers the heading's right part, so a longer name would be
// cut there ("Капитан Немо Длин"). Typing stops at the last character that fits, and a pasted
// name is cut to what fits. Any name that fits is taken as typed, an empty one too.
#pragma once

#include <QValidator>

class QLabel;

namespace aquastrel {

class TNameValidator : public QValidator {
public:
    // The heading's font decides, and its room in pixels.
    TNameValidator(const QLabel* heading, int room, QObject* parent);

    State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;

private:
    bool Fits(const QString& name) const;

    const QLabel* heading_;
    int room_;
};

} // namespace aquastrel
