/*
 * Holds at most one game connection: opening or attaching another closes the held one first, while
 * Release lets go of it unclosed.
 */
#include "online/com_driver.h"

#include <utility>

namespace nvq {

void ComDriver::ComOpen(const LineSettings& settings) {
  // An attached connection has no openedWith_ (ComClose resets it through Release), so it never
  // equals the settings and is replaced here.
  if (connection_ != nullptr && connection_->Live() && openedWith_ == settings) return;
  ComClose();
  connection_ = std::make_shared<GameConnection>(opener_.Open(settings));
  openedWith_ = settings;
}

void ComDriver::ComAttach(std::unique_ptr<GameLine> line) {
  ComAttach(std::make_shared<GameConnection>(std::move(line)));
}

void ComDriver::ComAttach(std::shared_ptr<GameConnection> connection) {
  // Going on with the same connection would close the very one being attached.
  if (connection == connection_) return;
  ComClose();
  connection_ = std::move(connection);
}

void ComDriver::ComClose() {
  if (connection_ != nullptr) {
    if (drainWait_ && drainClock_ != nullptr) {
      connection_->DrainThenClose(drainWait_, *drainClock_);
    } else {
      connection_->Close();
    }
  }
  Release();
}

void ComDriver::Release() {
  connection_.reset();
  openedWith_.reset();
}

void ComDriver::ComSendChar(std::uint8_t ch) {
  if (connection_ == nullptr) return;
  const char byte = static_cast<char>(ch);
  connection_->Send(std::string_view(&byte, 1));
}

}  // namespace nvq
