#pragma once

#include <memory>

#include "settings/options.h"
#include "ui/application.h"
#include "ui/dialog.h"
#include "ui/radio_buttons.h"

namespace nvq {

// The Modem Options dialog; its five clusters are the five fields of ModemOptions in order.
struct ModemDialog {
  std::unique_ptr<ui::Dialog> dialog;
  ui::RadioButtons* parity;
  ui::RadioButtons* port;
  ui::RadioButtons* speed;
  ui::RadioButtons* dataBits;
  ui::RadioButtons* stopBits;

  void SetData(const ModemOptions& modem);
  ModemOptions GetData() const;
};

ModemDialog BuildModemDialog();
// Runs the dialog on the settings; on OK they take its values. Nothing is saved.
bool RunModemDialog(ui::Application& app, ModemOptions& modem);

}  // namespace nvq
