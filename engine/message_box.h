#pragma once
// A message box for the player: always a log line "MessageBox <title>: <text>" (which is also the
// events Log record); on the desktop also an SDL dialog, but only over an existing window and
// never with the offscreen or dummy video driver, so tests never block.

#include <string>

namespace engine {

// Safe from any thread. On the desktop the dialog is modal and returns when dismissed.
void showMessageBox(const std::string& title, const std::string& text);

// Turns the desktop dialog off (true: log line only) or back on; env TB_NO_DIALOGS=1 also turns
// it off.
void setMessageBoxLogOnly(bool logOnly);

}  // namespace engine
