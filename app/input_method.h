// The game takes no text, so it has no use for an input method: Qt hands keys
// to one only while a text field has the focus. Unless the environment names
// one (QT_IM_MODULE, the user's or their desktop's choice, which is kept),
// Qt is told to load none, where on X11 it would load its compose-key plugin.
#pragma once

namespace app {

// Call before the QApplication is made: Qt chooses its input method then.
void leave_out_input_method();

} // namespace app
