#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/process_runner.h"

namespace nvq::test {

// Remembers what it was asked to run and answers as told; whileRunning, when set, is called
// while the "program" runs.
class FakeRunner final : public ProcessRunner {
 public:
  ProcessResult answer;
  std::vector<std::string> words;
  std::string input;
  int runs = 0;
  std::function<void()> whileRunning;

  ProcessResult Run(const std::vector<std::string>& w, std::string_view in) override {
    ++runs;
    words = w;
    input = std::string(in);
    if (whileRunning) whileRunning();
    return answer;
  }

  // A run that ends by itself with exit code 0.
  void Succeed() {
    answer = ProcessResult{};
    answer.started = true;
    answer.exited = true;
    answer.exitCode = 0;
  }
};

}  // namespace nvq::test
