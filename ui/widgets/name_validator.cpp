// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/name_validator.h"

#include <QFontMetrics>
#include <QLabel>

#include <algorithm>

namespace aquastrel {

TNameValidator::TNameValidator(const QLabel* heading, int room, QObject* parent)
    : QValidator(parent)
    , heading_(heading)
    , room_(room) {}

bool TNameValidator::Fits(const QString& name) const {
    return QFontMetrics(heading_->font()).horizontalAdvance(name) <= room_;
}

// What does not fit is cut from the end: a name typed at the end stops growing, a pasted one
// keeps its beginning.
QValidator::State TNameValidator::validate(QString& input, int& pos) const {
    fixup(input);
    pos = std::min(pos, static_cast<int>(input.size()));
    return Acceptable;
}

void TNameValidator::fixup(QString& input) const {
    while (!input.isEmpty() && !Fits(input))
        input.chop(1);
}

} // namespace aquastrel
