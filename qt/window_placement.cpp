/*
 * Halves the spare room on each axis separately, so an oversized side falls back to its near edge
 * while the other stays centred.
 */
#include "qt/window_placement.h"

#include <QGuiApplication>

#include <algorithm>

namespace forms::qt {

namespace {

qreal along(qreal start, qreal room, qreal length)
{
    return length <= room ? start + (room - length) / 2 : start;
}

} // namespace

QPointF frame_corner(const QRectF& area, const QSizeF& outer)
{
    return {along(area.left(), area.width(), outer.width()), along(area.top(), area.height(), outer.height())};
}

QPoint form_origin(const QSize& client, const QSize& form)
{
    // Whole-pixel halving: a client 101 wide around a form 50 wide gives 25.
    return {std::max(0, (client.width() - form.width()) / 2), std::max(0, (client.height() - form.height()) / 2)};
}

bool compositor_sizes_windows() { return QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

} // namespace forms::qt
