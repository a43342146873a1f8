// SPDX-License-Identifier: GPL-3.0-or-later
// The name field takes no more than the name heading shows beside the middle panels, so the
// heading shows the whole name in every stage.
#include "tests/ui/window_fixture.h"

#include <QApplication>
#include <QClipboard>

namespace aquastrel::testing {
namespace {

using NameHeadingTest = WindowTest;

// The heading's right end, in the fields panel, against the left edges of the panels that lie
// over it during the settings and the placement.
void ExpectWholeNameShown(const TfmBattle& window) {
    const int room = std::min(window.Panel3->x(), window.pnSet->x() - window.pnFields->x());
    EXPECT_LE(window.lbName->x() +
                  window.lbName->fontMetrics().horizontalAdvance(window.lbName->text()),
              room)
        << window.lbName->text().toStdString();
}

TEST_F(NameHeadingTest, TypingAndPastingStopAtWhatTheHeadingShows) {
    const QString longName = QStringLiteral("Капитан Немо Длинное Имя Корабля");
    window->leName->clear();
    // Typed key by key, as a Russian keyboard reports them.
    for (const QChar ch : longName)
        QTest::sendKeyEvent(QTest::Click, window->leName, Qt::Key(ch.toUpper().unicode()),
                            QString(ch), Qt::NoModifier);
    const QString typed = window->leName->text();
    EXPECT_TRUE(longName.startsWith(typed));
    EXPECT_GT(typed.size(), 8);
    EXPECT_LT(typed.size(), longName.size());

    window->leName->selectAll();
    QApplication::clipboard()->setText(longName);
    window->leName->paste();
    EXPECT_EQ(window->leName->text(), typed) << "a pasted name keeps what fits";

    ConfirmSettings();
    EXPECT_EQ(window->lbName->text(), typed);
    ExpectWholeNameShown(*window);

    // A short name and an empty one are taken as they are.
    for (const QString& name : {QStringLiteral("Немо"), QString()}) {
        window->N2->trigger();
        window->leName->setText(name);
        EXPECT_EQ(window->leName->text(), name);
        ConfirmSettings();
        EXPECT_EQ(window->lbName->text(), name);
    }
}

} // namespace
} // namespace aquastrel::testing
