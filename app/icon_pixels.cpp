// A build tool: writes the pixels of a PNG into a C++ header, so that the game
// carries its window icon as pixels and reads no image when it starts (reading
// one, Qt looks through every image-format plugin installed).
//
//   icon_pixels icon.png pixels.h
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QSaveFile>
#include <QString>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: icon_pixels icon.png pixels.h\n");
        return 2;
    }
    const QString in = QString::fromLocal8Bit(argv[1]);
    const QString out = QString::fromLocal8Bit(argv[2]);
    QImageReader reader(in, "png");
    const QImage image = reader.read().convertToFormat(QImage::Format_ARGB32);
    if (image.isNull()) {
        std::fprintf(stderr, "icon_pixels: %s: %s\n", argv[1], qPrintable(reader.errorString()));
        return 1;
    }

    QByteArray text;
    text += "// Made by icon_pixels from " + QFileInfo(in).fileName().toUtf8() +
            "; do not edit.\n#pragma once\n\n#include <cstdint>\n\nnamespace app::icon_pixels {\n\n";
    text += "constexpr int width = " + QByteArray::number(image.width()) + ";\n";
    text += "constexpr int height = " + QByteArray::number(image.height()) + ";\n";
    text += "// 0xAARRGGBB, not premultiplied, row by row from the top.\nconstexpr std::uint32_t argb[] = {\n";
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            text += (x % 8 ? " 0x" : "    0x") + QByteArray::number(row[x], 16).rightJustified(8, '0') +
                    (x % 8 == 7 || x + 1 == image.width() ? ",\n" : ",");
    }
    text += "};\n\n} // namespace app::icon_pixels\n";

    QSaveFile file(out);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) {
        std::fprintf(stderr, "icon_pixels: %s: %s\n", argv[2], qPrintable(file.errorString()));
        return 1;
    }
    return 0;
}
