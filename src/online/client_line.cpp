#include "online/client_line.h"

#include <libtelnet.h>

#include <array>

#include "online/telnet_bytes.h"
#include "online/telnet_codec.h"

namespace nvq {
namespace {

// {option, our side, the client's side}.
constexpr std::array<telnet_telopt_t, 3> kOptions = {{
    {TELNET_TELOPT_ECHO, TELNET_WILL, TELNET_DONT},
    {TELNET_TELOPT_SGA, TELNET_WILL, TELNET_DO},
    {-1, 0, 0},
}};

}  // namespace

ClientLine::ClientLine(LineSystem& system, int fd, std::string name)
    : StreamLine(system, std::move(name)),
      telnet_(telnet_init(kOptions.data(), &ClientLine::OnEvent, 0, this), &telnet_free) {
  Opened(fd);
  if (telnet_ == nullptr) Lost(std::string("Telnet protocol error: ") + TelnetCodec::kNoStateError);
}

void ClientLine::Offer(int option, bool enabled) {
  if (telnet_ == nullptr) return;
  replies_.clear();
  sent_ = &replies_;
  telnet_negotiate(telnet_.get(), enabled ? TELNET_WILL : TELNET_WONT,
                   static_cast<unsigned char>(option));
  sent_ = nullptr;
  QueueRaw(replies_);
}

ClientLine::~ClientLine() = default;

void ClientLine::OnEvent(telnet_t* /*telnet*/, telnet_event_t* event, void* self) {
  auto& line = *static_cast<ClientLine*>(self);
  // Nothing more is taken after a protocol error (see TelnetCodec::Handle).
  if (!line.error_.empty()) return;
  switch (event->type) {
    case TELNET_EV_DATA:
      if (line.data_ == nullptr) break;
      // Enter comes as CR NUL or CR LF; the host gets CR LF as CR LF and a CR alone.
      AppendDroppingNulAfterCr({event->data.buffer, event->data.size}, line.afterCr_, *line.data_);
      break;
    case TELNET_EV_SEND:
      if (line.sent_ != nullptr) line.sent_->append(event->data.buffer, event->data.size);
      break;
    case TELNET_EV_COMPRESS:
      line.error_ = TelnetCodec::kCompressionError;
      break;
    case TELNET_EV_ERROR:
      line.error_ = event->error.msg;
      break;
    default:
      break;
  }
}

void ClientLine::Decode(std::string_view raw, std::string& received) {
  if (!error_.empty() || telnet_ == nullptr) return;
  replies_.clear();
  data_ = &received;
  sent_ = &replies_;
  telnet_recv(telnet_.get(), raw.data(), raw.size());
  data_ = sent_ = nullptr;
  QueueRaw(replies_);
  // Ended here, after libtelnet has returned.
  if (!error_.empty()) Lost("Telnet protocol error: " + error_);
}

void ClientLine::Encode(std::string_view bytes, std::string& out) {
  // No compression is ever begun towards the client, so telnet_send would give these bytes.
  AppendIacDoubled(bytes, out);
}

}  // namespace nvq
