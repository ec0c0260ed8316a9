// The window icon: pictures of the desktop entry's icon whose pixels are
// built into the program (data/icons/window_icon_pixels.h, written by
// data/icons/make-icons.py), so that setting it reads no image file and Qt
// loads none of its image-format plugins. On Wayland the compositor
// takes the icon from the desktop entry that the application names instead.
#pragma once

namespace app {

// Makes the icon every window of the application shows.
void set_window_icon();

} // namespace app
