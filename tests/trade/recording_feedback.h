/*
 * Lets a test see which feedback boxes an operation opened, moved and closed, and in what order.
 * Opening a box writes the first entry and hands out an object that adds its later steps to the
 * same log; the closing entry is written when the owner destroys that object.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/operation_feedback.h"

namespace nvq::test {

// Keeps a log of every box opened, advanced and closed, one entry a step.
class RecordingFeedback final : public OperationFeedback {
 public:
  // The boxes hold a reference to this vector, so the feedback object has to outlive them.
  std::vector<std::string> log;

  std::unique_ptr<ProgressBox> NewProgressBox(std::string_view text, double total) override {
    log.push_back("progress " + std::string(text) + " /" + Number(total));
    return std::make_unique<Progress>(log);
  }
  std::unique_ptr<StatusBox> NewStatusBox(std::string_view text) override {
    log.push_back("status " + std::string(text));
    return std::make_unique<Status>(log);
  }

 private:
  // The fraction is cut off, not rounded: 2.9 is logged as 2.
  static std::string Number(double value) { return std::to_string(static_cast<long>(value)); }

  class Progress final : public ProgressBox {
   public:
    explicit Progress(std::vector<std::string>& log) : log_(log) {}
    ~Progress() override { log_.push_back("end progress"); }
    void SetTotal(double total) override { log_.push_back("total " + Number(total)); }
    void Update(double position) override { log_.push_back("step " + Number(position)); }

   private:
    std::vector<std::string>& log_;
  };
  class Status final : public StatusBox {
   public:
    explicit Status(std::vector<std::string>& log) : log_(log) {}
    ~Status() override { log_.push_back("end status"); }

   private:
    std::vector<std::string>& log_;
  };
};

}  // namespace nvq::test
