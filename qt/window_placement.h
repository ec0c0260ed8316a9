#pragma once
// Where a form's window goes on its screen, and where the form goes in a
// window that its compositor has made bigger than the form.
#include <QPoint>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QSizeF>

namespace forms::qt {

// The top-left corner of a frame `outer` in size on the screen's available
// `area`: centred along each side where it fits, and where it does not, its
// top or left edge on the area's, so that the title bar and the form's top
// left corner stay in reach.
QPointF frame_corner(const QRectF& area, const QSizeF& outer);

// Where the form's own top left goes in a client area `client` in size: the
// form centred, never cut off at the top or left.
QPoint form_origin(const QSize& client, const QSize& form);

// Whether the compositor, not the window, has the last word on the window's
// size (Wayland: a maximised or fullscreen state comes with the size to take,
// and a window that takes another breaks the protocol).
bool compositor_sizes_windows();

} // namespace forms::qt
