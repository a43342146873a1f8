// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/window/dialogs.h"

#include "ui/widgets/looks.h"
#include "ui/widgets/title_bar.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSpacerItem>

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

// The text with its middle left out, `keep` characters kept around "…" (never splitting a
// character of two UTF-16 units).
QString ElidedInTheMiddle(const QString& text, qsizetype keep) {
    qsizetype head = keep / 2;
    qsizetype tail = keep - head;
    if (head > 0 && text[head - 1].isHighSurrogate())
        --head;
    if (tail > 0 && text[text.size() - tail].isLowSurrogate())
        --tail;
    return text.left(head) + QChar(0x2026) + text.right(tail);
}

// A box that belongs to the window: its child, opened over it, with a title bar offering close
// alone and wide enough to show the whole title; modal for the whole program. Where the
// toolkit would draw the title bar itself (Wayland), offering maximise, the box draws its own.
// The text is shown as it is, never read as markup; laid out with line breaks, while a screen
// reader and Ctrl+C get it unchanged. A text too long for the screen even so (a path of
// thousands of characters) is shown with its middle left out, so that the box and its button
// stay on the screen; the full text is still what a screen reader reads.
class Box : public QMessageBox {
public:
    Box(QWidget* owner, QMessageBox::Icon icon, const QString& text)
        : QMessageBox(icon, ProgramTitle, text, QMessageBox::Ok, owner)
        , text_(text)
        , label_(findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
        // First: the box sets its window flags anew as its modality is set.
        setWindowModality(Qt::ApplicationModal);
        const Qt::WindowFlags buttons =
            Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        if (TTitleBar::Needed()) {
            setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
            auto* bar = new TTitleBar(this, buttons);
            setContentsMargins(0, bar->height(), 0, 0);
        } else {
            setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | buttons |
                           Qt::MSWindowsFixedSizeDialogHint);
        }
        // The box sizes itself to its layout: a spacer across it keeps the title whole.
        if (auto* grid = qobject_cast<QGridLayout*>(layout()))
            grid->addItem(new QSpacerItem(TTitleBar::WidthForWholeTitle(this, buttons), 0),
                          grid->rowCount(), 0, 1, grid->columnCount());
        setTextFormat(Qt::PlainText);
        if (label_) {
            label_->setText(WithLineBreaks(text));
            label_->setAccessibleName(text);
        }
        button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
        // The button, which takes the focus, carries the text as its description: a screen
        // reader that read only the focused button (a box opened by a click, which Orca 43 may
        // take for a click inside the box) and its Where Am I say the text with it.
        button(QMessageBox::Ok)->setAccessibleDescription(text);
        // A screen reader names the box by its text, which thus reaches the braille display
        // too (as the context of the focused button); the caption stays the program's title.
        setAccessibleName(text);
    }

protected:
    // The box sizes itself as it is shown; only then can it be fitted and centred.
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event);
        const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
        const QScreen* screen =
            owner && owner->screen() ? owner->screen() : QGuiApplication::primaryScreen();
        if (label_ && screen) {
            const QSize room = screen->availableGeometry().size();
            for (qsizetype keep = text_.size() * 3 / 4; keep > 40 && !Fits(room);
                 keep = keep * 3 / 4)
                setText(WithLineBreaks(ElidedInTheMiddle(text_, keep))); // sizes the box anew
            label_->setAccessibleName(text_);
        }
        if (screen) {
            const QRect over = owner ? owner->frameGeometry() : screen->availableGeometry();
            move(CentreOver(over, frameGeometry().size(), screen->availableGeometry()));
        }
    }
    // A box too may be maximised or made full screen by a Wayland compositor, which ends the
    // connection when the box does not take the size it configured: after each time the box
    // fixes its size to its layout (as it is shown, as its text changes), it takes any size from
    // that one up. The compositor holds the last limits told before a frame is drawn.
    bool event(QEvent* event) override {
        const bool handled = QMessageBox::event(event);
        if (TTitleBar::Needed() && maximumSize() != QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX))
            setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        return handled;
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
    bool Fits(QSize room) const {
        const QSize outer = frameGeometry().size().expandedTo(size());
        return outer.width() <= room.width() && outer.height() <= room.height();
    }

    QString text_;
    QLabel* label_;
};

void ShowBox(QWidget* owner, QMessageBox::Icon icon, const QString& text) {
    Box(owner, icon, text).exec();
}

// Beyond Windows the toolkit's own file dialog, which speaks Russian with the program; a
// desktop's dialog would speak the desktop's language.
QFileDialog::Options DialogOptions() {
#ifdef Q_OS_WIN
    return {};
#else
    return QFileDialog::DontUseNativeDialog;
#endif
}

std::optional<QString> Chosen(const QString& path) {
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

} // namespace

void QtDialogs::Message(const QString& text) {
    ShowBox(owner_, QMessageBox::NoIcon, text);
}

void QtDialogs::Error(const QString& text) {
    ShowBox(owner_, QMessageBox::Critical, text);
}

// The open dialog takes any name, existing or not: a missing file is the load's own error.
std::optional<QString> QtDialogs::OpenFile() {
    QFileDialog dialog(owner_, QString(), QString(), FleetFileFilter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOptions(DialogOptions());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return Chosen(dialog.selectedFiles().front());
}

std::optional<QString> QtDialogs::SaveFile() {
    return Chosen(
        QFileDialog::getSaveFileName(owner_, QString(), QString(), FleetFileFilter, nullptr,
                                     QFileDialog::DontConfirmOverwrite | DialogOptions()));
}

} // namespace aquastrel
