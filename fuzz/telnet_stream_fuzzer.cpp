// The telnet stream from the host. Whatever the host sends, the data bytes, the replies and
// whether the protocol was broken do not depend on how the stream arrives in reads.
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "online/telnet_codec.h"

namespace {

struct Outcome {
  std::string data;
  std::string replies;
  bool broken = false;
};

Outcome Receive(std::string_view stream, std::size_t pieceSize) {
  nvq::TelnetCodec codec;
  Outcome outcome;
  for (std::size_t at = 0; at < stream.size() && codec.Error().empty(); at += pieceSize) {
    codec.Receive(stream.substr(at, pieceSize), outcome.data, outcome.replies);
  }
  outcome.broken = !codec.Error().empty();
  return outcome;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using nvq::fuzz::Require;
  const std::string_view stream = nvq::fuzz::Text(data, size);
  const Outcome whole = Receive(stream, size == 0 ? 1 : size);
  const Outcome pieces = Receive(stream, nvq::fuzz::ReadPieceSize(stream));
  Require(whole.broken == pieces.broken, "a broken protocol is found however the stream is read");
  if (!whole.broken) {
    Require(whole.data == pieces.data, "the data bytes do not depend on how the stream is read");
    Require(whole.replies == pieces.replies, "the replies do not depend on how the stream is read");
  }
  return 0;
}
