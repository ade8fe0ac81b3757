#pragma once

#include <string>
#include <string_view>

#include "platform/file_system.h"
#include "ui/application.h"

namespace nvq {

inline constexpr std::uint16_t kFileNameHistory = 113;

// The program's one file dialog: lists what matches wildcard (a full path such as
// ProgramDir + "*.dtb"; the bare "*.log" counts from the current directory) under the title and
// returns the full path chosen, or an empty text when the user cancels.
std::string AskFileName(ui::Application& app, FileSystem& fs, std::string_view wildcard,
                        std::string_view title);

}  // namespace nvq
