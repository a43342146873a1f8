// SPDX-License-Identifier: GPL-3.0-or-later
// Renders the program's sailing ship into the icon files of a hicolor theme folder, so that the
// icons a desktop shows for the installed game are the very drawing its window uses:
//   render_icons OUTPUT_DIR ICON_NAME SIDE...
// writes OUTPUT_DIR/NxN/apps/ICON_NAME.png for each side N given,
// OUTPUT_DIR/scalable/apps/ICON_NAME.svg, and OUTPUT_DIR/ICON_NAME.ico, the Windows icon file
// holding the same pictures of the sides up to 256 (the program's icon in the Windows build).
#include "ui/widgets/icons.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QSvgGenerator>

#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

constexpr int SvgSide = 256;

bool MakeFolder(const QString& folder) {
    if (QDir().mkpath(folder))
        return true;
    std::fprintf(stderr, "render_icons: cannot create %s\n", qPrintable(folder));
    return false;
}

QByteArray RenderPng(int side) {
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    aquastrel::PaintSailingShip(p, side);
    p.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

bool WriteFile(const QString& file, const QByteArray& bytes) {
    QFile out(file);
    if (out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() && out.flush())
        return true;
    std::fprintf(stderr, "render_icons: cannot write %s\n", qPrintable(file));
    return false;
}

bool WritePng(const QString& root, const QString& name, int side, const QByteArray& png) {
    const QString folder = QStringLiteral("%1/%2x%2/apps").arg(root).arg(side);
    return MakeFolder(folder) && WriteFile(folder + '/' + name + ".png", png);
}

void PutLittleEndian(QByteArray& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.append(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// An icon file of PNG-compressed entries, which Windows reads at every size: a six-byte header,
// a sixteen-byte entry per picture (a side of 256 is written as 0), then the pictures.
bool WriteIco(const QString& file, const std::vector<std::pair<int, QByteArray>>& pictures) {
    QByteArray ico;
    PutLittleEndian(ico, 0, 2);
    PutLittleEndian(ico, 1, 2); // an icon, not a cursor
    PutLittleEndian(ico, static_cast<std::uint32_t>(pictures.size()), 2);
    std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(pictures.size());
    for (const auto& [side, png] : pictures) {
        PutLittleEndian(ico, static_cast<std::uint32_t>(side % 256), 1);
        PutLittleEndian(ico, static_cast<std::uint32_t>(side % 256), 1);
        PutLittleEndian(ico, 0, 2);  // no palette
        PutLittleEndian(ico, 1, 2);  // planes
        PutLittleEndian(ico, 32, 2); // bits per pixel
        PutLittleEndian(ico, static_cast<std::uint32_t>(png.size()), 4);
        PutLittleEndian(ico, offset, 4);
        offset += static_cast<std::uint32_t>(png.size());
    }
    for (const auto& picture : pictures)
        ico.append(picture.second);
    return WriteFile(file, ico);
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
    std::vector<std::pair<int, QByteArray>> icoPictures;
    for (int i = 3; i < argc; ++i) {
        bool number = false;
        const int side = QString::fromLocal8Bit(argv[i]).toInt(&number);
        if (!number || side < 1 || side > 4096) {
            std::fprintf(stderr, "render_icons: %s is not a side in pixels\n", argv[i]);
            return 2;
        }
        const QByteArray png = RenderPng(side);
        ok = WritePng(root, name, side, png) && ok;
        if (side <= 256)
            icoPictures.emplace_back(side, png);
    }
    ok = WriteIco(root + '/' + name + ".ico", icoPictures) && ok;
    return ok ? 0 : 1;
}
