/*
 * Runs the program's main view: it sets up the menu bar and status line, loads the options and
 * perhaps a database, and routes menu commands to their handlers. Commands reach HandleEvent,
 * which lets the toolkit act first and hands what is left to Dispatch. The handlers share one
 * unsaved mark, and SetUnsavedChanges keeps it in step with the title on the menu bar and the
 * fingerprint of the clean universe. Evaluations and online jobs go through RunChanging, which
 * detects changes by comparing fingerprints. Idle looks for a signal before it pumps the proxy; a
 * signal sends unsaved changes to a recovery file and ends the program without a question.
 */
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
#include "ui/message_box.h"
#include "universe/database_file.h"
#include "universe/text_helpers.h"

namespace nvq {
namespace {

using ui::AltKey;
using ui::CommandItem;
using ui::FunctionKey;
using ui::SeparatorItem;
using ui::SubmenuItem;

using Handler = TUniverseApp::Handler;

// The keys named here are bound in InitMenuBar and InitStatusLine, so a changed shortcut has to be
// changed in both places.
constexpr const char* kDesktopHelp =
    "Keys of NVQ\n"
    "\n"
    "F10, Alt+letter  open the menus      F1  help for where you are\n"
    "F2  save the database                F3  open a database\n"
    "F5  regional map                     F6  set the start and centre sector\n"
    "F7  next port                        F8  paired ports\n"
    "Alt+G  general info                  Alt+D  display a sector\n"
    "Alt+1..9  bring window 1..9 to the front (its number is in its frame)\n"
    "Alt+F3  close the front window       Ctrl+F5  move it, Enter ends\n"
    "Alt+X  exit\n"
    "\n"
    "The right end of the menu bar shows the database's file name, with *\n"
    "while there are changes that are not saved; Exit, New and Open ask first.\n";

constexpr const char* kMenuHelp =
    "The menus\n"
    "\n"
    "Left, Right  the neighbouring menu\n"
    "Up, Down  the next item; Enter or the item's hot letter  choose it\n"
    "Esc  close the menu\n"
    "The key on the right of an item works without opening the menu.\n";

}  // namespace

// The base class is initialised before services_, so services.clock is read before the move
// empties the parameter.
TUniverseApp::TUniverseApp(ui::Terminal& terminal, AppServices services)
    : ui::Application(terminal, services.clock), services_(std::move(services)) {
  const ui::Rect screen = Extent();
  SetMenuBar(InitMenuBar({screen.x1, screen.y1, screen.x2, screen.y1 + 1}));
  SetStatusLine(InitStatusLine({screen.x1, screen.y2 - 1, screen.x2, screen.y2}));
  help = kDesktopHelp;
  GetMenuBar()->help = kMenuHelp;
  // A negative descriptor leaves nothing to watch; EndOnSignal still asks Raised() on each idle.
  if (services_.signals != nullptr && services_.signals->Descriptor() >= 0) {
    signalWatch_ = WatchDescriptor(services_.signals->Descriptor());
  }
  // Without its pages the store can take no database, so options and loading are skipped. The bars
  // already exist by now, and the caller learns of the failure from StoreReady().
  if (!services_.store.StoreInit()) return;
  // Must come before the next step, which reads the auto-load flag from options_.
  LoadOptions(*this, services_.fs, services_.programDir, options_, modem_);
  if (options_.OptionFlags & kOptDatabaseAutoLoad) OpenDatabase(Databases(), options_, true);
  // Runs whether or not a database was loaded: it records the first clean fingerprint and puts the
  // title on the menu bar, which therefore has to be set by now.
  SetUnsavedChanges(false);
}

DatabaseContext TUniverseApp::Databases() {
  return {*this, services_.fs, services_.store, services_.programDir};
}

std::string TUniverseApp::DatabaseName() const {
  const std::string& file = services_.store.DatabaseFile;
  return file.empty() ? std::string("untitled") : BaseName(file);
}

// With "data/galaxy.dtb" loaded and changed, this gives "galaxy.dtb*".
std::string TUniverseApp::DatabaseTitle() const {
  return DatabaseName() + (unsavedChanges_ ? "*" : "");
}

void TUniverseApp::SetUnsavedChanges(bool changed) {
  unsavedChanges_ = changed;
  // Saved or loaded: what the proxy captures from now on counts against this universe.
  if (!changed) proxyFingerprint_.reset();
  // A job or the live capture changes the universe before it is marked as changed; a signal
  // that comes meanwhile finds out by comparing.
  if (!changed && services_.signals != nullptr && services_.store.Ready()) {
    // The fingerprint covers the whole universe, so it is computed only when there is a signal
    // source that could need the comparison in EndOnSignal.
    cleanFingerprint_ = UniverseFingerprint(services_.store);
  }
  if (ui::MenuBar* bar = GetMenuBar()) bar->SetNote(DatabaseTitle());
}

bool TUniverseApp::ConfirmDiscardChanges() {
  if (!unsavedChanges_) return true;
  // Any answer other than Yes or No, such as Cancel, counts as a refusal, and the caller must
  // stop.
  const ui::Command answer =
      ui::MessageBox(*this, "Save changes to " + DatabaseName() + "?",
                     ui::kMessageConfirmation | ui::kButtonYes | ui::kButtonNo | ui::kButtonCancel);
  if (answer == ui::cmNo) return true;
  if (answer != ui::cmYes) return false;
  const bool saved = SaveDatabase(Databases(), true);
  if (saved) SetUnsavedChanges(false);
  // A failed or abandoned save returns false and keeps the mark, so the caller does not go on to
  // discard the changes.
  return saved;
}

// Takes the fingerprint on both sides of the handler, so handlers need not report what they did.
// When the two are equal the mark stays as it was, and earlier unsaved changes remain marked.
void TUniverseApp::RunChanging(Handler handler, bool commits) {
  const std::size_t before = UniverseFingerprint(services_.store);
  (this->*handler)();
  if (UniverseFingerprint(services_.store) == before) return;
  // An evaluation has commits false, so CommitChanges is not called and the mark is set. An online
  // job clears the mark when the commit succeeds and sets it when the commit fails.
  SetUnsavedChanges(!(commits && CommitChanges(Databases())));
}

TUniverseApp::~TUniverseApp() {
  // Exit ends the game as Disconnect does, the host's last bytes logged first.
  if (comDriver_ != nullptr) comDriver_->ComClose();
  // Done in the destructor body, while services_ and the proxy's watches still exist; members are
  // destroyed only after it.
  proxy_.reset();
}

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
                                            CommandItem("Centered", cmZeroTurnCentered),
                                            CommandItem("~C~omplete", cmZeroTurnComplete)}),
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
  // Only the last item, the version notice, gives way, so the exit key stays. The replacement has
  // no key and no command.
  if (!proxyStatus.empty()) defs[0].items.back() = {"| " + proxyStatus, 0, 0};
  return std::make_unique<ui::StatusLine>(bounds, std::move(defs));
}

