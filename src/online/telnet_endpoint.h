#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

struct telnet_t;
union telnet_event_t;

namespace nvq {

// The three parts telnet plays here. Each agrees to its own options when the peer asks:
//   kGameClient  NVQ towards the game host: takes the host's ECHO and SGA, does SGA, window
//                size and terminal type itself, refuses everything else;
//   kProxyServer the proxy towards the player's client: does ECHO and SGA, takes the client's
//                SGA, refuses everything else (window size and terminal type are answered
//                towards the host);
//   kGameHost    the simulated host towards a player: does ECHO and SGA, takes the player's
//                SGA, window size and terminal type.
enum class TelnetRole { kGameClient, kProxyServer, kGameHost };

// One side of a telnet connection over libtelnet, without any I/O: the protocol state and the
// one place where libtelnet's events are handled. Data bytes and the protocol's own replies
// come out of Receive in the caller's buffers; a negotiation (WILL, WONT, DO, DONT, a
// subnegotiation, a terminal type) goes to the owner's handler, which may answer it. A peer
// that breaks the protocol, or starts a compressed stream that was never agreed, ends the
// endpoint: Error() says why and nothing received after that is passed on.
class TelnetEndpoint {
 public:
  // The error when the peer starts a compressed stream (COMPRESS2): libtelnet, when built with
  // zlib, begins inflating at once although the option was refused, so the line is given up.
  static constexpr const char* kCompressionError = "compression begun without agreement";
  // The error when libtelnet could not make its state (no memory): the line cannot be used.
  static constexpr const char* kNoStateError = "no memory for the telnet state";

  // Called with each negotiation event; what it sends goes to replies (the replies of the
  // Receive under way).
  using NegotiationHandler =
      std::function<void(const ::telnet_event_t& event, std::string& replies)>;

  explicit TelnetEndpoint(TelnetRole role, NegotiationHandler negotiation = {});
  ~TelnetEndpoint();
  TelnetEndpoint(const TelnetEndpoint&) = delete;
  TelnetEndpoint& operator=(const TelnetEndpoint&) = delete;

  // Empty while the endpoint is usable.
  const std::string& Error() const { return error_; }

  // Appends the data bytes of raw to data and what must go back to the peer to replies. The
  // NUL of a CR NUL (a bare carriage return) is dropped, also when the CR ended the last call.
  void Receive(std::string_view raw, std::string& data, std::string& replies);

  // Appends data bytes for the peer to out, each 0xFF doubled.
  static void SendData(std::string_view data, std::string& out);
  // The same, and a CR that no LF follows sent as CR NUL. Whether an LF follows a CR at the end
  // of data is only known from the next call, or from EndText, called before what was sent is
  // written out.
  void SendText(std::string_view data, std::string& out);
  void EndText(std::string& out);

  // Protocol bytes for the peer, appended to out. command is TELNET_WILL, TELNET_WONT,
  // TELNET_DO or TELNET_DONT.
  void Negotiate(unsigned char command, unsigned char option, std::string& out);
  void Subnegotiate(unsigned char option, std::string_view bytes, std::string& out);
  void SendTerminalType(const char* name, std::string& out);  // TTYPE IS name
  void AskTerminalType(std::string& out);                     // TTYPE SEND

 private:
  static void OnEvent(telnet_t* telnet, ::telnet_event_t* event, void* self);
  void Handle(::telnet_event_t& event);
  // Runs a libtelnet call whose protocol bytes go to out.
  template <typename Call>
  void Emit(std::string& out, Call call);

  std::unique_ptr<telnet_t, void (*)(telnet_t*)> telnet_;
  NegotiationHandler negotiation_;
  std::string* data_ = nullptr;  // where the event handler puts data bytes while Receive runs
  std::string* sent_ = nullptr;  // where protocol bytes go while a libtelnet call runs
  bool afterCr_ = false;         // the last data byte received was a CR
  bool crPending_ = false;       // the last data byte sent was a CR, its NUL not yet decided
  std::string error_;
};

}  // namespace nvq
