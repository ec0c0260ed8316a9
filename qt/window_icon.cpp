#include "qt/window_icon.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>

#include "data/icons/window_icon_pixels.h"

void app::set_window_icon()
{
    QIcon icon;
    for (const icon_pixels::Picture& picture : icon_pixels::pictures) {
        // Format_ARGB32 is one native 0xAARRGGBB word a pixel, as the table holds them.
        const QImage image(reinterpret_cast<const uchar*>(picture.argb), picture.size, picture.size,
                           QImage::Format_ARGB32);
        icon.addPixmap(QPixmap::fromImage(image));
    }
    QApplication::setWindowIcon(icon);
}
