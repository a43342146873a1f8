// SPDX-License-Identifier: GPL-3.0-or-later
// Renders the program's sailing ship into the icon files of a hicolor theme folder, so that the
// icons a desktop shows for the installed game are the very drawing its window uses:
//   render_icons OUTPUT_DIR ICON_NAME SIDE...
// writes OUTPUT_DIR/NxN/apps/ICON_NAME.png for each side N given and
// OUTPUT_DIR/scalable/apps/ICON_NAME.svg.
#include "ui/icons.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QSvgGenerator>

#include <cstdio>

namespace {

constexpr int SvgSide = 256;

bool MakeFolder(const QString& folder) {
    if (QDir().mkpath(folder))
        return true;
    std::fprintf(stderr, "render_icons: cannot create %s\n", qPrintable(folder));
    return false;
}

bool WritePng(const QString& root, const QString& name, int side) {
    const QString folder = QStringLiteral("%1/%2x%2/apps").arg(root).arg(side);
    if (!MakeFolder(folder))
        return false;
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    aquastrel::PaintSailingShip(p, side);
    p.end();
    const QString file = folder + '/' + name + ".png";
    if (image.save(file, "PNG"))
        return true;
    std::fprintf(stderr, "render_icons: cannot write %s\n", qPrintable(file));
    return false;
}

bool WriteSvg(const QString& root, const QString& name) {
    const QString folder = root + "/scalable/apps";
    if (!MakeFolder(folder))
        return false;
    const QString file = folder + '/' + name + ".svg";
    QSvgGenerator svg;
    svg.setFileName(file);
    svg.setSize(QSize(SvgSide, SvgSide));
    svg.setViewBox(QRect(0, 0, SvgSide, SvgSide));
    svg.setTitle(QStringLiteral("Аквастрел"));
    QPainter p;
    if (!p.begin(&svg)) {
        std::fprintf(stderr, "render_icons: cannot write %s\n", qPrintable(file));
        return false;
    }
    aquastrel::PaintSailingShip(p, SvgSide);
    return p.end();
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: render_icons OUTPUT_DIR ICON_NAME SIDE...\n");
        return 2;
    }
    const QString root = QString::fromLocal8Bit(argv[1]);
    const QString name = QString::fromLocal8Bit(argv[2]);
    bool ok = WriteSvg(root, name);
    for (int i = 3; i < argc; ++i) {
        bool number = false;
        const int side = QString::fromLocal8Bit(argv[i]).toInt(&number);
        if (!number || side < 1 || side > 4096) {
            std::fprintf(stderr, "render_icons: %s is not a side in pixels\n", argv[i]);
            return 2;
        }
        ok = WritePng(root, name, side) && ok;
    }
    return ok ? 0 : 1;
}
