#pragma once

#include <string>

#include "platform/memory_info.h"
#include "ui/application.h"
#include "ui/dialog.h"
#include "ui/static_text.h"

namespace nvq {

// Shows how much memory is free. Its data is one text: the number of free bytes, right-aligned
// in 10 characters.
class THeapDialog : public ui::Dialog {
 public:
  THeapDialog();

  const std::string& Data() const { return data_; }
  void SetData(std::string text);

 private:
  std::string data_;
  ui::StaticText* figure_;
};

// The free bytes as the box shows them.
std::string FreeMemoryText(MemoryInfo& memory);
// Builds the box, and when the toolkit finds it valid gives it the figure and runs it.
void RunHeapBox(ui::Application& app, MemoryInfo& memory);

}  // namespace nvq
