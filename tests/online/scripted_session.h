#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "capture/line_text_filter.h"
#include "online/online_session.h"
#include "platform/output_file.h"
#include "support/memory_file_system.h"
#include "support/seeded_random.h"
#include "support/universe_fixture.h"

namespace nvq::test {

// Output files kept in a MemoryFileSystem, so that what a job writes can be read back through it.
// A file can be made to refuse creation or to take no more than a number of bytes.
class MemoryOutputFiles final : public OutputFiles {
 public:
  explicit MemoryOutputFiles(MemoryFileSystem& fs) : fs_(fs) {}
  bool failCreate = false;
  std::optional<std::size_t> failWriteAfter;

  std::unique_ptr<OutputFile> CreateNew(const std::string& path, bool& exists,
                                        std::string& error) override {
    exists = fs_.files.count(path) != 0;
    if (exists) return nullptr;
    return CreateReplacing(path, error);
  }
  std::unique_ptr<OutputFile> CreateReplacing(const std::string& path,
                                              std::string& error) override {
    if (failCreate) {
      error = "Permission denied";
      return nullptr;
    }
    fs_.files[path] = MemoryFileSystem::File{};
    return std::make_unique<File>(fs_.files[path], failWriteAfter);
  }
  std::unique_ptr<OutputFile> OpenForAppending(const std::string& path,
                                               std::string& error) override {
    if (failCreate) {
      error = "Permission denied";
      return nullptr;
    }
    return std::make_unique<File>(fs_.files[path], failWriteAfter);
  }

 private:
  class File final : public OutputFile {
   public:
    File(MemoryFileSystem::File& file, std::optional<std::size_t> limit)
        : file_(file), limit_(limit) {}
    bool Write(std::string_view bytes, std::string& error) override {
      if (limit_ && file_.bytes.size() + bytes.size() > *limit_) {
        error = "No space left on device";
        return false;
      }
      file_.bytes += bytes;
      return true;
    }
    bool Flush(std::string&) override { return true; }

   private:
    MemoryFileSystem::File& file_;
    std::optional<std::size_t> limit_;
  };

  MemoryFileSystem& fs_;
};

// A session without a line: what the host sends is queued with Receive, and each Pass reads
// until one line is complete (as the real pass does), then runs the job's step procedure while
// the session runs. Everything the job does is recorded.
class ScriptedSession final : public OnlineJobContext {
 public:
  // Mode 0: no job, for calling the dialogue primitives directly.
  explicit ScriptedSession(int mode, int sectors = 1000) : u(sectors, 1000) {
    OnlineMode = static_cast<std::uint16_t>(mode);
    job = MakeOnlineJob(mode);
  }

  Universe u;
  MemoryFileSystem fs;
  MemoryOutputFiles output{fs};
  OnlineProgramState program;
  std::unique_ptr<OnlineJob> job;

  std::string sent;                   // every byte sent, in order
  std::vector<std::string> statuses;  // every status shown, in order
  std::vector<std::uint16_t> deadEnds;
  bool running = true;
  int pauses = 0;
  std::deque<std::uint32_t> randoms;  // drawn first; then a seeded generator
  // Called with the bytes of every SendText and SendNumber, after they were recorded.
  std::function<void(std::string_view)> onSend;

  void Receive(std::string_view bytes) { pending_ += bytes; }
  // Takes bytes into the history at once, without the one-line-per-pass rule.
  void Feed(std::string_view bytes) {
    Receive(bytes);
    while (!pending_.empty()) Read();
  }
  bool Pending() const { return !pending_.empty(); }

  void Pass() {
    if (!running) return;
    while (!pending_.empty()) {
      if (Read() == '\n') break;
    }
    if (job && Step < kStepFinished) job->StepProcedure(*this, program);
  }
  // Passes until the job finishes or pauses, or the limit; the number of passes made.
  int Run(int limit = 100000) {
    int passes = 0;
    while (running && Step < kStepFinished && passes < limit) {
      Pass();
      ++passes;
    }
    return passes;
  }
  void Start() {
    running = true;
    ShowStatus(savedStatus_);
  }
  // Sent bytes since the last call.
  std::string TakeSent() {
    std::string out = sent.substr(taken_);
    taken_ = sent.size();
    return out;
  }

  // How long nothing has been received, as CurrentArrival tells it.
  std::chrono::milliseconds quiet{0};

  std::chrono::steady_clock::time_point now{};  // the session's clock, moved by the test

