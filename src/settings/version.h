#pragma once

namespace nvq {

// The version that --version, the About box and the status line show.
inline constexpr const char* kNvqVersion = "0.93";

}  // namespace nvq
