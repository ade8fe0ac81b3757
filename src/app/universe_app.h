#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include "app/app_services.h"
#include "app/database_commands.h"
#include "navigation/tunnel_table.h"
#include "online/com_driver.h"
#include "online/online_session.h"
#include "online/telnet_proxy.h"
#include "settings/options.h"
#include "ui/application.h"
#include "ui/menu_bar.h"
#include "ui/status_line.h"

namespace nvq {

// The program's application: the menu bar and status line of NVQ, the start of a run (sector
// store, options, automatic loading of the database) and the dispatch of every menu command to
// its feature, one member function per command.
class TUniverseApp : public ui::Application {
 public:
  using Handler = void (TUniverseApp::*)();

  TUniverseApp(ui::Terminal& terminal, AppServices services);
  ~TUniverseApp() override;

  static std::unique_ptr<ui::MenuBar> InitMenuBar(ui::Rect bounds);
  // proxyStatus, when not empty, stands in the place of the version notice, which leaves it no
  // room on 80 columns.
  static std::unique_ptr<ui::StatusLine> InitStatusLine(ui::Rect bounds,
                                                        const std::string& proxyStatus = {});

  void HandleEvent(ui::Event& event) override;
  void Idle() override;
  // Carries out an application command as the menu does; false when it is not one of ours.
  bool Dispatch(ui::Command command);

  // Whether the sector store obtained its pages.
  bool StoreReady() const { return services_.store.Ready(); }
  SectorStore& Store() { return services_.store; }
  FileSystem& Files() { return services_.fs; }
  MemoryInfo& Memory() { return services_.memory; }
  std::mt19937& Random() { return services_.random; }
  const std::string& ProgramDir() const { return services_.programDir; }
  Options& GetOptions() { return options_; }
  const ProgramConfig& Config() const { return services_.config; }
  ModemOptions& GetModemOptions() { return modem_; }
  // The proxy of [proxy] listen once it listens; null without one.
  const TelnetProxy* Proxy() const { return proxy_.get(); }

  // Whether the universe in memory changed since it was loaded or saved.
  bool UnsavedChanges() const { return unsavedChanges_; }
  // The database's file name for the user ("untitled" before it has one), marked with "*"
  // while it has unsaved changes; the menu bar shows it on its right.
  std::string DatabaseTitle() const;
  // With unsaved changes asks "Save changes to FILE?"; Yes saves first (asking for a name when
  // there is none). True when the caller may go on: nothing to save, No, or a save that worked.
  bool ConfirmDiscardChanges();

  // The signal that ended the program (SIGINT, SIGTERM or SIGHUP); 0 while none did.
  int EndedBySignal() const { return endedBySignal_; }
  // Where the unsaved changes went when a signal ended the program; empty when there were none,
  // with RecoveryFailure() set when they could not be saved.
  const std::string& RecoveryPath() const { return recoveryPath_; }
  const std::string& RecoveryFailure() const { return recoveryFailure_; }
  // The file unsaved changes are kept in when a signal ends the program: beside the database,
  // "NAME-recovered" with its extension ("galaxy.dtb": "galaxy-recovered.dtb"), or
  // "recovered.nvqdb" in programDir for a universe without a file.
  static std::string RecoveryPathOf(const std::string& databaseFile, const std::string& programDir);

 private:
  // The commands.
  void About();
  void Heap();
  void OpenDatabaseCommand();
  void NewDatabaseCommand();
  void SaveDatabaseCommand();
  void SaveDatabaseAsCommand();
  void EvaluateLog();
  void EvaluateCim();
  void GeneralInfo();
  void DumpSectors();
  void DumpPorts();
  void DumpAreas();
  void SetSectors();
  void DisplaySector();
  void Tunnels();
  void Map();
  void PairedPorts();
  void NextPort();
  void ZeroTurnLinear();
  void ZeroTurnCentered();
  void ZeroTurnComplete();
  void DeadEnd();
  void UpdateViaCim();
  void Setup();
  void Modem();
  void SaveOptionsCommand();
  void LoadOptionsCommand();
  // Runs the online session window with one of the kOnline... jobs.
  void RunOnline(int onlineMode);
  // Runs a command that may change the universe and notes whether it did; with commits, what
  // it changed is committed to an .nvqdb at once (CommitChanges).
  void RunChanging(Handler handler, bool commits);
  void SetUnsavedChanges(bool changed);
  // The database's file name without its directory; "untitled" before it has one.
  std::string DatabaseName() const;
  DatabaseContext Databases();
  // The proxy of [proxy] listen: opened on the first idle, then pumped on every one.
  void PumpProxy();
  // "~D~isconnect": ends the game connection, direct or through the proxy; says so when there
  // is none.
  void Disconnect();
  bool GameConnected() const;
  // Marks unsaved changes when what the host sent through the proxy changed the universe.
  void NoteCapturedChanges();
  // A signal asks the program to end: the unsaved changes go into the recovery file without a
  // question (the terminal may be gone), and every view ends.
  void EndOnSignal();

  AppServices services_;
  Options options_;
  ModemOptions modem_;
  // The known tunnels of the last search; the tunnel windows show it.
  TunnelTable tunnels_;
  bool unsavedChanges_ = false;
  std::unique_ptr<ui::DescriptorWatch> signalWatch_;
  int endedBySignal_ = 0;
  std::size_t cleanFingerprint_ = 0;  // of the universe as last loaded or saved
  std::string recoveryPath_;
  std::string recoveryFailure_;
  // The connection to the game, made by the first online job and kept across jobs until
  // Disconnect, or Exit.
  std::unique_ptr<LineOpener> lineOpener_;
  std::unique_ptr<ComDriver> comDriver_;
  std::unique_ptr<TelnetProxy> proxy_;
  bool proxyTried_ = false;
  std::string proxyStatus_;  // why there is no proxy
  std::string shownProxyStatus_;
  std::vector<std::unique_ptr<ui::DescriptorWatch>> proxyWatches_;
  // Whether the live capture changed the universe, looked at now and then (the fingerprint
  // encodes the whole universe): the fingerprint before and what the host had sent then.
  std::optional<std::size_t> proxyFingerprint_;
  std::uint64_t proxyBytesChecked_ = 0;
  std::chrono::steady_clock::time_point proxyCheckedAt_{};
};

}  // namespace nvq
