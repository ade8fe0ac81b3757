// Session-log evaluation, with and without colour stripping. The universe it leaves must not
// depend on how the file arrives in reads, and colour stripping must leave a capture without
// escape sequences and backspaces as it is.
#include <string>

#include "capture/capture_test_support.h"
#include "fuzz_support.h"

namespace {

struct Outcome {
  nvq::LogEvaluationResult result;
  std::string universe;
};

Outcome Evaluate(const std::string& text, bool stripAnsi, std::size_t pieceSize) {
  nvq::test::Capture capture;
  capture.fs.chunk = pieceSize;
  Outcome outcome;
  outcome.result = capture.Log(text, nvq::CaptureOptions{stripAnsi});
  outcome.universe = capture.Database();
  return outcome;
}

bool Same(const Outcome& a, const Outcome& b) {
  return a.result.opened == b.result.opened && a.result.readError == b.result.readError &&
         a.universe == b.universe;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using nvq::fuzz::Require;
  const std::string text(nvq::fuzz::Text(data, size));
  const std::size_t pieces = nvq::fuzz::ReadPieceSize(text);
  const std::size_t whole = std::size_t{1} << 16;

  const Outcome plain = Evaluate(text, false, whole);
  Require(plain.result.opened && !plain.result.readError, "a capture in memory is read whole");
  Require(Same(plain, Evaluate(text, false, pieces)),
          "the evaluated universe does not depend on how the capture is split into reads");

  const Outcome stripped = Evaluate(text, true, whole);
  Require(Same(stripped, Evaluate(text, true, pieces)),
          "with colour stripping, the evaluated universe does not depend on the reads");
  if (text.find_first_of("\x1b\b") == std::string::npos) {
    Require(Same(plain, stripped), "colour stripping leaves a capture of plain text unchanged");
  }
  return 0;
}
