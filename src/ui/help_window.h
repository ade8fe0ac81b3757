#pragma once

#include <string_view>

namespace nvq::ui {

class Application;

// Shows text (lines ending with '\n'; a line that begins with 0x03 is centred) in a modal
// "Help" window as large as it needs within the desktop, until Esc, Enter or its button.
void ShowHelp(Application& app, std::string_view text);

}  // namespace nvq::ui
