// The window icon compiled into the program is the icon's PNGs, pixel for
// pixel: data/icons/window_icon_pixels.h is written from them by
// data/icons/make-icons.py, and a PNG redrawn without the header rewritten
// shows here.
#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QString>
#include <string>
#include <gtest/gtest.h>

#include "qt/window_icon.h"
#include "data/icons/window_icon_pixels.h"

namespace {

QImage png(int size, QImage::Format format = QImage::Format_ARGB32)
{
    return QImage(QStringLiteral(BRIKATO_ICONS_DIR "/%1x%1/io.github.brikato.Brikato.png").arg(size))
        .convertToFormat(format);
}

// The first pixels that differ, as "(x, y) image 0x... png 0x...", or "".
std::string first_difference(const QImage& image, const QImage& expected)
{
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x)
            if (image.pixel(x, y) != expected.pixel(x, y))
                return QStringLiteral("(%1, %2) has 0x%3, the PNG 0x%4")
                    .arg(x)
                    .arg(y)
                    .arg(image.pixel(x, y), 0, 16)
                    .arg(expected.pixel(x, y), 0, 16)
                    .toStdString();
    return "";
}

TEST(WindowIcon, EachCompiledInPictureIsItsPng)
{
    ASSERT_GT(std::size(app::icon_pixels::pictures), 0u);
    for (const app::icon_pixels::Picture& picture : app::icon_pixels::pictures) {
        SCOPED_TRACE("size " + std::to_string(picture.size));
        const QImage expected = png(picture.size);
        ASSERT_FALSE(expected.isNull());
        ASSERT_EQ(expected.size(), QSize(picture.size, picture.size));
        const QImage compiled(reinterpret_cast<const uchar*>(picture.argb), picture.size, picture.size,
                              QImage::Format_ARGB32);
        EXPECT_EQ(first_difference(compiled, expected), "");
    }
}

TEST(WindowIcon, TheApplicationShowsThePicturesAtTheirSizes)
{
    app::set_window_icon();
    const QIcon icon = QApplication::windowIcon();
    for (const app::icon_pixels::Picture& picture : app::icon_pixels::pictures) {
        SCOPED_TRACE("size " + std::to_string(picture.size));
        const QSize size(picture.size, picture.size);
        EXPECT_TRUE(icon.availableSizes().contains(size));
        // A pixmap keeps its pixels premultiplied, and so they are compared.
        const QImage shown = icon.pixmap(size, 1.0).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        ASSERT_EQ(shown.size(), size);
        EXPECT_EQ(first_difference(shown, png(picture.size, QImage::Format_ARGB32_Premultiplied)), "");
    }
    QApplication::setWindowIcon(QIcon());
}

} // namespace
