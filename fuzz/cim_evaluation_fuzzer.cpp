// CIM evaluation. Its counts and the universe it leaves must not depend on how the file arrives
// in reads, which also decides whether the usual lines take the fast path.
#include <string>

#include "capture/capture_test_support.h"
#include "fuzz_support.h"

namespace {

struct Outcome {
  nvq::CimEvaluationResult result;
  std::string universe;
};

Outcome Evaluate(const std::string& text, std::size_t pieceSize) {
  nvq::test::Capture capture;
  capture.fs.chunk = pieceSize;
  Outcome outcome;
  outcome.result = capture.Cim(text);
  outcome.universe = capture.Database();
  return outcome;
}

bool Same(const Outcome& a, const Outcome& b) {
  return a.result.opened == b.result.opened && a.result.reportFound == b.result.reportFound &&
         a.result.invalidSectorLines == b.result.invalidSectorLines &&
         a.result.invalidPortLines == b.result.invalidPortLines &&
         a.result.readError == b.result.readError && a.universe == b.universe;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using nvq::fuzz::Require;
  const std::string text(nvq::fuzz::Text(data, size));
  const Outcome whole = Evaluate(text, std::size_t{1} << 16);
  Require(whole.result.opened && !whole.result.readError, "a report in memory is read whole");
  Require(Same(whole, Evaluate(text, nvq::fuzz::ReadPieceSize(text))),
          "the counts and the universe do not depend on how the report is split into reads");
  return 0;
}
