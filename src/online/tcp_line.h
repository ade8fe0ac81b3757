#pragma once

#include <memory>
#include <string>
#include <vector>

#include "online/stream_line.h"

namespace nvq {

// A game host that speaks plain TCP. The connect never blocks: the host name is looked up
// aside (a numeric address at once), each address found is tried in turn, and Pump completes
// the connect when the socket is ready.
class TcpLine : public StreamLine {
 public:
  TcpLine(LineSystem& system, std::string name, const std::string& host, int port);
  ~TcpLine() override;

  int Descriptor() const override;
  bool WantsWrite() const override;
  void Pump(std::string& received, std::size_t maxBytes) override;
  // Also gives up a look-up or a connect under way, so Cancel works while connecting.
  void Close() override;

 protected:
  // The connection is made; a subclass may begin its protocol here.
  virtual void Connected() {}

 private:
  void ContinueConnect();
  void TryNextAddress();

  std::unique_ptr<PendingLookup> lookup_;
  std::vector<SocketAddress> addresses_;
  std::size_t nextAddress_ = 0;
  int connectingFd_ = -1;
  int lastError_ = 0;
};

}  // namespace nvq
