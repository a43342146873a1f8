// SPDX-License-Identifier: GPL-3.0-or-later
// The real message boxes on the offscreen screen: a box with a long path wraps it and stays
// within the screen, its "OK" button visible; what it shows, what a screen reader reads and what
// Ctrl+C copies is the text unchanged.
#include "ui/window/dialogs.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace aquastrel {
namespace {

struct SeenBox {
    bool seen = false;
    QRect frame;
    QRect button;
    QString shown; // the characters drawn
    QString laid;  // the same with each zero-width space, where a line may break, as '|'
    QString read;  // what the label says to assistive technology
    QString copied;
    bool plain = false; // never read as markup
    int labelLines = 0;
};

// Opens the real error box with the text and, once it is on screen, records it and presses its
// "OK". Never hangs: a box still open after five seconds is closed.
SeenBox ShowAndRead(const QString& text) {
    SeenBox seen;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        seen.seen = true;
        seen.frame = box->frameGeometry();
        QAbstractButton* ok = box->buttons().value(0);
        seen.button = QRect(ok->mapToGlobal(QPoint(0, 0)), ok->size());
        if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
            seen.labelLines = label->height() / label->fontMetrics().lineSpacing();
            seen.shown = label->text().remove(QChar(0x200B)); // a zero-width space draws nothing
            seen.laid = label->text().replace(QChar(0x200B), QLatin1Char('|'));
            if (QAccessibleInterface* read = QAccessible::queryAccessibleInterface(label))
                seen.read = read->text(QAccessible::Name);
            seen.plain = label->textFormat() == Qt::PlainText;
        }
        QApplication::clipboard()->clear();
        QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
        seen.copied = QApplication::clipboard()->text();
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    QTimer::singleShot(5000, [] {
        if (QWidget* box = QApplication::activeModalWidget())
            box->close();
    });
    QtDialogs().Error(text);
    return seen;
}

TEST(MessageBoxTest, ALongPathWrapsAndTheBoxFitsTheScreen) {
    const QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    QString path = scratch.path() + QStringLiteral("/игрок");
    for (int level = 0; level < 12; ++level)
        path += QStringLiteral("/очень-длинное-имя-папки-%1").arg(level);
    path += QLatin1Char('/') + QString(200, QLatin1Char('x')) + QStringLiteral(".btl");
    const QString text =
        QStringLiteral("Cannot create file \"") + path + QStringLiteral("\". Permission denied.");
    const QRect screen = QGuiApplication::primaryScreen()->geometry();

    const SeenBox seen = ShowAndRead(text);
    ASSERT_TRUE(seen.seen);
    EXPECT_TRUE(screen.contains(seen.frame)) << seen.frame.x() << "," << seen.frame.y() << " "
                                             << seen.frame.width() << "x" << seen.frame.height();
    EXPECT_TRUE(screen.contains(seen.button));
    EXPECT_GT(seen.labelLines, 3);
    EXPECT_EQ(seen.shown, text);
    EXPECT_EQ(seen.read, text);
    // Qt copies a box's text on Ctrl+C on some systems (Windows) only.
    EXPECT_TRUE(seen.copied.isEmpty() ||
                seen.copied.contains(QLatin1Char('\n') + text + QLatin1Char('\n')))
        << seen.copied.toStdString();

    // A short text stays on one line.
    const SeenBox small = ShowAndRead(QStringLiteral("File access denied."));
    ASSERT_TRUE(small.seen);
    EXPECT_EQ(small.labelLines, 1);
    EXPECT_TRUE(screen.contains(small.frame));
}

// A path of thousands of characters cannot wrap into the screen: its middle is left out of what
// the box shows, which stays on the screen with its button, while a screen reader reads the
// whole text.
TEST(MessageBoxTest, APathTooLongForTheScreenIsShownWithItsMiddleLeftOut) {
    const QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    QString path = scratch.path();
    while (path.size() < 4000)
        path += QStringLiteral("/") + QString(200, QLatin1Char('d'));
    path += QStringLiteral("/флот.btl");
    const QString text =
        QStringLiteral("Cannot create file \"") + path + QStringLiteral("\". Permission denied.");
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();

    const SeenBox seen = ShowAndRead(text);
    ASSERT_TRUE(seen.seen);
    EXPECT_TRUE(screen.contains(seen.frame)) << seen.frame.width() << "x" << seen.frame.height();
    EXPECT_TRUE(screen.contains(seen.button));
    EXPECT_TRUE(seen.shown.contains(QChar(0x2026)));
    EXPECT_TRUE(seen.shown.startsWith(QStringLiteral("Cannot create file \"") + scratch.path()));
    EXPECT_TRUE(seen.shown.endsWith(QStringLiteral("/флот.btl\". Permission denied.")));
    EXPECT_EQ(seen.read, text);
}

// A line may break after each '/' and after 40 characters without a space or a '/', never
// inside a character made of two UTF-16 units or before a combining mark.
TEST(MessageBoxTest, TheTextMayBreakAfterEachSlashAndInsideLongRuns) {
    const QString x40(40, QLatin1Char('x'));
    const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80"); // two UTF-16 units
    const QString acute = QString::fromUtf8("e\xCC\x81");        // e and a combining mark
    const struct {
        QString text;
        QString laid;
    } cases[] = {
        {QStringLiteral("Cannot open file \"/srv/игрок/флот.btl\". No such file."),
         QStringLiteral("Cannot open file \"/|srv/|игрок/|флот.btl\". No such file.")},
        {x40 + x40 + QStringLiteral("xy"), x40 + QLatin1Char('|') + x40 + QStringLiteral("|xy")},
        {QString(39, QLatin1Char('x')) + QStringLiteral(" ") + x40,
         QString(39, QLatin1Char('x')) + QStringLiteral(" ") + x40},
        {QString(39, QLatin1Char('x')) + smile + QStringLiteral("y"),
         QString(39, QLatin1Char('x')) + smile + QStringLiteral("|y")},
        {QString(39, QLatin1Char('x')) + acute + QStringLiteral("y"),
         QString(39, QLatin1Char('x')) + acute + QStringLiteral("|y")},
    };
    for (const auto& c : cases) {
        const SeenBox seen = ShowAndRead(c.text);
        ASSERT_TRUE(seen.seen);
        EXPECT_EQ(seen.laid, c.laid);
        EXPECT_EQ(seen.read, c.text);
    }
}

// A text that looks like markup is shown as it is.
TEST(MessageBoxTest, MarkupInTheTextIsShownAsItIs) {
    const QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const QString text = QStringLiteral("Cannot open file \"") + scratch.path() +
                         QStringLiteral("/<b>x</b>.btl\". No such file.");
    const SeenBox seen = ShowAndRead(text);
    ASSERT_TRUE(seen.seen);
    EXPECT_EQ(seen.shown, text);
    EXPECT_EQ(seen.read, text);
    EXPECT_TRUE(seen.plain);
}

} // namespace
} // namespace aquastrel
