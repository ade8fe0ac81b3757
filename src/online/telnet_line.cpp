/*
 * Decodes host bytes through the codec and queues its replies raw, because Encode would escape
 * them again.
 */
#include "online/telnet_line.h"

namespace nvq {

void TelnetLine::Decode(std::string_view raw, std::string& received) {
  replies_.clear();
  codec_.Receive(raw, received, replies_);
  QueueRaw(replies_);
  if (!codec_.Error().empty()) Lost("Telnet protocol error: " + codec_.Error());
}

}  // namespace nvq
