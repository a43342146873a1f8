// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dialogs.h"

#include "ui/looks.h"

#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>

namespace aquastrel {
namespace {

// A box without a parent, so that it is centred on the screen, yet modal for the whole program.
void ShowBox(QMessageBox::Icon icon, const QString& text) {
    QMessageBox box(icon, ProgramTitle, text, QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
    box.button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
    box.adjustSize();
    MoveToScreenCentre(&box, QGuiApplication::primaryScreen(), box.size());
    box.exec();
}

std::optional<QString> Chosen(const QString& path) {
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

} // namespace

void QtDialogs::Message(const QString& text) {
    ShowBox(QMessageBox::NoIcon, text);
}

void QtDialogs::Error(const QString& text) {
    ShowBox(QMessageBox::Critical, text);
}

// The open dialog takes any name, existing or not: a missing file is the load's own error.
std::optional<QString> QtDialogs::OpenFile() {
    QFileDialog dialog(owner_, QString(), QString(), FleetFileFilter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return Chosen(dialog.selectedFiles().front());
}

std::optional<QString> QtDialogs::SaveFile() {
    return Chosen(QFileDialog::getSaveFileName(owner_, QString(), QString(), FleetFileFilter,
                                               nullptr, QFileDialog::DontConfirmOverwrite));
}

} // namespace aquastrel
