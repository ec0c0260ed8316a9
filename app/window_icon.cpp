#include "app/window_icon.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>

#include "window_icon_pixels.h"

void app::set_window_icon()
{
    // Format_ARGB32 is one native 0xAARRGGBB word a pixel, as the table holds them.
    const QImage image(reinterpret_cast<const uchar*>(icon_pixels::argb), icon_pixels::width, icon_pixels::height,
                       QImage::Format_ARGB32);
    QApplication::setWindowIcon(QIcon(QPixmap::fromImage(image)));
}
