#pragma once

#include <string_view>

#include "ui/commands.h"

namespace nvq {

// The application's commands, as the menus and the status line produce them.
inline constexpr ui::Command cmAbout = 100;
inline constexpr ui::Command cmHeap = 101;
inline constexpr ui::Command cmOpenDatabase = 110;
inline constexpr ui::Command cmNewDatabase = 111;
inline constexpr ui::Command cmSaveDatabase = 112;
inline constexpr ui::Command cmSaveDatabaseAs = 113;
inline constexpr ui::Command cmEvaluateLog = 114;
inline constexpr ui::Command cmEvaluateCim = 115;
inline constexpr ui::Command cmGeneralInfo = 120;
inline constexpr ui::Command cmDumpSectors = 121;
inline constexpr ui::Command cmDumpPorts = 122;
inline constexpr ui::Command cmDumpAreas = 123;
inline constexpr ui::Command cmSetSectors = 130;
inline constexpr ui::Command cmDisplaySector = 131;
inline constexpr ui::Command cmTunnels = 140;
inline constexpr ui::Command cmShowFighters = 141;  // in the menu, handled by nothing
inline constexpr ui::Command cmMap = 142;
inline constexpr ui::Command cmPairedPorts = 150;
inline constexpr ui::Command cmNextPort = 151;
inline constexpr ui::Command cmZeroTurnLinear = 160;
inline constexpr ui::Command cmZeroTurnCentered = 161;
inline constexpr ui::Command cmDeadEnd = 162;
inline constexpr ui::Command cmUpdateViaCim = 163;
inline constexpr ui::Command cmZeroTurnComplete = 164;
// Ends the game connection, direct or the proxied one of the player's telnet client; beyond the
// menus' and the online dialog's numbers.
inline constexpr ui::Command cmProxyDisconnect = 10200;
// What Disconnect says when no game is connected.
inline constexpr std::string_view kNotConnectedText = "No game is connected.";
inline constexpr ui::Command cmSetup = 170;
inline constexpr ui::Command cmModem = 171;
inline constexpr ui::Command cmSaveOptions = 172;
inline constexpr ui::Command cmLoadOptions = 173;
inline constexpr ui::Command cmVersionInfo = 20010;  // the status line's version text; unhandled

// The jobs of the online session window.
inline constexpr int kOnlineUpdateViaCim = 1;
inline constexpr int kOnlineZeroTurnLinear = 2;
inline constexpr int kOnlineZeroTurnCentered = 3;
inline constexpr int kOnlineDeadEnd = 4;
inline constexpr int kOnlineZeroTurnComplete = 5;

}  // namespace nvq
