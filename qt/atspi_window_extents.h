#pragma once
// Where an AT-SPI bridge misreports window-relative extents, the form's
// objects are placed in their window by this program instead.

namespace forms::qt {

// From the moment accessibility is on (and again whenever it comes on), the
// requests for an object's extents or position in its window's coordinates
// are answered here, from the object's own place (its rect(), on the screen)
// less its window's; every other request goes on to Qt's bridge as before.
// Does nothing where there is no AT-SPI bridge.
void place_in_window_coordinates_ourselves();

} // namespace forms::qt