void TUniverseApp::HandleEvent(ui::Event& event) {
  // Asks only while the application itself is the modal view. Clearing the event after a refusal
  // keeps the base class from seeing the quit command.
  if (event.IsCommand(ui::cmQuit) && ModalView() == this && !ConfirmDiscardChanges()) {
    event.Clear();
    return;
  }
  ui::Application::HandleEvent(event);
  // The base class may have consumed the event, so the kind is tested only now. An unknown command
  // stays uncleared.
  if (event.kind == ui::EventKind::kCommand && Dispatch(event.command)) event.Clear();
}

void TUniverseApp::Idle() {
  ui::Application::Idle();
  EndOnSignal();
  // The recovery file has been written by now; anything pumped from the proxy after that would be
  // missing from it.
  if (endedBySignal_ != 0) return;
  PumpProxy();
}

std::string TUniverseApp::RecoveryPathOf(const std::string& databaseFile,
                                         const std::string& programDir) {
  // The name is appended directly, so programDir has to end with its separator.
  if (databaseFile.empty()) return programDir + "recovered" + std::string(kSqliteExtension);
  const std::size_t slash = databaseFile.rfind('/');
  const std::size_t dot = databaseFile.rfind('.');
  // The dot must lie after the first character of the file name. In "my.dir/galaxy" the slash is
  // at 6 and the dot at 2, so there is no extension and the result is "my.dir/galaxy-recovered". A
  // leading dot, as in "data/.galaxy", does not begin an extension either.
  const bool hasExtension =
      dot != std::string::npos && dot > (slash == std::string::npos ? 0 : slash + 1);
  if (!hasExtension) return databaseFile + "-recovered";
  return databaseFile.substr(0, dot) + "-recovered" + databaseFile.substr(dot);
}

void TUniverseApp::EndOnSignal() {
  // Acts once: endedBySignal_ is set before the work begins, and later idles return here.
  if (endedBySignal_ != 0 || services_.signals == nullptr || !services_.signals->Raised()) return;
  endedBySignal_ = services_.signals->Signal();
  // Has to precede the comparison below, so that what this last line changes is noticed and saved
  // too.
  if (proxy_) proxy_->Disconnect();  // the live capture takes the line it had begun
  // The mark alone is not enough: RunChanging sets it only after its handler returns, and a signal
  // may come while a job is still running.
  const bool changed =
      unsavedChanges_ ||
      (services_.store.Ready() && UniverseFingerprint(services_.store) != cleanFingerprint_);
  if (changed) {
    const std::string path = RecoveryPathOf(services_.store.DatabaseFile, ProgramDir());
    // Writes to the recovery path and not to the database's own file, which keeps its last saved
    // state.
    const DatabaseResult saved = nvq::SaveDatabase(Files(), path, Store());
    if (saved.ok()) {
      recoveryPath_ = path;
    } else {
      recoveryFailure_ = path + ": " + saved.reason;
    }
  }
  EndAll(ui::cmQuit);
}

