// SPDX-License-Identifier: GPL-3.0-or-later
// The blocking services of the window: message and error boxes and the two file dialogs. The
// window reaches them through this one interface, so tests can script the answers.
#pragma once

#include <QString>

#include <optional>

class QWidget;

namespace aquastrel {

// The caption of the window and of every box the program shows.
inline const QString ProgramTitle = QStringLiteral("Аквастрел");
// The one filter entry of the open and save dialogs.
inline const QString FleetFileFilter = QStringLiteral("Файлы сохранений (*.btl)");

class IDialogs {
public:
    virtual ~IDialogs() = default;
    // A modal box with the program's title, the text and one "OK" button.
    virtual void Message(const QString& text) = 0;
    // The same with the error icon; the text already carries its full stop.
    virtual void Error(const QString& text) = 0;
    // The chosen path, or nothing when the dialog was cancelled.
    virtual std::optional<QString> OpenFile() = 0;
    virtual std::optional<QString> SaveFile() = 0;
};

// The real boxes and dialogs of the desktop.
class QtDialogs : public IDialogs {
public:
    explicit QtDialogs(QWidget* owner = nullptr)
        : owner_(owner) {}
    void SetOwner(QWidget* owner) { owner_ = owner; }

    void Message(const QString& text) override;
    void Error(const QString& text) override;
    std::optional<QString> OpenFile() override;
    std::optional<QString> SaveFile() override;

private:
    QWidget* owner_;
};

} // namespace aquastrel
