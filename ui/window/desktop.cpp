// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/window/desktop.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QScreen>
#include <QTranslator>

#include <algorithm>
#include <cmath>

namespace aquastrel {

namespace {

// Texts of the file dialog that the toolkit's Russian translation lacks: the type of a folder
// and of a drive in the list of files.
class MissingQtTexts : public QTranslator {
public:
    using QTranslator::QTranslator;
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char*, int) const override {
        if (qstrcmp(context, "QAbstractFileIconProvider") != 0)
            return {};
        if (qstrcmp(source, "Folder") == 0 || qstrcmp(source, "File Folder") == 0)
            return QStringLiteral("Папка");
        if (qstrcmp(source, "Drive") == 0)
            return QStringLiteral("Диск");
        return {};
    }
};

// The window's outer size at scale 1, as room to find on the screen: the client and the menu bar
// (about 22 pixels), a title bar of up to 32 pixels and a frame of up to 4 around.
constexpr int OuterWidth = 703 + 2 * 4;
constexpr int OuterHeight = 333 + 22 + 32 + 2 * 4;
constexpr int WaylandPanelHeight = 48;

} // namespace

std::unique_ptr<QApplication> StartApplication(int& argc, char** argv) {
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    auto app = std::make_unique<QApplication>(argc, argv);
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen || qEnvironmentVariableIsSet("QT_SCALE_FACTOR"))
        return app;
    const qreal scale = screen->devicePixelRatio();
    // The window at scale 1 with its frame and title bar, and the screen's work area in device
    // pixels. A Wayland compositor does not tell its panels' room: as much as the tallest
    // desktop's panel takes is kept free.
    const bool wayland = QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
    const QSizeF window(OuterWidth, OuterHeight + (wayland ? WaylandPanelHeight : 0));
    const QSizeF area = QSizeF(screen->availableGeometry().size()) * scale;
    const qreal fits = std::min(area.width() / window.width(), area.height() / window.height());
    if (fits >= scale)
        return app;
    // Scaled down in steps of a twentieth, to the largest that fits.
    const qreal factor = std::floor(fits / scale * 20) / 20;
    app.reset();
    qputenv("QT_SCALE_FACTOR", QByteArray::number(factor));
    return std::make_unique<QApplication>(argc, argv);
}

void SetUpDesktop() {
    // The window sets the program's default locale when it is made, in every program that makes
    // it; the translations here are Russian whatever the default.
    const QLocale russian(QLocale::Russian, QLocale::Russia);
    // Asked last, after the toolkit's own translation below.
    QCoreApplication::installTranslator(new MissingQtTexts(QCoreApplication::instance()));
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(russian, QStringLiteral("qt"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

} // namespace aquastrel