bool TUniverseApp::Dispatch(ui::Command command) {
  struct Route {
    ui::Command command;
    Handler handler;
    bool mayChange = false;  // an evaluation or an online job
    bool commits = false;    // an online job: what it learned goes into an .nvqdb at once
  };
  // Rows without flags run their handler directly. SetSectors and NewDatabaseCommand change the
  // universe that way and call SetUnsavedChanges themselves; a new command that changes it must do
  // the same or set mayChange.
  static constexpr Route kRoutes[] = {
      {cmAbout, &TUniverseApp::About},
      {cmHeap, &TUniverseApp::Heap},
      {cmOpenDatabase, &TUniverseApp::OpenDatabaseCommand},
      {cmNewDatabase, &TUniverseApp::NewDatabaseCommand},
      {cmSaveDatabase, &TUniverseApp::SaveDatabaseCommand},
      {cmSaveDatabaseAs, &TUniverseApp::SaveDatabaseAsCommand},
      {cmEvaluateLog, &TUniverseApp::EvaluateLog, true},
      {cmEvaluateCim, &TUniverseApp::EvaluateCim, true},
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
      {cmZeroTurnLinear, &TUniverseApp::ZeroTurnLinear, true, true},
      {cmZeroTurnCentered, &TUniverseApp::ZeroTurnCentered, true, true},
      {cmZeroTurnComplete, &TUniverseApp::ZeroTurnComplete, true, true},
      {cmDeadEnd, &TUniverseApp::DeadEnd, true, true},
      {cmUpdateViaCim, &TUniverseApp::UpdateViaCim, true, true},
      {cmProxyDisconnect, &TUniverseApp::Disconnect},
      {cmSetup, &TUniverseApp::Setup},
      {cmModem, &TUniverseApp::Modem},
      {cmSaveOptions, &TUniverseApp::SaveOptionsCommand},
      {cmLoadOptions, &TUniverseApp::LoadOptionsCommand},
  };
  for (const Route& route : kRoutes) {
    if (route.command == command) {
      if (route.mayChange) {
        RunChanging(route.handler, route.commits);
      } else {
        (this->*route.handler)();
      }
      // True means the command was recognised, not that it succeeded; a cancelled dialog also ends
      // here.
      return true;
    }
  }
  return false;
}

void TUniverseApp::About() {
  std::unique_ptr<ui::Dialog> about = NewAboutBox(services_.programDir);
  ExecView(*about);
}

void TUniverseApp::Heap() {
  RunHeapBox(*this, services_.memory);
}

// Answering No does not clear the mark. If the open is then cancelled or fails, the old universe
// is still marked as changed.
void TUniverseApp::OpenDatabaseCommand() {
  if (!ConfirmDiscardChanges()) return;
  if (OpenDatabase(Databases(), options_, false)) SetUnsavedChanges(false);
}

void TUniverseApp::NewDatabaseCommand() {
  if (!ConfirmDiscardChanges()) return;
  // The new universe counts as changed from the start, so leaving it brings up the save question.
  if (RunNewDatabaseDialog(*this, services_.store)) SetUnsavedChanges(true);
}

void TUniverseApp::SaveDatabaseCommand() {
  if (SaveDatabase(Databases(), true)) SetUnsavedChanges(false);
}

void TUniverseApp::SaveDatabaseAsCommand() {
  if (SaveDatabase(Databases(), false)) SetUnsavedChanges(false);
}

void TUniverseApp::SetSectors() {
  // The dialog works on the store itself, so the old values are kept here to compare. Confirming
  // it with the same two sectors does not mark a change.
  const std::uint16_t start = services_.store.StartSector;
  const std::uint16_t center = services_.store.CenterSector;
  if (RunChangeSectorsDialog(*this, services_.store) &&
      (services_.store.StartSector != start || services_.store.CenterSector != center)) {
    SetUnsavedChanges(true);
  }
}

// Options are not part of the universe, so neither this nor Modem touches the unsaved mark.
void TUniverseApp::Setup() {
  RunSetupDialog(*this, options_);
}

void TUniverseApp::Modem() {
  RunModemDialog(*this, modem_);
}

void TUniverseApp::SaveOptionsCommand() {
  SaveOptions(*this, services_.fs, services_.programDir, options_, modem_);
}

// Reloads the options only; the auto-load flag is acted on in the constructor, not here.
void TUniverseApp::LoadOptionsCommand() {
  LoadOptions(*this, services_.fs, services_.programDir, options_, modem_);
}

// Handlers take no arguments, so each online job has its own member to supply its mode. Dispatch
// runs them through RunChanging with commits set, which is why they do not handle the unsaved mark
// here.
void TUniverseApp::ZeroTurnLinear() {
  RunOnline(kOnlineZeroTurnLinear);
}
void TUniverseApp::ZeroTurnCentered() {
  RunOnline(kOnlineZeroTurnCentered);
}
void TUniverseApp::ZeroTurnComplete() {
  RunOnline(kOnlineZeroTurnComplete);
}
void TUniverseApp::DeadEnd() {
  RunOnline(kOnlineDeadEnd);
}
void TUniverseApp::UpdateViaCim() {
  RunOnline(kOnlineUpdateViaCim);
}

}  // namespace nvq
