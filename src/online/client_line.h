#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "online/stream_line.h"

struct telnet_t;
union telnet_event_t;

namespace nvq {

// The player's own telnet client, connected to the proxy: the server side of the telnet
// protocol over an accepted socket. The client is told at once that the game echoes and
// suppresses go-ahead, as a game host does, so it sends each key as it is typed; asked about
// anything else it is refused (window size and terminal type are the proxy's to answer towards
// the host). Only data bytes reach the caller.
class ClientLine : public StreamLine {
 public:
  ClientLine(LineSystem& system, int fd, std::string name);
  ~ClientLine() override;

 protected:
  void Decode(std::string_view raw, std::string& received) override;
  void Encode(std::string_view bytes, std::string& out) override;

 private:
  static void OnEvent(telnet_t* telnet, ::telnet_event_t* event, void* self);

  std::unique_ptr<telnet_t, void (*)(telnet_t*)> telnet_;
  std::string* data_ = nullptr;  // where the event handler puts bytes while a call runs
  std::string* sent_ = nullptr;
  std::string replies_;
  bool afterCr_ = false;
};

}  // namespace nvq
