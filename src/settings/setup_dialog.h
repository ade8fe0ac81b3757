#pragma once

#include <memory>

#include "settings/options.h"
#include "ui/application.h"
#include "ui/check_boxes.h"
#include "ui/dialog.h"
#include "ui/input_line.h"
#include "ui/num_input_line.h"

namespace nvq {

// The Setup dialog and its controls, holding the values of the options it was built from.
struct SetupDialog {
  std::unique_ptr<ui::Dialog> dialog;
  ui::CheckBoxes* flags;
  ui::InputLine* autoLoadFile;
  ui::NumInputLine* minTunnelDepth;
  ui::NumInputLine* leastAmount;
  ui::InputLine* logDirectory;
};

SetupDialog BuildSetupDialog(const Options& options);
// Copies the controls' values into the options, in the dialog's read-back order.
void ReadSetupDialog(const SetupDialog& setup, Options& options);
// Runs the dialog; on OK the options in memory take its values. Nothing is saved.
bool RunSetupDialog(ui::Application& app, Options& options);

}  // namespace nvq
