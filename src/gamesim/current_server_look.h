#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "gamesim/game_world.h"

namespace nvq {

// How the simulated host looks: as the prompts and questions of the jobs' dialogue are written
// down (plain, optionally coloured), or as the game's current server prints them, colour on.
enum class HostStyle { kParts, kCurrent };

// The texts of the current server. Colour codes split the marks a reader looks for ("(?=Help)?"
// arrives as "(", ESC [1;33m, "?=Help", ESC [0;35m, ")?"); a coloured line ends CR ESC [0m LF.
namespace current_server {

inline constexpr std::string_view kLineEnd = "\r\x1b[0m\n";

// "Command [TL=00:00:00]:[S] (?=Help)? : " and "Computer command [TL=00:00:00]:[S] (?=Help)? ",
// coloured; the computer prompt has no ":" after its help mark.
std::string CommandPrompt(int sector);
std::string ComputerPrompt(int sector);
// "What is the starting sector [S] ? " (Enter takes S), "What is the destination sector? ".
std::string StartQuestion(int sector);
std::string DestinationQuestion();
// "To which Sector [S] ? ", the move's question.
std::string MoveQuestion(int sector);
// What a typed number's first digit is preceded by: after the "? " two blanks stand before it.
inline constexpr std::string_view kNumberEcho = "\x1b[1;33m ";
// "Computing shortest path..." rubbed out by backspaces and overwritten by "Computed.".
std::string Spinner();
// The heading and the course, coloured token by token; a course too long for the screen goes on
// in a line that begins with a blank.
std::string CourseHeading(const std::vector<std::uint16_t>& path);
std::vector<std::string> CourseLines(const GameWorld& world,
                                     const std::vector<std::uint16_t>& path);
// A line of the game's other output, coloured so that its marks are split at the colons.
std::string Coloured(std::string_view text);
// The interrogation mode's menu ("?"), and its lines for "I" and "R".
std::vector<std::string> InterrogationMenu();
std::vector<std::string> WarpDisplayLines(const GameWorld& world);
std::vector<std::string> PortReportLines(const GameWorld& world);
// The settings menu that "N" opens at the computer prompt, and its own prompt.
std::vector<std::string> SettingsMenu();
inline constexpr std::string_view kSettingsPrompt = "Settings command (?=Help) [Q] ";

}  // namespace current_server
}  // namespace nvq
