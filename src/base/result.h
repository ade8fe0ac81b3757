#pragma once

#include <string>
#include <utility>

namespace nvq {

// How an operation ended, the one shape of results in every layer: a status from the
// operation's own enum, whose kOk means success, and when it failed, why, in words a user can
// read. An operation that also yields a value derives from it and adds the value.
template <typename Status>
struct [[nodiscard]] Result {
  Status status = Status::kOk;
  std::string reason;
  bool ok() const { return status == Status::kOk; }
};

// The status of an operation that either succeeds or fails.
enum class Outcome { kOk, kFailed };
using BasicResult = Result<Outcome>;

inline BasicResult Failure(std::string reason) {
  return BasicResult{Outcome::kFailed, std::move(reason)};
}

}  // namespace nvq
