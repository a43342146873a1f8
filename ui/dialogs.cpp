// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dialogs.h"

#include "ui/looks.h"

#include <QFileDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

namespace aquastrel {
namespace {

// The text as the box lays it out: the same characters, with a zero-width space after each '/'
// and inside any longer run without a break, so that a long path wraps within the box instead
// of widening it past the screen.
QString WithLineBreaks(const QString& text) {
    constexpr int LongestRun = 40;
    constexpr QChar Break(0x200B);
    QString laid;
    laid.reserve(text.size() + text.size() / 8);
    int run = 0;
    for (int i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        if (run >= LongestRun && !ch.isLowSurrogate() && !ch.isMark()) {
            laid += Break;
            run = 0;
        }
        laid += ch;
        ++run;
        if (ch.isSpace()) {
            run = 0;
        } else if (ch == u'/') {
            laid += Break;
            run = 0;
        }
    }
    return laid;
}

// A box without a parent, so that it is centred on the screen, yet modal for the whole program.
// The text is shown as it is, never read as markup; laid out with line breaks, while a screen
// reader and Ctrl+C get it unchanged.
class Box : public QMessageBox {
public:
    Box(QMessageBox::Icon icon, const QString& text)
        : QMessageBox(icon, ProgramTitle, text, QMessageBox::Ok)
        , text_(text)
        , label_(findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
        setTextFormat(Qt::PlainText);
        if (label_) {
            label_->setText(WithLineBreaks(text));
            label_->setAccessibleName(text);
        }
        setWindowModality(Qt::ApplicationModal);
        button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
    }

protected:
    // The box sizes itself as it is shown; only then can it be centred.
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event);
        MoveToScreenCentre(this, QGuiApplication::primaryScreen(), frameGeometry().size());
    }
    void keyPressEvent(QKeyEvent* event) override {
        if (label_ && event->matches(QKeySequence::Copy)) {
            const QString laid = label_->text();
            label_->setText(text_);
            QMessageBox::keyPressEvent(event);
            label_->setText(laid);
            return;
        }
        QMessageBox::keyPressEvent(event);
    }

private:
    QString text_;
    QLabel* label_;
};

void ShowBox(QMessageBox::Icon icon, const QString& text) {
    Box(icon, text).exec();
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
