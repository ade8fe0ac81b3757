/*
 * Shows five radio-button groups and converts between them and a ModemOptions record by index
 * alone. RunModemDialog builds the dialog, fills it with SetData, runs it and copies the choices
 * back through GetData only on OK.
 */
#include "settings/modem_dialog.h"

#include "ui/button.h"
#include "ui/label.h"

namespace nvq {
namespace {
ui::RadioButtons* AddCluster(ui::Dialog& d, ui::Rect bounds, std::vector<std::string> items,
                             ui::Rect labelBounds, std::string label) {
  // The cluster goes in before its label because the label is tied to the pointer that Insert
  // returns.
  auto* cluster = d.Insert(std::make_unique<ui::RadioButtons>(bounds, std::move(items)));
  d.Insert(std::make_unique<ui::Label>(labelBounds, std::move(label), cluster));
  return cluster;
}
}  // namespace

// Needs the pointers that BuildModemDialog fills in. Indices are handed on as they are;
// LoadOptionsFile brings those it reads into range.
void ModemDialog::SetData(const ModemOptions& modem) {
  parity->SetValue(modem.Parity);
  port->SetValue(modem.Port);
  speed->SetValue(modem.Speed);
  dataBits->SetValue(modem.DataBits);
  stopBits->SetValue(modem.StopBits);
}

ModemOptions ModemDialog::GetData() const {
  ModemOptions modem;
  modem.Parity = parity->Value();
  modem.Port = port->Value();
  modem.Speed = speed->Value();
  modem.DataBits = dataBits->Value();
  modem.StopBits = stopBits->Value();
  return modem;
}

ModemDialog BuildModemDialog() {
  using ui::Rect;
  ModemDialog m;
  m.dialog = std::make_unique<ui::Dialog>(Rect{10, 2, 57, 18}, "Modem Options");
  ui::Dialog& d = *m.dialog;
  // The item order must match the indices documented in ModemOptions: the fourth item, Even, is
  // stored as 3. The number of items is repeated as a limit in LoadOptionsFile, so the two must
  // change together.
  m.parity = AddCluster(d, {4, 3, 15, 8}, {"Space", "Odd", "Mark", "Even", "None"}, {3, 2, 10, 3},
                        "Parity");
  m.port = AddCluster(d, {18, 3, 29, 7}, {"COM 1", "COM 2", "COM 3", "COM 4"}, {17, 2, 26, 3},
                      "COM Port");
  m.speed = AddCluster(d, {32, 3, 43, 10}, {"300", "600", "1200", "2400", "4800", "9600", "19200"},
                       {31, 2, 41, 3}, "Baud Rate");
  // What is stored is the position and not the number shown: 8 data bits gives 1.
  m.dataBits = AddCluster(d, {4, 10, 15, 12}, {"7", "8"}, {3, 9, 13, 10}, "Data Bits");
  m.stopBits = AddCluster(d, {18, 10, 29, 12}, {"1", "2"}, {17, 9, 27, 10}, "Stop Bits");
  d.Insert(
      std::make_unique<ui::Button>(Rect{32, 11, 44, 13}, "~O~k", ui::cmOK, ui::Button::kDefault));
  d.Insert(std::make_unique<ui::Button>(Rect{32, 13, 44, 15}, "~A~bbruch", ui::cmCancel));
  d.SelectNext(false);
  return m;
}

bool RunModemDialog(ui::Application& app, ModemOptions& modem) {
  ModemDialog dialog = BuildModemDialog();
  dialog.SetData(modem);
  if (app.ExecView(*dialog.dialog) != ui::cmOK) return false;
  modem = dialog.GetData();
  return true;
}

}  // namespace nvq
