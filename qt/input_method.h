// The game takes no text, so it has no use for an input method: Qt hands keys
// to one only while a text field has the focus. On X11, unless the
// environment names one (QT_IM_MODULE, the user's or their desktop's choice,
// which is kept), Qt is told to load none, where it would load its compose-key
// plugin. On Wayland Qt is left to choose: there it takes the compositor's
// text input where it has one, and for a name it cannot load it loads the
// compose-key plugin anyway.
#pragma once

namespace app {

// Call before the application object is made: Qt chooses its input method
// as it starts its platform.
void leave_out_input_method();
// Call once it is made: QT_IM_MODULE is as it was, for any program started
// from here.
void input_method_chosen();

} // namespace app
