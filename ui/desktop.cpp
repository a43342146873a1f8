// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/desktop.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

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

} // namespace

void PrepareForDesktop() {
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::Round);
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
