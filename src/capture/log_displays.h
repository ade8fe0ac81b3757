#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "universe/sector_store.h"

// The game displays that a session log is scanned for, one line of them at a time. The order
// of their lines is followed by LogEvaluator.
namespace nvq::detail {

inline constexpr std::string_view kSectorMark = "Sector  :";
inline constexpr std::string_view kCourseMark = "The shortest path";
inline constexpr std::string_view kPortsMark = "Ports   :";
inline constexpr std::string_view kWarpsMark = "Warps to ";
inline constexpr std::string_view kTradeChoice = "Enter your choice [T] ? T";
inline constexpr std::string_view kCommerceRule = " -----     ------  ------- -------- -------";
// How many lines a sector display, or a trade report up to its commerce rule, may run.
inline constexpr int kDisplayLookahead = 20;
// The prompt is followed by six lines up to kTradeChoice.
inline constexpr int kLinesToTradeChoice = 6;
inline constexpr int kTradeProducts = 3;

// The command prompt with the port command: begins with "Command", ends with "P".
bool IsTradePrompt(std::string_view line);
// The text between the last two square brackets; before the only one; empty without any.
std::string_view PromptSectorText(std::string_view line);

// "Sector  : 12 in Area name.": the sector becomes explored and is filed under its area.
// Returns the number, which may name no sector.
long EvaluateSectorLine(std::string_view line, SectorStore& store);
// "Ports   : Name, Class 3 (SBB)" of sector n.
void EvaluatePortLine(std::string_view line, SectorStore& store, long n);
// "Warps to Sector(s) :  2 - (3) - 45" of sector n.
void EvaluateWarpList(std::string_view line, SectorStore& store, long n);

// One row of the commerce table: Fuel Ore, Organics or Equipment.
struct TradeRow {
  std::int16_t amount = 0;  // negative when the port buys
  std::uint8_t percent = 0;
};
TradeRow ReadTradeRow(std::string_view row);
// The port of sector n trades as its three rows say.
void StoreTradeReport(SectorStore& store, long n, const std::array<TradeRow, kTradeProducts>& rows);

}  // namespace nvq::detail
