// SPDX-License-Identifier: GPL-3.0-or-later
// On X11 the window manager draws the title bar from the window's Motif hints: they must offer
// minimise and close but no maximise, as functions and as decorations; and its size hints name
// one fixed size. Read with xprop, as any window manager reads them.
#include "tests/ui/window_fixture.h"

#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>

namespace aquastrel::testing {
namespace {

TEST(X11, OneFixedSizeAndMotifHintsOfferingMinimiseAndCloseButNoMaximise) {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "X11 only";
    ScriptedDialogs dialogs;
    TfmBattle window(dialogs);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    const auto property = [&window](const char* name) {
        QProcess xprop;
        xprop.start(
            QStringLiteral("xprop"),
            {QStringLiteral("-id"), QString::number(window.winId()), QString::fromLatin1(name)});
        EXPECT_TRUE(xprop.waitForFinished(10000));
        return QString::fromLocal8Bit(xprop.readAllStandardOutput());
    };
    // The window manager is told one size: the smallest is the largest.
    const QString sizes = property("WM_NORMAL_HINTS");
    const QRegularExpression bounds(
        QStringLiteral("minimum size: (\\d+) by (\\d+).*maximum size: (\\d+) by (\\d+)"),
        QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch size = bounds.match(sizes);
    ASSERT_TRUE(size.hasMatch()) << sizes.toStdString();
    EXPECT_EQ(size.captured(1), size.captured(3));
    EXPECT_EQ(size.captured(2), size.captured(4));
    EXPECT_EQ(size.captured(1).toInt(), window.width());

    const QString out = property("_MOTIF_WM_HINTS");
    // "_MOTIF_WM_HINTS(_MOTIF_WM_HINTS) = flags, functions, decorations, input mode, status"
    const QRegularExpressionMatch hints =
        QRegularExpression(QStringLiteral("= (0x[0-9a-f]+|\\d+), (0x[0-9a-f]+|\\d+), "
                                          "(0x[0-9a-f]+|\\d+)"))
            .match(out);
    ASSERT_TRUE(hints.hasMatch()) << out.toStdString();
    const auto number = [&](int i) { return hints.captured(i).toUInt(nullptr, 0); };
    const unsigned flags = number(1);
    const unsigned functions = number(2);
    const unsigned decorations = number(3);
    ASSERT_TRUE(flags & 1u) << "functions given";
    ASSERT_TRUE(flags & 2u) << "decorations given";
    // Bit 0 of each would mean "all but the ones listed".
    EXPECT_FALSE(functions & 1u);
    EXPECT_FALSE(functions & 16u) << "maximise";
    EXPECT_TRUE(functions & 8u) << "minimise";
    EXPECT_TRUE(functions & 32u) << "close";
    EXPECT_FALSE(decorations & 1u);
    EXPECT_FALSE(decorations & 64u) << "maximise button";
    EXPECT_TRUE(decorations & 32u) << "minimise button";
}

} // namespace
} // namespace aquastrel::testing
