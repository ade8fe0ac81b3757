#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace nvq {

class ReadTurn;

enum class LineState {
  kConnecting,  // a connection is being made; nothing can be read yet
  kOpen,
  kClosed,  // the host closed the connection or the device went away
  kFailed,  // it could not be opened; Reason() says why
};

// One connection to the game host: a serial device, a telnet host or a plain TCP host. Every
// operation returns at once; nothing here blocks the event loop.
class GameLine {
 public:
  virtual ~GameLine() = default;

  virtual LineState State() const = 0;
  // Why the line is kFailed or kClosed, in the system's words ("connection refused",
  // "Connection closed by the host"); empty otherwise.
  virtual const std::string& Reason() const = 0;
  // What the line was opened on: the device path or the telnet:// or tcp:// address.
  virtual const std::string& Name() const = 0;

  // The descriptor to wait on for input (and, while WantsWrite(), for output); -1 when none.
  virtual int Descriptor() const = 0;
  // True while a connect is under way or sent bytes wait for room in the system's buffer.
  virtual bool WantsWrite() const = 0;
  // False while Pump would read nothing because what it must send first has no room: a caller
  // then waits for the line to become writable only.
  virtual bool WantsRead() const { return true; }

  // Completes a connect, sends what is queued and appends at most maxBytes received data bytes
  // to received (protocol bytes such as telnet negotiation never appear there). Reads nothing
  // from the system when maxBytes is 0, so unread input stays with the system.
  virtual void Pump(std::string& received, std::size_t maxBytes) = 0;
  // Every Pump from now on also keeps to turn (which outlives the line): while a turn is under
  // way and spent, nothing more is read from the system. Outside a turn, or for a line that
  // reads no system, maxBytes alone bounds a Pump.
  virtual void ReadWithin(ReadTurn* /*turn*/) {}
  // Queues data bytes for the host; a telnet line escapes 0xFF and sends a lone CR as CR NUL.
  virtual void Send(std::string_view bytes) = 0;
  // How many bytes wait to go out: a caller that relays into the line sends no more while it is
  // kQueueLimit or above, so a peer that does not read slows the sender down.
  virtual std::size_t QueuedOutput() const { return 0; }
  static constexpr std::size_t kQueueLimit = 64 * 1024;
  // Drops DTR and RTS or closes the connection. Closing twice is harmless.
  virtual void Close() = 0;
};

// The Modem options of the options file as the driver's table indices: port 0..3 for
// "COM 1".."COM 4", baud index 0..11 (300 bit/s is 2 .. 19200 is 8), parity 0..4 (Space, Odd,
// Mark, Even, None), word length 0..3 (5..8 data bits), stop bits 0..1.
struct LineSettings {
  int port = 0;
  int baud = 2;
  int parity = 4;
  int dataBits = 3;
  int stopBits = 0;
  bool operator==(const LineSettings&) const = default;
};

// Opens the line that a COM port stands for. Never returns null: a line that cannot be opened
// comes back kFailed with its reason.
class LineOpener {
 public:
  virtual ~LineOpener() = default;
  virtual std::unique_ptr<GameLine> Open(const LineSettings& settings) = 0;
};

}  // namespace nvq
