#pragma once
// The frame a window manager is going to draw round a top-level window, asked
// for before the window is mapped so that it can be placed, frame included,
// where it is to stay.
#include <QMargins>
#include <QSize>
#include <chrono>
#include <cstdint>
#include <optional>

class QWindow;

namespace forms::qt {

// The frame's extents (left, top, right, bottom, in the platform's own
// pixels) that the window manager will give `window`, which exists but is not
// mapped yet. Asked through the EWMH request _NET_REQUEST_FRAME_EXTENTS and
// read from the answer, _NET_FRAME_EXTENTS on the window, waiting at most
// `wait`. Nothing where there is no telling: not on X11 (or built without the
// xcb headers), no EWMH window manager running (then without any wait), no
// answer in time, or an answer that cannot be true (plausible_extents).
std::optional<QMargins> frame_extents_before_mapping(const QWindow& window, std::chrono::milliseconds wait);

// The extents of the frame that the window manager has put a mapped window
// in (left, top, right, bottom, in the platform's own pixels): as it tells
// them (_NET_FRAME_EXTENTS), or else as the window it has put this one in
// stands round it. Nothing where there is no frame, or none to believe.
std::optional<QMargins> frame_extents_once_framed(const QWindow& window);

// Whether a native event of the platform's (an xcb event) may tell of the
// frame of `window`: it was put in another window, or one of its properties
// changed.
bool tells_of_frame(const void* event, const QWindow& window);

// Whether a window manager's word on a frame can be true: no side of the
// frame is bigger than both the screen and the window it frames (openbox on
// a 1 x 1 screen tells of a title bar 1753096 pixels high). In pixels.
bool plausible_extents(std::uint32_t left, std::uint32_t top, std::uint32_t right, std::uint32_t bottom,
                       const QSize& screen, const QSize& window);

} // namespace forms::qt
