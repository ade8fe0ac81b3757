#include "online/telnet_endpoint.h"

#include <libtelnet.h>

#include <array>

#include "online/telnet_bytes.h"

namespace nvq {
namespace {

// {option, our side, the peer's side}: what each role agrees to when asked.
constexpr std::array<telnet_telopt_t, 5> kGameClientOptions = {{
    {TELNET_TELOPT_ECHO, TELNET_WONT, TELNET_DO},
    {TELNET_TELOPT_SGA, TELNET_WILL, TELNET_DO},
    {TELNET_TELOPT_NAWS, TELNET_WILL, TELNET_DONT},
    {TELNET_TELOPT_TTYPE, TELNET_WILL, TELNET_DONT},
    {-1, 0, 0},
}};
constexpr std::array<telnet_telopt_t, 3> kProxyServerOptions = {{
    {TELNET_TELOPT_ECHO, TELNET_WILL, TELNET_DONT},
    {TELNET_TELOPT_SGA, TELNET_WILL, TELNET_DO},
    {-1, 0, 0},
}};
constexpr std::array<telnet_telopt_t, 5> kGameHostOptions = {{
    {TELNET_TELOPT_ECHO, TELNET_WILL, TELNET_DONT},
    {TELNET_TELOPT_SGA, TELNET_WILL, TELNET_DO},
    {TELNET_TELOPT_NAWS, TELNET_WONT, TELNET_DO},
    {TELNET_TELOPT_TTYPE, TELNET_WONT, TELNET_DO},
    {-1, 0, 0},
}};

const telnet_telopt_t* OptionsOf(TelnetRole role) {
  switch (role) {
    case TelnetRole::kGameClient:
      return kGameClientOptions.data();
    case TelnetRole::kProxyServer:
      return kProxyServerOptions.data();
    case TelnetRole::kGameHost:
      return kGameHostOptions.data();
  }
  return kProxyServerOptions.data();
}

}  // namespace

TelnetEndpoint::TelnetEndpoint(TelnetRole role, NegotiationHandler negotiation)
    : telnet_(telnet_init(OptionsOf(role), &TelnetEndpoint::OnEvent, 0, this), &telnet_free),
      negotiation_(std::move(negotiation)) {
  if (telnet_ == nullptr) error_ = kNoStateError;
}

TelnetEndpoint::~TelnetEndpoint() = default;

void TelnetEndpoint::OnEvent(telnet_t* /*telnet*/, telnet_event_t* event, void* self) {
  static_cast<TelnetEndpoint*>(self)->Handle(*event);
}

void TelnetEndpoint::Handle(telnet_event_t& event) {
  // After a protocol error nothing more is taken from the stream: what libtelnet still hands
  // out may be inflated from a compressed stream that was never agreed.
  if (!error_.empty()) return;
  switch (event.type) {
    case TELNET_EV_DATA:
      if (data_ != nullptr)
        AppendDroppingNulAfterCr({event.data.buffer, event.data.size}, afterCr_, *data_);
      break;
    case TELNET_EV_SEND:
      if (sent_ != nullptr) sent_->append(event.data.buffer, event.data.size);
      break;
    case TELNET_EV_COMPRESS:
      error_ = kCompressionError;
      break;
    case TELNET_EV_ERROR:
      error_ = event.error.msg;
      break;
    case TELNET_EV_WARNING:
      // A malformed sequence that libtelnet skips (an IAC before a byte that is no command);
      // the stream goes on.
      break;
    default:
      // Negotiation: options, subnegotiations, terminal types and bare commands. Protocol
      // bytes sent from the handler only exist while a Receive runs.
      if (negotiation_ && sent_ != nullptr) negotiation_(event, *sent_);
      break;
  }
}

template <typename Call>
void TelnetEndpoint::Emit(std::string& out, Call call) {
  if (telnet_ == nullptr) return;
  std::string* const outer = sent_;
  sent_ = &out;
  call(telnet_.get());
  sent_ = outer;
}

void TelnetEndpoint::Receive(std::string_view raw, std::string& data, std::string& replies) {
  if (telnet_ == nullptr || !error_.empty()) return;
  data_ = &data;
  Emit(replies, [raw](telnet_t* telnet) { telnet_recv(telnet, raw.data(), raw.size()); });
  data_ = nullptr;
}

void TelnetEndpoint::SendData(std::string_view data, std::string& out) {
  // No compression is ever begun towards the peer, so telnet_send would give these bytes.
  AppendIacDoubled(data, out);
}

void TelnetEndpoint::SendText(std::string_view data, std::string& out) {
  if (telnet_ == nullptr) return;
  while (!data.empty()) {
    if (crPending_ && data.front() != '\n') out += '\0';
    crPending_ = false;
    const std::size_t cr = data.find('\r');
    const std::size_t run = cr == std::string_view::npos ? data.size() : cr + 1;
    SendData(data.substr(0, run), out);
    data.remove_prefix(run);
    crPending_ = cr != std::string_view::npos;
  }
}

void TelnetEndpoint::EndText(std::string& out) {
  if (telnet_ == nullptr || !crPending_) return;
  crPending_ = false;
  out += '\0';
}

void TelnetEndpoint::Negotiate(unsigned char command, unsigned char option, std::string& out) {
  Emit(out, [command, option](telnet_t* telnet) { telnet_negotiate(telnet, command, option); });
}

void TelnetEndpoint::Subnegotiate(unsigned char option, std::string_view bytes, std::string& out) {
  Emit(out, [option, bytes](telnet_t* telnet) {
    telnet_subnegotiation(telnet, option, bytes.data(), bytes.size());
  });
}

void TelnetEndpoint::SendTerminalType(const char* name, std::string& out) {
  Emit(out, [name](telnet_t* telnet) { telnet_ttype_is(telnet, name); });
}

void TelnetEndpoint::AskTerminalType(std::string& out) {
  Emit(out, [](telnet_t* telnet) { telnet_ttype_send(telnet); });
}

}  // namespace nvq
