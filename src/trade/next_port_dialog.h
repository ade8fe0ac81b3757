#pragma once

#include "trade/next_port.h"
#include "ui/cluster.h"
#include "ui/dialog.h"
#include "ui/num_input_line.h"
#include "universe/sector_store.h"

namespace nvq {

// "Find next port": the port classes to look for, ticked or chosen by one of the six commodity
// buttons, and the start sector (1..NextPortStartMaximum, history list 2). The choice goes into
// the selection: OK takes the ticked classes, a commodity button its own classes and closes the
// dialog at once as if OK had been pressed. The focus starts on the class check boxes.
class TNextPortDialog : public ui::Dialog {
 public:
  // selection must outlive the dialog; it is not reset here.
  TNextPortDialog(const SectorStore& store, NextPortSelection& selection);

  ui::CheckBoxes& ClassBoxes() const { return *classBoxes_; }
  ui::NumInputLine& StartField() const { return *startField_; }

  void HandleEvent(ui::Event& event) override;

 private:
  void InsertCommodityButtons();
  void InsertStartField(const SectorStore& store);
  void InsertHeadingsAndFrame();

  NextPortSelection& selection_;
  ui::CheckBoxes* classBoxes_ = nullptr;
  ui::NumInputLine* startField_ = nullptr;
};

}  // namespace nvq
