#pragma once

#include <memory>
#include <string_view>

#include "ui/commands.h"
#include "ui/dialog.h"

namespace nvq::ui {

class Application;

enum MessageFlags : unsigned {
  kMessageError = 0,
  kMessageWarning = 1,
  kMessageInformation = 2,
  kMessageConfirmation = 3,
  kButtonYes = 0x100,
  kButtonNo = 0x200,
  kButtonOK = 0x400,
  kButtonCancel = 0x800,
};

// A modal box in the middle of the desktop with the text (wrapped, 0x03 centres a line) and the
// buttons of flags; the title says the kind. Returns the command of the button pressed, or
// cmCancel for Esc.
Command MessageBox(Application& app, std::string_view text, unsigned flags);

// A box of two centred lines and an OK button, for the caller to run modally and destroy.
std::unique_ptr<Dialog> NewMessageDialog2(std::string_view line1, std::string_view line2);
// Shows three centred lines with an OK button until the user closes it.
void ShowMessage3(Application& app, std::string_view line1, std::string_view line2,
                  std::string_view line3);

}  // namespace nvq::ui
