// Before Qt 6.5, Qt's GTK 3 platform theme (qt6-gtk-platformtheme, loaded on
// GNOME, Xfce, MATE, Cinnamon, Unity and LXDE) gives a program no colours:
// only GTK's interface font and icon theme, cursor blink and drag distance,
// none of which the game's window uses. Loading it starts GTK inside the
// game (about 40 ms and 13 MiB on Debian 12), so there the game asks Qt for
// no desktop settings. From Qt 6.5 on it gives the desktop's palette, which
// the tiles' bevels and a failure dialog are drawn with, and it is kept; a
// theme the user names in QT_QPA_PLATFORMTHEME is always kept.
#pragma once

namespace app {

// Call before the application object is made: Qt picks its theme as it starts.
void leave_out_colourless_desktop_theme();

} // namespace app
