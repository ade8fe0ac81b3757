#include "app/universe_app.h"

#include "app/about_box.h"
#include "app/commands.h"
#include "app/database_commands.h"
#include "app/heap_dialog.h"
#include "app/new_database_dialog.h"
#include "settings/change_sectors_dialog.h"
#include "settings/modem_dialog.h"
#include "settings/options_commands.h"
#include "settings/setup_dialog.h"

namespace nvq {
namespace {

using ui::AltKey;
using ui::CommandItem;
using ui::FunctionKey;
using ui::SeparatorItem;
using ui::SubmenuItem;

using Handler = void (TUniverseApp::*)();

}  // namespace

TUniverseApp::TUniverseApp(ui::Terminal& terminal, AppServices services)
    : ui::Application(terminal, services.clock), services_(std::move(services)) {
  const ui::Rect screen = Extent();
  SetMenuBar(InitMenuBar({screen.x1, screen.y1, screen.x2, screen.y1 + 1}));
  SetStatusLine(InitStatusLine({screen.x1, screen.y2 - 1, screen.x2, screen.y2}));
  if (!services_.store.StoreInit()) return;
  LoadOptions(*this, services_.fs, services_.programDir, options_, modem_);
  if (options_.OptionFlags & kOptDatabaseAutoLoad) {
    OpenDatabase({*this, services_.fs, services_.store, services_.programDir}, options_, true);
  }
}

TUniverseApp::~TUniverseApp() = default;

std::unique_ptr<ui::MenuBar> TUniverseApp::InitMenuBar(ui::Rect bounds) {
  std::vector<ui::MenuItem> menus = {
      SubmenuItem("~\xF0~",
                  {CommandItem("~A~bout", cmAbout), SeparatorItem(), CommandItem("Heap", cmHeap)}),
      SubmenuItem("~F~ile", {CommandItem("~O~pen...", cmOpenDatabase, FunctionKey(3), "F3"),
                             CommandItem("~N~ew...", cmNewDatabase),
                             CommandItem("~S~ave", cmSaveDatabase, FunctionKey(2), "F2"),
                             CommandItem("~S~ave as...", cmSaveDatabaseAs), SeparatorItem(),
                             CommandItem("Evaluate ~l~og", cmEvaluateLog),
                             CommandItem("Evaluate ~C~IM", cmEvaluateCim), SeparatorItem(),
                             CommandItem("E~x~it", ui::cmQuit, AltKey('x'), "Alt-X")}),
      SubmenuItem("~I~nfo", {CommandItem("General ~I~nfo", cmGeneralInfo, AltKey('g'), "Alt-G"),
                             SeparatorItem(), CommandItem("Dump ~S~ectors", cmDumpSectors),
                             CommandItem("Dump ~P~orts", cmDumpPorts),
                             CommandItem("Dump ~A~reas", cmDumpAreas)}),
      SubmenuItem("~M~anual",
                  {CommandItem("~S~et sectors", cmSetSectors, FunctionKey(6), "F6"),
                   CommandItem("~D~isplay Sector", cmDisplaySector, AltKey('d'), "Alt-D")}),
      SubmenuItem("~S~trategy", {CommandItem("~T~unnels", cmTunnels),
                                 CommandItem("Show ~f~ighters", cmShowFighters), SeparatorItem(),
                                 CommandItem("~M~ap", cmMap, FunctionKey(5), "F5")}),
      SubmenuItem("~C~ommercial",
                  {CommandItem("~P~aired Ports...", cmPairedPorts, FunctionKey(8), "F8"),
                   CommandItem("~N~ext Port...", cmNextPort, FunctionKey(7), "F7")}),
      SubmenuItem("~O~nline", {SubmenuItem("~Z~ero-turn mapping",
                                           {CommandItem("Linear", cmZeroTurnLinear),
                                            CommandItem("Dead-end", cmDeadEnd),
                                            CommandItem("Centered", cmZeroTurnCentered)}),
                               SeparatorItem(), CommandItem("~U~pdate via CIM", cmUpdateViaCim),
                               SeparatorItem(), CommandItem("~D~isconnect", cmProxyDisconnect)}),
      SubmenuItem("O~p~tions", {CommandItem("S~e~tup", cmSetup), CommandItem("Mo~d~em", cmModem),
                                SeparatorItem(), CommandItem("~S~ave options", cmSaveOptions),
                                CommandItem("~L~oad options", cmLoadOptions)}),
  };
  return std::make_unique<ui::MenuBar>(bounds, std::move(menus));
}

std::unique_ptr<ui::StatusLine> TUniverseApp::InitStatusLine(ui::Rect bounds,
                                                             const std::string& proxyStatus) {
  std::vector<ui::StatusDef> defs = {
      {0,
       0xFFFF,
       {{"~Alt-X~ Exit", AltKey('x'), ui::cmQuit},
        {"| NVQ Version 0.93\xE1 - Check for new versions regularly!", 0, cmVersionInfo}}}};
  if (!proxyStatus.empty()) defs[0].items.back() = {"| " + proxyStatus, 0, 0};
  return std::make_unique<ui::StatusLine>(bounds, std::move(defs));
}

void TUniverseApp::HandleEvent(ui::Event& event) {
  ui::Application::HandleEvent(event);
  if (event.kind == ui::EventKind::kCommand && Dispatch(event.command)) event.Clear();
}

void TUniverseApp::Idle() {
  ui::Application::Idle();
  PumpProxy();
}

bool TUniverseApp::Dispatch(ui::Command command) {
  struct Route {
    ui::Command command;
    Handler handler;
  };
  static constexpr Route kRoutes[] = {
      {cmAbout, &TUniverseApp::About},
      {cmHeap, &TUniverseApp::Heap},
      {cmOpenDatabase, &TUniverseApp::OpenDatabaseCommand},
      {cmNewDatabase, &TUniverseApp::NewDatabaseCommand},
      {cmSaveDatabase, &TUniverseApp::SaveDatabaseCommand},
      {cmSaveDatabaseAs, &TUniverseApp::SaveDatabaseAsCommand},
      {cmEvaluateLog, &TUniverseApp::EvaluateLog},
      {cmEvaluateCim, &TUniverseApp::EvaluateCim},
      {cmGeneralInfo, &TUniverseApp::GeneralInfo},
      {cmDumpSectors, &TUniverseApp::DumpSectors},
      {cmDumpPorts, &TUniverseApp::DumpPorts},
      {cmDumpAreas, &TUniverseApp::DumpAreas},
      {cmSetSectors, &TUniverseApp::SetSectors},
      {cmDisplaySector, &TUniverseApp::DisplaySector},
      {cmTunnels, &TUniverseApp::Tunnels},
      {cmMap, &TUniverseApp::Map},
      {cmPairedPorts, &TUniverseApp::PairedPorts},
      {cmNextPort, &TUniverseApp::NextPort},
      {cmZeroTurnLinear, &TUniverseApp::ZeroTurnLinear},
      {cmZeroTurnCentered, &TUniverseApp::ZeroTurnCentered},
      {cmDeadEnd, &TUniverseApp::DeadEnd},
      {cmUpdateViaCim, &TUniverseApp::UpdateViaCim},
      {cmProxyDisconnect, &TUniverseApp::ProxyDisconnect},
      {cmSetup, &TUniverseApp::Setup},
      {cmModem, &TUniverseApp::Modem},
      {cmSaveOptions, &TUniverseApp::SaveOptionsCommand},
      {cmLoadOptions, &TUniverseApp::LoadOptionsCommand},
  };
  for (const Route& route : kRoutes) {
    if (route.command == command) {
      (this->*route.handler)();
      return true;
    }
  }
  return false;
}

void TUniverseApp::About() {
  std::unique_ptr<ui::Dialog> about = NewAboutBox();
  ExecView(*about);
}

void TUniverseApp::Heap() {
  RunHeapBox(*this, services_.memory);
}

void TUniverseApp::OpenDatabaseCommand() {
  OpenDatabase({*this, services_.fs, services_.store, services_.programDir}, options_, false);
}

void TUniverseApp::NewDatabaseCommand() {
  RunNewDatabaseDialog(*this, services_.store);
}

void TUniverseApp::SaveDatabaseCommand() {
  SaveDatabase({*this, services_.fs, services_.store, services_.programDir}, true);
}

void TUniverseApp::SaveDatabaseAsCommand() {
  SaveDatabase({*this, services_.fs, services_.store, services_.programDir}, false);
}

void TUniverseApp::SetSectors() {
  RunChangeSectorsDialog(*this, services_.store);
}

void TUniverseApp::Setup() {
  RunSetupDialog(*this, options_);
}

void TUniverseApp::Modem() {
  RunModemDialog(*this, modem_);
}

void TUniverseApp::SaveOptionsCommand() {
  SaveOptions(*this, services_.fs, services_.programDir, options_, modem_);
}

void TUniverseApp::LoadOptionsCommand() {
  LoadOptions(*this, services_.fs, services_.programDir, options_, modem_);
}

void TUniverseApp::ZeroTurnLinear() {
  RunOnline(kOnlineZeroTurnLinear);
}
void TUniverseApp::ZeroTurnCentered() {
  RunOnline(kOnlineZeroTurnCentered);
}
void TUniverseApp::DeadEnd() {
  RunOnline(kOnlineDeadEnd);
}
void TUniverseApp::UpdateViaCim() {
  RunOnline(kOnlineUpdateViaCim);
}

}  // namespace nvq