  std::int64_t LinesCompleted() const override {
    return static_cast<std::int64_t>(lines_.size()) - 1;
  }
  std::chrono::steady_clock::time_point Now() const override { return now; }
  std::string_view CurrentLine() const override { return lines_.back(); }
  Arrival CurrentArrival() const override {
    return {static_cast<std::int64_t>(lines_.size() - 1), filter_.SawEscape(), quiet};
  }
  std::string_view PreviousLine(int j) const override {
    if (j < 0 || static_cast<std::size_t>(j) >= lines_.size()) return {};
    return lines_[lines_.size() - 1 - static_cast<std::size_t>(j)];
  }
  void ShowStatus(std::string_view text) override {
    status_ = std::string(text);
    statuses.push_back(status_);
  }
  const std::string& StatusText() const override { return status_; }
  void SendText(std::string_view bytes) override { Send(bytes); }
  void SendNumber(unsigned number) override { Send(std::to_string(number) + "\r"); }
  void FailurePause() override {
    savedStatus_ = status_;
    ShowStatus("P A U S E D");
    running = false;
    ++pauses;
  }
  SectorStore& Store() override { return u.store(); }
  FileSystem& Files() override { return fs; }
  OutputFiles& Output() override { return output; }
  const std::string& ProgramDir() const override { return programDir_; }
  const std::string& CimSequence() const override { return cimSequence_; }
  std::uint32_t RandomNumber(std::uint32_t upper) override {
    if (!randoms.empty()) {
      const std::uint32_t r = randoms.front();
      randoms.pop_front();
      return r;
    }
    return 1 + static_cast<std::uint32_t>(random_.Below(static_cast<int>(upper)));
  }
  void ReportDeadEnd(std::uint16_t sector) override {
    deadEnds.push_back(sector);
    ShowStatus("Dead end " + std::to_string(sector) + " confirmed");
  }

  std::string cimSequence_ = "\xb0\xb1\xb2\xb3\xb4\xb5xyz";

 private:
  char Read() {
    const char c = pending_.front();
    pending_.erase(0, 1);
    if (c == '\n') {
      lines_.emplace_back();
      filter_.Reset();
    } else {
      filter_.Append(c, lines_.back());
    }
    return c;
  }
  void Send(std::string_view bytes) {
    sent += bytes;
    if (onSend) onSend(bytes);
  }

  std::string pending_;
  std::vector<std::string> lines_{std::string()};
  LineTextFilter filter_{100};
  std::string status_;
  std::string savedStatus_;
  std::string programDir_ = "/nvq/";
  std::size_t taken_ = 0;
  SeededRandom random_{11};
};

// The game as far as the jobs use it: the command prompt, "c" for the computer, "f" with its two
// questions and the course display. Answers are queued on the session at once, so a job sees
// them on its next passes; typed-ahead keys are taken in order.
class ScriptedGame {
 public:
  static constexpr std::string_view kCommandPrompt = "Command [TL=00:00:00]:[1] (?=Help)? : ";
  static constexpr std::string_view kComputerPrompt =
      "Computer command [TL=00:00:00]:[1] (?=Help)? ";

  // atComputer: the game waits at its computer prompt, as after an earlier session.
  explicit ScriptedGame(ScriptedSession& session, bool atComputer = false)
      : session_(session), mode_(atComputer ? Mode::kComputer : Mode::kCommand) {
    session.onSend = [this](std::string_view bytes) {
      for (char c : bytes) Take(c);
    };
  }

  // The path text for a course ("5 > 7 > 9"); empty for no route. Default: the direct step.
  std::function<std::string(int from, int to)> route = [](int from, int to) {
    return std::to_string(from) + " > " + std::to_string(to);
  };
  std::vector<std::pair<int, int>> courses;  // every course asked for
  // A course the game takes and answers with nothing but its prompt, as if it never came.
  std::function<bool(int from, int to)> drop = [](int, int) { return false; };

 private:
  enum class Mode { kCommand, kComputer, kFrom, kTo };

  void Take(char c) {
    switch (mode_) {
      case Mode::kCommand:
        if (c == 'c') Say(std::string(1, c) + "\r\n" + std::string(kComputerPrompt));
        if (c == 'c') mode_ = Mode::kComputer;
        break;
      case Mode::kComputer:
        if (c == 'f') {
          Say("f\r\nWhat is the starting sector ? ");
          mode_ = Mode::kFrom;
          number_.clear();
        }
        break;
      case Mode::kFrom:
      case Mode::kTo:
        if (c != '\r') {
          number_ += c;
          Say(std::string(1, c));
        } else if (mode_ == Mode::kFrom) {
          from_ = std::stoi(number_);
          number_.clear();
          Say("\r\nWhat is the destination sector? ");
          mode_ = Mode::kTo;
        } else {
          Answer(from_, std::stoi(number_));
          mode_ = Mode::kComputer;
        }
        break;
    }
  }
  void Answer(int from, int to) {
    courses.emplace_back(from, to);
    if (drop(from, to)) {
      Say("\r\n" + std::string(kComputerPrompt));
      return;
    }
    const std::string path = route(from, to);
    if (path.empty()) {
      Say("\r\n\r\nNo route from sector " + std::to_string(from) + " to sector " +
          std::to_string(to) + "\r\n\r\n" + std::string(kComputerPrompt));
      return;
    }
    Say("\r\n\r\nThe shortest path (1 hops, 0 turns) from sector " + std::to_string(from) +
        " to sector " + std::to_string(to) + " is:\r\n" + path + "\r\n\r\n" +
        std::string(kComputerPrompt));
  }
  void Say(const std::string& text) { session_.Receive(text); }

  ScriptedSession& session_;
  Mode mode_;
  std::string number_;
  int from_ = 0;
};

}  // namespace nvq::test
