/*
 * Provides feedback boxes that show nothing: SilentFeedback ignores the text and total and hands
 * the caller an owned, non-null box whose updates do nothing.
 */
#include "base/operation_feedback.h"

namespace nvq {
namespace {
class SilentProgressBox final : public ProgressBox {
 public:
  void SetTotal(double) override {}
  void Update(double) override {}
};
class SilentStatusBox final : public StatusBox {};
}  // namespace

std::unique_ptr<ProgressBox> SilentFeedback::NewProgressBox(std::string_view, double) {
  return std::make_unique<SilentProgressBox>();
}

std::unique_ptr<StatusBox> SilentFeedback::NewStatusBox(std::string_view) {
  return std::make_unique<SilentStatusBox>();
}

}  // namespace nvq
