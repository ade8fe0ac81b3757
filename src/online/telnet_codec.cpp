/*
 * Answers the negotiation events that the endpoint raises while it receives. Replies go into the
 * string of that Receive, while changes of the host's ECHO and SGA go to the callback, if one is
 * set.
 */
#include "online/telnet_codec.h"

#include <libtelnet.h>

namespace nvq {

TelnetCodec::TelnetCodec()
    : endpoint_(TelnetRole::kGameClient, [this](const telnet_event_t& event, std::string& replies) {
        // The handler holds this object's address, so the codec must stay where it was built.
        Negotiated(event, replies);
      }) {}

TelnetCodec::~TelnetCodec() = default;

void TelnetCodec::Negotiated(const telnet_event_t& event, std::string& replies) {
  switch (event.type) {
    case TELNET_EV_DO:
      if (event.neg.telopt == TELNET_TELOPT_NAWS) {
        // Width, then height, each as two bytes, high byte first.
        const char size[] = {0, kWindowColumns, 0, kWindowRows};
        endpoint_.Subnegotiate(TELNET_TELOPT_NAWS, std::string_view(size, sizeof size), replies);
      }
      break;
    case TELNET_EV_TTYPE:
      if (event.ttype.cmd == TELNET_TTYPE_SEND) endpoint_.SendTerminalType(kTerminalType, replies);
      break;
    case TELNET_EV_WILL:
    case TELNET_EV_WONT:
      if (hostOption_ &&
          (event.neg.telopt == TELNET_TELOPT_ECHO || event.neg.telopt == TELNET_TELOPT_SGA)) {
        hostOption_(event.neg.telopt, event.type == TELNET_EV_WILL);
      }
      break;
    default:
      break;
  }
}

}  // namespace nvq
