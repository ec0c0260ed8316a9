// The game takes no text, so it needs no input method. On X11, unless
// QT_IM_MODULE names one (the user's choice, which is kept), Qt is told to
// load none, where it would load its compose-key plugin. Wayland is left to
// Qt: it takes the compositor's text input, and loads the compose-key plugin
// for any name it cannot load.
#pragma once

namespace app {

// Call before the application object is made: Qt chooses its input method
// as it starts its platform.
void leave_out_input_method();
// Call once it is made: QT_IM_MODULE is as it was, for any program started
// from here.
void input_method_chosen();

} // namespace app
