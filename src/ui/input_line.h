#pragma once

#include <string>
#include <string_view>

#include "ui/view.h"

namespace nvq::ui {

// A one-row text field of at most maxLength characters. The text scrolls sideways when it is
// wider than the field; arrows at the ends show that more is hidden. When the field receives
// the focus its whole text is selected, so that typing replaces it. Keys: characters, Left,
// Right, Home, End, Backspace, Delete, Insert (overwrite), Ctrl+Y (clear).
class InputLine : public View {
 public:
  InputLine(const Rect& bounds, int maxLength);

  const std::string& Text() const { return text_; }
  // Cut to the maximum length; the cursor goes to the end and the whole text is selected.
  void SetText(std::string_view text);
  int MaxLength() const { return maxLength_; }
  void SelectAll();
  // The cursor to the first character, the text scrolled back to its beginning (for a read-only
  // field whose text may be wider than the field).
  void ShowBeginning();

  void Draw(Canvas& canvas) override;
  void HandleEvent(Event& event) override;
  void SelectionChanged(bool selected) override;

 protected:
  // Whether a typed character may go into the text.
  virtual bool AcceptsCharacter(std::uint8_t ch) const;

 private:
  bool HasSelection() const { return selStart_ < selEnd_; }
  void DeleteSelection();
  void InsertCharacter(std::uint8_t ch);
  void MoveCursor(int position);
  void AdjustFirstPosition();
  bool HandleKey(Key key);

  std::string text_;
  int maxLength_;
  int curPos_ = 0;
  int firstPos_ = 0;
  int selStart_ = 0;
  int selEnd_ = 0;
  bool overwrite_ = false;
};

}  // namespace nvq::ui
