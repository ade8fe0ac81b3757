#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "online/game_line.h"

namespace nvq::test {

// What a scripted line holds; the test keeps it after the session has closed the line.
struct ScriptedLineState {
  LineState state = LineState::kOpen;
  std::string reason;
  std::string name = "telnet://127.0.0.1:2002";
  int descriptor = -1;
  bool wantsWrite = false;  // a connect under way or output without room
  std::string incoming;     // what the host has sent; the session has taken the first `taken`
  std::size_t taken = 0;
  std::string sent;  // everything the session typed
  int pumps = 0;
  int closes = 0;
  std::vector<LineSettings> opened;

  // The host sends bytes.
  void Host(std::string_view bytes) { incoming.append(bytes); }
  // What the session has not taken yet.
  std::string Unread() const { return incoming.substr(taken); }
  // The host hangs up after what it sent.
  void HangUp(std::string why = "Connection closed by the host") {
    state = LineState::kClosed;
    reason = std::move(why);
  }
};

// A line to a host that a test plays: it sees what the session sends and decides what arrives.
class ScriptedLine final : public GameLine {
 public:
  explicit ScriptedLine(std::shared_ptr<ScriptedLineState> s) : s_(std::move(s)) {}

  LineState State() const override { return s_->state; }
  const std::string& Reason() const override { return s_->reason; }
  const std::string& Name() const override { return s_->name; }
  int Descriptor() const override { return s_->descriptor; }
  bool WantsWrite() const override { return s_->wantsWrite; }
  void Pump(std::string& received, std::size_t maxBytes) override {
    ++s_->pumps;
    const std::size_t n = std::min(maxBytes, s_->incoming.size() - s_->taken);
    received.append(s_->incoming, s_->taken, n);
    s_->taken += n;
    if (s_->taken == s_->incoming.size()) {
      s_->incoming.clear();
      s_->taken = 0;
    }
  }
  void Send(std::string_view bytes) override {
    if (s_->state == LineState::kOpen) s_->sent.append(bytes);
  }
  void Close() override {
    ++s_->closes;
    if (s_->state == LineState::kOpen) s_->state = LineState::kClosed;
  }

 private:
  std::shared_ptr<ScriptedLineState> s_;
};

// Opens scripted lines, all on the same state.
class ScriptedOpener final : public LineOpener {
 public:
  std::unique_ptr<GameLine> Open(const LineSettings& settings) override {
    line->opened.push_back(settings);
    return std::make_unique<ScriptedLine>(line);
  }
  std::shared_ptr<ScriptedLineState> line = std::make_shared<ScriptedLineState>();
};

}  // namespace nvq::test
