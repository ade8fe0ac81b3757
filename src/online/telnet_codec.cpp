#include "online/telnet_codec.h"

#include <libtelnet.h>

#include <array>

#include "online/telnet_bytes.h"

namespace nvq {
namespace {

// {option, our side, the host's side}: what we agree to when asked.
constexpr std::array<telnet_telopt_t, 5> kOptions = {{
    {TELNET_TELOPT_ECHO, TELNET_WONT, TELNET_DO},
    {TELNET_TELOPT_SGA, TELNET_WILL, TELNET_DO},
    {TELNET_TELOPT_NAWS, TELNET_WILL, TELNET_DONT},
    {TELNET_TELOPT_TTYPE, TELNET_WILL, TELNET_DONT},
    {-1, 0, 0},
}};

}  // namespace

TelnetCodec::TelnetCodec()
    : telnet_(telnet_init(kOptions.data(), &TelnetCodec::OnEvent, 0, this), &telnet_free) {
  if (telnet_ == nullptr) error_ = kNoStateError;
}

TelnetCodec::~TelnetCodec() = default;

void TelnetCodec::OnEvent(telnet_t* /*telnet*/, telnet_event_t* event, void* self) {
  static_cast<TelnetCodec*>(self)->Handle(*event);
}

void TelnetCodec::Handle(telnet_event_t& event) {
  // After a protocol error nothing more is taken from the stream: what libtelnet still hands
  // out may be inflated from a compressed stream that was never agreed.
  if (!error_.empty()) return;
  switch (event.type) {
    case TELNET_EV_DATA:
      if (data_ == nullptr) break;
      AppendDroppingNulAfterCr({event.data.buffer, event.data.size}, afterCr_, *data_);
      break;
    case TELNET_EV_SEND:
      if (sent_ != nullptr) sent_->append(event.data.buffer, event.data.size);
      break;
    case TELNET_EV_DO:
      if (event.neg.telopt == TELNET_TELOPT_NAWS) {
        const char size[] = {0, kWindowColumns, 0, kWindowRows};
        telnet_subnegotiation(telnet_.get(), TELNET_TELOPT_NAWS, size, sizeof size);
      }
      break;
    case TELNET_EV_TTYPE:
      if (event.ttype.cmd == TELNET_TTYPE_SEND) telnet_ttype_is(telnet_.get(), kTerminalType);
      break;
    case TELNET_EV_WILL:
    case TELNET_EV_WONT:
      if (hostOption_ &&
          (event.neg.telopt == TELNET_TELOPT_ECHO || event.neg.telopt == TELNET_TELOPT_SGA)) {
        hostOption_(event.neg.telopt, event.type == TELNET_EV_WILL);
      }
      break;
    case TELNET_EV_COMPRESS:
      error_ = kCompressionError;
      break;
    case TELNET_EV_ERROR:
      error_ = event.error.msg;
      break;
    default:
      break;
  }
}

void TelnetCodec::Receive(std::string_view raw, std::string& data, std::string& replies) {
  if (telnet_ == nullptr || !error_.empty()) return;
  data_ = &data;
  sent_ = &replies;
  telnet_recv(telnet_.get(), raw.data(), raw.size());
  data_ = sent_ = nullptr;
}

void TelnetCodec::Send(std::string_view data, std::string& out) {
  if (telnet_ == nullptr) return;
  sent_ = &out;
  for (const char ch : data) {
    if (crPending_ && ch != '\n') SendNul();
    crPending_ = false;
    telnet_send(telnet_.get(), &ch, 1);
    crPending_ = ch == '\r';
  }
  sent_ = nullptr;
}

void TelnetCodec::EndSend(std::string& out) {
  if (telnet_ == nullptr || !crPending_) return;
  crPending_ = false;
  sent_ = &out;
  SendNul();
  sent_ = nullptr;
}

void TelnetCodec::SendNul() {
  const char nul = '\0';
  telnet_send(telnet_.get(), &nul, 1);
}

}  // namespace nvq
