#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "capture/threaded_live_capture.h"
#include "online/background_output_file.h"
#include "online/client_notes.h"
#include "online/game_connection.h"
#include "online/game_line.h"
#include "online/read_turn.h"
#include "online/session_log.h"
#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/listen_system.h"
#include "platform/output_file.h"
#include "universe/sector_store.h"

namespace nvq {

// "host:port" of a listener: an IPv4 address, or an IPv6 address in brackets. Empty for
// anything else.
struct ListenAddress {
  std::string host;
  int port = 0;
};
std::optional<ListenAddress> ParseListenAddress(std::string_view text);

// Where the proxy keeps what the host sends: the session logs NVQL####.LOG of a directory and
// the universe that the live capture stores into. With a storeLock the live capture stores from
// a thread of its own, holding the lock, and the owner must hold it too whenever it touches the
// store while the proxy lives (but never while it calls the proxy); without one the capture's
// lines are stored by Pump, on the owner's thread.
struct ProxyStorage {
  FileSystem& files;
  OutputFiles& output;
  std::string logDirectory;
  SectorStore& store;
  Clock& clock = RealClock();  // how long the client has been silent
  std::mutex* storeLock = nullptr;
};

// The proxy between the player's own telnet client and the game host. One client at a time
// (another one is told so in one line and closed); for each, a connection to the host is opened
// and the bytes are relayed both ways, what the host sends also going into a session log and
// the live capture. An online job can borrow the host connection: the host's output still
// reaches the client (the job's own session logs and evaluates it), while the client's keys are
// held back and dropped. A client that has typed nothing for kIdleTakeover gives its place to a
// new client from the same address, which takes over the game where it stands (the player's
// own reconnect after a broken link); any other client is turned away while one is connected. The
// connection lives until the client leaves or the host closes it; a job that borrowed it sees it
// end then, and the next client's connection is another one. Each direction is read only while the
// other side takes what it is given, so neither a slow client nor a host that does not read makes
// the proxy grow. Nothing here blocks.
class ClientLine;

class TelnetProxy {
 public:
  using HostOpener = std::function<std::unique_ptr<GameLine>()>;

  static constexpr const char* kBusyText = "[NVQ] another player's client is connected; bye\r\n";
  static constexpr const char* kNoRoomText =
      "[NVQ] the proxy has no descriptor left for another connection; bye\r\n";
  static constexpr const char* kJobRunningText = "[NVQ] job running; keys are held\r\n";
  static constexpr const char* kJobFinishedText = "[NVQ] job finished; keys are yours\r\n";
  static constexpr const char* kTakenOverText =
      "[NVQ] a new client from your address took over the game; bye\r\n";
  static constexpr const char* kTakeOverText = "[NVQ] you took over the game where it stands\r\n";
  static constexpr std::chrono::seconds kIdleTakeover{120};

  TelnetProxy(LineSystem& lines, ListenSystem& listen, ListenAddress address, HostOpener openHost,
              ProxyStorage storage);
  ~TelnetProxy();
  TelnetProxy(const TelnetProxy&) = delete;
  TelnetProxy& operator=(const TelnetProxy&) = delete;

  // Binds exactly the address given; false with error set to why when that fails.
  bool Listen(std::string& error);
  // The port listened on (the system's choice for port 0).
  int Port() const { return port_; }

  // Accepts, relays and records what is waiting, without blocking.
  void Pump();
  // What to wait on before the next Pump.
  std::vector<WatchedDescriptor> Watched() const;

  bool ClientConnected() const { return client_ != nullptr; }
  // "Proxy: client connected to HOST:PORT" or "Proxy: waiting on ADDRESS:PORT".
  std::string Status() const;
  // Ends the client's connection and the host's.
  void Disconnect();
  // Counts the clients that have left (to save after each).
  int ClientsLeft() const { return clientsLeft_; }
  // Sends the client a line of the proxy's own ("[NVQ] ...\r\n"), between two escape sequences
  // of the host's and on a line of its own (ClientNotes); nothing without a client.
  void TellClient(std::string_view text);
  // When a note held back from the client is to go out at the latest: the caller pumps by then.
  std::optional<std::chrono::steady_clock::time_point> NoteDueAt() const;
  // The path of the current client's session log; empty without one.
  std::string LogPath() const;

  // The host connection for an online job, or null without a client (or while a job runs).
  // EndJob hands the keys back; the connection stays open.
  std::shared_ptr<GameConnection> LendHost();
  void EndJob();
  bool JobRunning() const { return jobRunning_; }
  // How many of the bytes the host sent through the proxy outside jobs the live capture has
  // stored, since the proxy was made: when this changes, the universe may have.
  std::uint64_t HostBytesCaptured() const;

 private:
  void Accept();
  // Takes a waiting connection when no descriptor is left, to refuse it in words.
  void RefuseWithSpare();
  void StartClient(int fd);
  // Whether the client on fd may take the connected client's place.
  bool MayTakeOver(int fd);
  void TakeOver(int fd);
  void EndClient(const std::string& why);
  // What the host sent, outside a job: to the client, the session log and the live capture.
  void HostBytes(std::string_view bytes);
  // The host's bytes to the client, with the proxy's notes put between them.
  void RelayToClient(std::string_view bytes);
  // Sends the held notes that may go now; with force all of them (no more host bytes follow).
  void SendNotes(bool force);
  // Ends the live capture and the session log of the connection.
  void FinishSession();
  // Ends the host connection; a job that borrowed it sees it gone.
  void CloseHost();

  LineSystem& lines_;
  ListenSystem& listen_;
  ListenAddress address_;
  HostOpener openHost_;
  ProxyStorage storage_;
  BackgroundOutputFiles logFiles_{storage_.output};  // the session log off the relay's thread
  int listener_ = -1;
  int spare_ = -1;             // see RefuseWithSpare
  bool acceptPaused_ = false;  // no descriptor, not even the spare: the listener waits a turn
  int port_ = 0;
  ReadTurn clientTurn_;  // before client_, which keeps to it
  std::unique_ptr<ClientLine> client_;
  ClientNotes notes_;    // of the current client
  std::string relayed_;  // scratch for RelayToClient
  std::shared_ptr<GameConnection> host_;
  std::string hostAddress_;  // HOST:PORT
  std::unique_ptr<SessionLog> log_;
  std::unique_ptr<ThreadedLiveCapture> capture_;
  std::string clientAddress_;
  std::chrono::steady_clock::time_point lastKeys_{};  // when the client last typed
  std::map<int, bool> hostOptions_;                   // what the host said of its ECHO and SGA
  bool jobRunning_ = false;
  bool draining_ = false;  // the host has gone; the client gets the rest, then is closed
  int clientsLeft_ = 0;
  std::uint64_t capturedBefore_ = 0;  // by the captures of the clients before
  std::size_t unflushed_ = 0;         // host bytes logged since the last flush
  bool streaming_ = false;            // the last pump read all it could from the host
  int pumpsSinceAccept_ = 0;
  std::string scratch_;
};

}  // namespace nvq
