#pragma once

#include <string>
#include <string_view>

#include "online/game_line.h"
#include "platform/line_system.h"

namespace nvq {

// What a serial device and a socket have in common as a game line: one descriptor, a queue of
// bytes that wait for room in the system's buffer, reads that never block, and the state with
// its reason. A subclass opens the descriptor and may translate the bytes in both directions.
class StreamLine : public GameLine {
 public:
  ~StreamLine() override;
  StreamLine(const StreamLine&) = delete;
  StreamLine& operator=(const StreamLine&) = delete;

  LineState State() const override { return state_; }
  const std::string& Reason() const override { return reason_; }
  const std::string& Name() const override { return name_; }
  int Descriptor() const override { return fd_; }
  bool WantsWrite() const override { return state_ == LineState::kOpen && !output_.empty(); }
  void Pump(std::string& received, std::size_t maxBytes) override;
  void ReadWithin(ReadTurn* turn) override { turn_ = turn; }
  void Send(std::string_view bytes) override;
  std::size_t QueuedOutput() const override { return output_.size(); }
  bool WantsRead() const override { return output_.size() < kQueueLimit; }
  void Close() override;

  // The reason for a line that could not be opened: the system's text for error, starting
  // with a small letter ("connection refused").
  static std::string OpenFailureText(int error);
  static constexpr const char* kClosedByHost = "Connection closed by the host";

 protected:
  StreamLine(LineSystem& system, std::string name) : system_(system), name_(std::move(name)) {}

  // Bytes the line received, as the caller gets them; the default passes them on unchanged.
  virtual void Decode(std::string_view raw, std::string& received) { received.append(raw); }
  // Data bytes for the host, as they go on the line; the default sends them unchanged.
  virtual void Encode(std::string_view bytes, std::string& out) { out.append(bytes); }
  // Called before queued bytes are written: what Encode held back for the next byte goes now.
  virtual void EndEncoding(std::string& /*out*/) {}
  // Called before the descriptor is closed, while it is still open.
  virtual void BeforeClose() {}
  // A read that returned 0 bytes: the end of the stream for a socket, nothing for a tty.
  virtual bool ZeroReadIsEnd() const { return true; }

  LineSystem& System() { return system_; }
  void Opened(int fd);
  void Fail(std::string reason);
  void Lost(std::string reason);  // the line was open and is gone
  void QueueRaw(std::string_view bytes) { output_.append(bytes); }
  void SetState(LineState state) { state_ = state; }
  void SetDescriptor(int fd) { fd_ = fd; }
  int fd() const { return fd_; }

 private:
  void FlushOutput();
  void ReadInput(std::string& received, std::size_t maxBytes);
  void CloseDescriptor();

  LineSystem& system_;
  std::string name_;
  LineState state_ = LineState::kConnecting;
  std::string reason_;
  int fd_ = -1;
  std::string output_;  // encoded bytes not yet taken by the system
  std::string raw_;     // scratch for reads
  ReadTurn* turn_ = nullptr;
};

}  // namespace nvq
