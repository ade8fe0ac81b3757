/*
 * Stands in for the feedback an operation normally gets and keeps a record that a test can read
 * afterwards. The progress boxes it hands out write back into its list, so it must outlive them.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/operation_feedback.h"

namespace nvq::test {

// Remembers what an operation showed: the progress boxes with their texts, totals and positions.
class RecordingFeedback final : public OperationFeedback {
 public:
  struct Box {
    std::string text;
    std::vector<double> totals;  // the first given at creation
    std::vector<double> positions;
    bool removed = false;
  };
  std::vector<Box> boxes;

  std::unique_ptr<ProgressBox> NewProgressBox(std::string_view text, double total) override {
    boxes.push_back(Box{std::string(text), {total}, {}, false});
    return std::make_unique<Progress>(*this, boxes.size() - 1);
  }
  // Status boxes are plain base objects, and their texts are not recorded.
  std::unique_ptr<StatusBox> NewStatusBox(std::string_view) override {
    return std::make_unique<StatusBox>();
  }

 private:
  class Progress final : public ProgressBox {
   public:
    Progress(RecordingFeedback& owner, std::size_t index) : owner_(owner), index_(index) {}
    // Destroying the box is what counts as removing it.
    ~Progress() override { owner_.boxes[index_].removed = true; }
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;
    void SetTotal(double total) override { owner_.boxes[index_].totals.push_back(total); }
    void Update(double position) override { owner_.boxes[index_].positions.push_back(position); }

   private:
    RecordingFeedback& owner_;
    // An index stays valid when a later box makes the vector grow and move its elements; a pointer
    // to the element would not.
    std::size_t index_;
  };
};

}  // namespace nvq::test
