/*
 * Builds a universe of warps, areas and ports from a seed, then prints a made-up trading session
 * or CIM reports over it through a byte sink. GenerateUniverse fills the three tables from one
 * random stream, and the writers read them without changing them. For a session, SessionWriter
 * walks along the warps, composes Lines of coloured Spans and records in SessionFacts what it has
 * shown, while Output renders the lines and passes them on in large pieces. The choices come from
 * seeded streams, so adding, removing or reordering a draw changes what a given seed yields from
 * there on.
 */
#include "support/session_generator.h"

#include "support/seeded_random.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <fstream>

namespace nvq::bench {
namespace {

// GenerateWarps aims for at most 5 warps per sector, so a sixth place can be filled only by a warp
// back from another sector.
constexpr int kMaxWarps = 6;
constexpr std::size_t kFlushBytes = 1 << 16;
constexpr std::size_t kScreenWidth = 79;

// The project's seeded generator, with a pick from a fixed list.
class Random : public test::SeededRandom {
 public:
  using SeededRandom::SeededRandom;
  template <typename T, std::size_t N>
  const T& Pick(const T (&items)[N]) {
    // Takes one draw, and the list's length is its range, so adding an entry can change what a
    // given seed picks.
    return items[Below(static_cast<int>(N))];
  }
};

// Used in order from the front rather than drawn: a universe of 300 sectors takes just the first
// three names.
constexpr const char* kAreaNames[] = {
    "Meridian Belt",  "Ember Cluster",  "Halcyon Expanse", "Quiet Shoal",   "Iron Veil",
    "Lantern Reach",  "Cinder Fields",  "Glass Frontier",  "Saffron Drift", "Northern Weave",
    "Copper Narrows", "Silent Harbour", "Ashen Spiral",    "Velvet Rift",   "Hollow Crown",
    "Drift of Kells", "Tamarind Arc",   "Pale Lattice",    "Oakheart Gulf", "Brine Corridor"};
constexpr const char* kPortFirst[] = {
    "Amber",  "Basalt",  "Cobalt",  "Delta",  "Ember",  "Falcon", "Granite", "Harbor",
    "Iris",   "Juniper", "Kestrel", "Lumen",  "Marlin", "Nadir",  "Onyx",    "Pioneer",
    "Quarry", "Raven",   "Sable",   "Tundra", "Umber",  "Vesper", "Willow",  "Zephyr"};
constexpr const char* kPortSecond[] = {"Exchange", "Depot",    "Station",  "Outpost",
                                       "Market",   "Dock",     "Terminal", "Hub",
                                       "Yards",    "Crossing", "Anchorage"};
constexpr const char* kTrafficLines[] = {
    "Traffic : 2 freighters holding position",         "Traffic : a survey drone drifts past",
    "Traffic : no other ships on the scanner",         "Traffic : 1 patrol cutter, transponder on",
    "Notice  : navigation hazard, debris field ahead", "Notice  : relay buoy broadcasting weather"};
constexpr const char* kNoiseLines[] = {
    "Incoming message from the port authority: docking fees are waived today.",
    "Your shields are holding at 100 per cent.",
    "A distress call fades out before it can be traced.",
    "Cargo holds: 20 empty, 0 Fuel Ore, 0 Organics, 0 Equipment.",
    "Credits on account: $12,480",
    "Scanner sweep complete; nothing of note.",
    "The subspace radio crackles: \"Anyone near the relay?\"",
    "Turns remaining today: 412"};

// Indexed by class minus 1. The letters stand for Fuel Ore, Organics and Equipment in that order,
// B where the port buys. GeneratePorts takes the signs of the amounts from here, so the printed
// class and the trade figures agree.
constexpr const char* kClassTexts[] = {"BBS", "BSB", "SBB", "SSB", "SBS", "BSS", "SSS", "BBB"};

bool Links(const std::vector<std::uint16_t>& warps, int to) {
  return std::find(warps.begin(), warps.end(), to) != warps.end();
}

// Brings a number past either end back into 1..n. The extra + n is needed because % keeps the sign
// of a negative left operand: for s = -5 and n = 5000, -6 % 5000 is -6, plus 5000 is 4994, and the
// result is 4995.
int Wrap(int s, int n) {
  return ((s - 1) % n + n) % n + 1;
}

// Leaves each sector with at least one warp, which SessionWriter::Run relies on to move on. Sector
// numbers must fit into 16 bits, as the lists store them so.
void GenerateWarps(Random& random, GeneratedUniverse& u) {
  const int n = u.sectorCount;
  u.warps.assign(static_cast<std::size_t>(n) + 1, {});
  auto add = [&](int from, int to) {
    auto& list = u.warps[static_cast<std::size_t>(from)];
    // A full list or a repeated warp is passed over silently, so a call may add nothing.
    if (list.size() < kMaxWarps && !Links(list, to)) list.push_back(static_cast<std::uint16_t>(to));
  };
  for (int s = 1; s <= n; ++s) {
    const std::size_t target = static_cast<std::size_t>(2 + random.Below(4));
    // The limit of 20 tries ends the loop where the target can't be met: with two sectors there is
    // one possible partner, however many warps were drawn as the target.
    for (int attempt = 0; attempt < 20 && u.warps[static_cast<std::size_t>(s)].size() < target;
         ++attempt) {
      // Nine in ten tries aim at most 20 sectors away, wrapping round the ends; the others may
      // land anywhere and give the long jumps.
      const int t = random.Percent(90) ? Wrap(s + random.Below(41) - 20, n) : 1 + random.Below(n);
      // A full partner is refused before the direction is drawn, so a two-way warp always finds
      // room for its way back.
      if (t == s || u.warps[static_cast<std::size_t>(t)].size() >= kMaxWarps) continue;
      add(s, t);
      if (random.Percent(92)) add(t, s);  // most warps are two-way
    }
    if (u.warps[static_cast<std::size_t>(s)].empty()) add(s, Wrap(s + 1, n));
  }
  // Sorting waits until all sectors are done, because a later sector may still append a return
  // warp to an earlier list.
  for (auto& list : u.warps) std::sort(list.begin(), list.end());
}

// Grows each area breadth first along the warps from a random sector, so it needs the finished
// warp lists. The number of names used is one per 100 sectors, held between 3 and 20: 1000 sectors
// give 10 areas, 5000 give 20.
void GenerateAreas(Random& random, GeneratedUniverse& u) {
  u.areas.assign(static_cast<std::size_t>(u.sectorCount) + 1, "");
  const int count =
      std::min(static_cast<int>(std::size(kAreaNames)), std::max(3, u.sectorCount / 100));
  for (int a = 0; a < count; ++a) {
    const std::size_t members = static_cast<std::size_t>(8 + random.Below(18));  // at most 25
    std::deque<int> queue{1 + random.Below(u.sectorCount)};
    std::size_t filed = 0;
    while (!queue.empty() && filed < members) {
      const int s = queue.front();
      queue.pop_front();
      // A sector keeps its first area, and its warps are not followed again. An area therefore
      // can't spread through another one, may stay smaller than drawn, and gets no sector at all
      // if its start is already taken.
      if (!u.areas[static_cast<std::size_t>(s)].empty()) continue;
      u.areas[static_cast<std::size_t>(s)] = kAreaNames[a];
      ++filed;
      for (int w : u.warps[static_cast<std::size_t>(s)]) queue.push_back(w);
    }
  }
}

void GeneratePorts(Random& random, GeneratedUniverse& u) {
  u.ports.assign(static_cast<std::size_t>(u.sectorCount) + 1, std::nullopt);
  for (int s = 1; s <= u.sectorCount; ++s) {
    if (!random.Percent(35)) continue;
    GeneratedPort port;
    port.name = std::string(random.Pick(kPortFirst)) + " " + random.Pick(kPortSecond);
    port.portClass = 1 + random.Below(8);
    for (int j = 0; j < 3; ++j) {
      // Gives 120 to 3019 units, stored negative where the class letter is B: class 3, "SBB", gets
      // a positive Fuel Ore amount and two negative ones.
      const int quantity = 120 + random.Below(2900);
      port.amount[static_cast<std::size_t>(j)] =
          kClassTexts[port.portClass - 1][j] == 'B' ? -quantity : quantity;
      port.percent[static_cast<std::size_t>(j)] = 15 + random.Below(86);
    }
    u.ports[static_cast<std::size_t>(s)] = port;
  }
}

// Text spans of one line with the colour a game would give them.
enum class Hue { kPlain, kLabel, kValue, kName, kPrompt, kTyped, kWarn };

struct Span {
  std::string text;
  Hue hue;
};

class Line {
 public:
  // Copies the text, so callers may pass temporaries, and returns the line itself so that calls
  // can be chained.
  Line& Add(std::string_view text, Hue hue = Hue::kPlain) {
    spans_.push_back({std::string(text), hue});
    return *this;
  }
  const std::vector<Span>& Spans() const { return spans_; }

 private:
  std::vector<Span> spans_;
};

// Each code sets its look whatever came before: those starting with 0 reset first, which clears
// the bold left by a code starting with 1.
const char* Sgr(Hue hue) {
  switch (hue) {
    case Hue::kPlain:
      return "0";
    case Hue::kLabel:
      return "0;32";
    case Hue::kValue:
      return "1;33";
    case Hue::kName:
      return "1;36";
    case Hue::kPrompt:
      return "0;35";
    case Hue::kTyped:
      return "1;37";
    case Hue::kWarn:
      return "1;31";
  }
  return "0";
}

// Renders lines plain or as a raw terminal capture and hands them to the sink in large pieces.
class Output {
 public:
  // Keeps a reference to the sink, which must outlive this object. The noise stream gets a seed of
  // its own, so it does not run in step with the session's stream.
  Output(const ByteSink& sink, bool colour, bool crlf, std::uint64_t seed)
      : sink_(sink), colour_(colour), lineEnd_(crlf ? "\r\n" : "\n"), noise_(seed ^ 0x5bd1e995) {}
  ~Output() { Flush(); }
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;

  void Put(const Line& line) {
    if (colour_) {
      PutRaw(line);
    } else {
      for (const Span& span : line.Spans()) buffer_ += span.text;
    }
    EndLine();
  }
  void Put(std::string_view text, Hue hue = Hue::kPlain) { Put(Line().Add(text, hue)); }
  // Counts what is still buffered as well, so the figure does not jump at a flush. Control codes
  // and line ends are included.
  std::uint64_t Bytes() const { return written_ + buffer_.size(); }

  void Flush() {
    if (buffer_.empty()) return;
    sink_(buffer_);
    written_ += buffer_.size();
    buffer_.clear();
  }

 private:
  void EndLine() {
    buffer_ += lineEnd_;
    // Checked at line ends only, so a piece holds whole lines and may exceed kFlushBytes by part
    // of a line.
    if (buffer_.size() >= kFlushBytes) Flush();
  }

  void PutRaw(const Line& line) {
    // Sent once, before the first line: sets the window title, selects the ASCII character set,
    // clears the screen and moves the cursor home.
    if (first_) {
      buffer_ += "\x1b]0;Trade session\x07\x1b(B\x1b[2J\x1b[H";
      first_ = false;
    }
    if (noise_.Percent(5)) buffer_ += "\x1b[2K\r";
    Hue current = Hue::kPlain;
    for (const Span& span : line.Spans()) {
      // Each spinner character is followed by a backspace, so the typed text lands on top of the
      // last one.
      if (span.hue == Hue::kTyped) buffer_ += "|\b/\b-\b\\\b";  // the host's wait spinner
      // Writes a code just where the colour changes and there is text to show; empty spans, such
      // as the one Prompt adds for other kinds than "Command", leave no trace.
      if (span.hue != current && !span.text.empty()) {
        buffer_ += "\x1b[";
        buffer_ += Sgr(span.hue);
        buffer_ += 'm';
        current = span.hue;
      }
      buffer_ += span.text;
    }
    // Returns to plain at the line's end, which the next call assumes when it starts with current
    // at kPlain.
    if (current != Hue::kPlain) buffer_ += "\x1b[0m";
    if (noise_.Percent(20)) buffer_ += "\x1b[K";
  }

  const ByteSink& sink_;
  bool colour_;
  std::string lineEnd_;
  Random noise_;  // decorations only, so that both variants show the same session
  std::string buffer_;
  std::uint64_t written_ = 0;
  bool first_ = true;
};

std::string TwoDigits(int v) {
  char text[4];
  std::snprintf(text, sizeof text, "%02d", v % 100);
  return text;
}

class SessionWriter {
 public:
  // The universe, the options and the sink are held by reference and must live until Run returns.
  SessionWriter(const GeneratedUniverse& u, const SessionOptions& options, const ByteSink& sink)
      : u_(u),
        options_(options),
        random_(options.seed),
        out_(sink, options.colour, options.crlf, options.seed),
        visited_(static_cast<std::size_t>(u.sectorCount) + 1, false) {}

  SessionFacts Run();

 private:
  // Whichever limit is reached first ends the session. With both at 0 it is over at once, leaving
  // just the two greeting lines. Run asks between visits, so a byte target is overshot by up to
  // one visit.
  bool Done(int visits) const {
    if (options_.visits > 0 && visits >= options_.visits) return true;
    if (options_.targetBytes > 0 && out_.Bytes() >= options_.targetBytes) return true;
    return options_.visits == 0 && options_.targetBytes == 0;
  }
  std::string TimeLeft() {
    // Every call moves the clock on by 1 to 40 seconds, so it never shows zero; at 40 or less it
    // starts again at 9000, shown as 02:30:00. From 9000, a draw of 15 gives 8984, shown as
    // 02:29:44.
    seconds_ = seconds_ > 40 ? seconds_ - 1 - random_.Below(40) : 9000;
    return TwoDigits(seconds_ / 3600) + ":" + TwoDigits(seconds_ / 60 % 60) + ":" +
           TwoDigits(seconds_ % 60);
  }
  // A sector as the warp list and courses show it: in parentheses while never visited.
  std::string Shown(int s) const {
    const std::string number = std::to_string(s);
    return visited_[static_cast<std::size_t>(s)] ? number : "(" + number + ")";
  }
  // Advances the clock and so may take a draw from the session's stream. A typical result is
  // "Command [TL=02:29:44]:[7] (?=Help)? : P"; the last colon belongs to the "Command" prompt
  // alone.
  void Prompt(const std::string& kind, int sector, const std::string& typed) {
    out_.Put(Line()
                 .Add(kind, Hue::kPrompt)
                 .Add(" [TL=" + TimeLeft() + "]:[" + std::to_string(sector) + "]", Hue::kValue)
                 .Add(" (?=Help)? ", Hue::kPrompt)
                 .Add(kind == "Command" ? ": " : "", Hue::kPrompt)
                 .Add(typed, Hue::kTyped));
  }

  void Display(int s);
  void Trade(int s);
  void Course(int from);
  void Move(int from, int to);
  std::vector<int> ShortestPath(int from, int to) const;

  const GeneratedUniverse& u_;
  const SessionOptions& options_;
  Random random_;
  Output out_;
  std::vector<bool> visited_;
  SessionFacts facts_;
  int seconds_ = 9000;
};

// Needs at least one sector. Each round shows the sector, may trade, plot a course or print a
// stray line, and then follows one of its warps, so consecutive displays are linked in the
// universe.
SessionFacts SessionWriter::Run() {
  out_.Put("Connected to the game host.");
  out_.Put("Welcome back, Commander. Your ship is ready.", Hue::kName);
  int s = 1 + random_.Below(u_.sectorCount);
  for (int visits = 0; !Done(visits); ++visits) {
    Display(s);
    if (u_.ports[static_cast<std::size_t>(s)] && random_.Percent(55)) Trade(s);
    if (random_.Percent(15)) Course(s);
    if (random_.Percent(25)) out_.Put(random_.Pick(kNoiseLines));
    const auto& warps = u_.warps[static_cast<std::size_t>(s)];
    const int next = warps[static_cast<std::size_t>(random_.Below(static_cast<int>(warps.size())))];
    Move(s, next);
    s = next;
  }
  // Hands over the last partial piece before the facts are returned; the destructor then finds an
  // empty buffer.
  out_.Flush();
  return facts_;
}

void SessionWriter::Display(int s) {
  // Set before any warp list is built, so from now on this sector appears without parentheses
  // wherever Shown prints it.
  visited_[static_cast<std::size_t>(s)] = true;
  facts_.displayed.insert(s);
  const std::string& area = u_.areas[static_cast<std::size_t>(s)];
  out_.Put("");
  out_.Put(Line()
               .Add("Sector  : ", Hue::kLabel)
               .Add(std::to_string(s), Hue::kValue)
               .Add(" in ", Hue::kLabel)
               .Add(area.empty() ? "uncharted space" : area, Hue::kName)
               .Add(".", Hue::kLabel));
  if (random_.Percent(20)) out_.Put(random_.Pick(kTrafficLines), Hue::kLabel);
  if (const auto& port = u_.ports[static_cast<std::size_t>(s)]) {
    out_.Put(Line()
                 .Add("Ports   : ", Hue::kLabel)
                 .Add(port->name, Hue::kName)
                 .Add(", Class ", Hue::kLabel)
                 .Add(std::to_string(port->portClass), Hue::kValue)
                 .Add(" (" + std::string(ClassLetters(port->portClass)) + ")", Hue::kLabel));
  }
  std::string list;
  for (int w : u_.warps[static_cast<std::size_t>(s)]) {
    if (!list.empty()) list += " - ";
    list += Shown(w);
  }
  out_.Put(Line().Add("Warps to Sector(s) :  ", Hue::kLabel).Add(list, Hue::kValue));
  out_.Put("");
}

// The sector must have a port, which Run checks before calling. The universe stays as it is: the
// report is shown, but no goods change hands.
void SessionWriter::Trade(int s) {
  const GeneratedPort& port = *u_.ports[static_cast<std::size_t>(s)];
  facts_.traded.insert(s);
  Prompt("Command", s, "P");
  out_.Put("Docking at " + port.name + ".", Hue::kName);
  out_.Put("");
  out_.Put(" T  Trade goods at this port");
  out_.Put(" Q  Leave the port");
  out_.Put("");
  out_.Put(Line().Add("Enter your choice [T] ? ", Hue::kPrompt).Add("T", Hue::kTyped));
  out_.Put("");
  // The cycle comes from the clock, so it costs no draw and lies between 2800 and 2896.
  out_.Put("Trade terminal of " + port.name + ", cycle " + std::to_string(2800 + seconds_ % 97));
  out_.Put("");
  out_.Put(" Items     Status  Trading % of max OnBoard", Hue::kLabel);
  out_.Put(" -----     ------  ------- -------- -------", Hue::kLabel);
  static constexpr const char* kProducts[] = {"Fuel Ore ", "Organics ", "Equipment"};
  for (std::size_t j = 0; j < 3; ++j) {
    char row[64];
    const int amount = port.amount[j];
    // The sign becomes the word and the amount is printed without it: -2430 at 50 per cent shows
    // as Buying, 2430, 50%.
    std::snprintf(row, sizeof row, "%s  %-7s   %4d    %3d%%       0", kProducts[j],
                  amount < 0 ? "Buying" : "Selling", amount < 0 ? -amount : amount,
                  port.percent[j]);
    out_.Put(row, Hue::kValue);
  }
  out_.Put("");
  out_.Put("You have 20 empty cargo holds.");
  out_.Put("Leaving " + port.name + ".");
}

// Breadth-first search along the warps in their own direction. It returns both ends included, just
// the one sector when from equals to, and an empty path when there is no way.
std::vector<int> SessionWriter::ShortestPath(int from, int to) const {
  std::vector<int> parent(static_cast<std::size_t>(u_.sectorCount) + 1, 0);
  std::deque<int> queue{from};
  // A parent of 0 means not yet reached, which works because sectors count from 1. The start is
  // its own parent, so the search does not enter it again.
  parent[static_cast<std::size_t>(from)] = from;
  while (!queue.empty() && parent[static_cast<std::size_t>(to)] == 0) {
    const int s = queue.front();
    queue.pop_front();
    for (int w : u_.warps[static_cast<std::size_t>(s)]) {
      if (parent[static_cast<std::size_t>(w)] != 0) continue;
      parent[static_cast<std::size_t>(w)] = s;
      queue.push_back(w);
    }
  }
  if (parent[static_cast<std::size_t>(to)] == 0) return {};
  // Walks back through the parents and then turns the list round: with parent[3] = 2 and parent[2]
  // = 1, the path 3, 2, 1 becomes 1, 2, 3.
  std::vector<int> path{to};
  while (path.back() != from) path.push_back(parent[static_cast<std::size_t>(path.back())]);
  std::reverse(path.begin(), path.end());
  return path;
}

// The host wraps a long course at the screen width, before a sector or before its "> ".
void SessionWriter::Course(int from) {
  const int to = 1 + random_.Below(u_.sectorCount);
  const std::vector<int> path = ShortestPath(from, to);
  // Gives up before anything is printed when the target is the start itself or can't be reached.
  if (path.size() < 2) return;
  Prompt("Command", from, "C");
  out_.Put("Ship computer online.");
  out_.Put("");
  Prompt("Computer command", from, "F");
  out_.Put("Plot a course from sector ? " + std::to_string(from));
  out_.Put("Plot a course to sector ? " + std::to_string(to));
  out_.Put("");
  const std::size_t hops = path.size() - 1;
  out_.Put("The shortest path (" + std::to_string(hops) + " hops, " + std::to_string(hops * 2) +
               " turns) from sector " + std::to_string(from) + " to sector " + std::to_string(to) +
               " is:",
           Hue::kLabel);
  std::string line = Shown(path[0]);
  for (std::size_t i = 1; i < path.size(); ++i) {
    const std::string next = Shown(path[i]);
    // The 3 is the length of " > ". After 70 characters, "(1234)" still fits, as 70 + 3 + 6 is 79;
    // after 71 it starts a new line.
    if (line.size() + 3 + next.size() <= kScreenWidth) {
      line += " > " + next;
    } else if (random_.Percent(50)) {
      out_.Put(line + " >", Hue::kValue);
      line = next;
    } else {
      out_.Put(line, Hue::kValue);
      line = "> " + next;
    }
    // Sectors on a course are recorded but not marked as visited, so they keep their parentheses
    // until displayed.
    facts_.coursed.insert(path[i]);
  }
  facts_.coursed.insert(path[0]);
  out_.Put(line, Hue::kValue);
  out_.Put("");
  Prompt("Computer command", from, "Q");
  out_.Put("Ship computer offline.");
}

// Prints the move only; Run changes the current sector itself.
void SessionWriter::Move(int from, int to) {
  Prompt("Command", from, "M");
  out_.Put("Destination sector ? " + std::to_string(to));
  const bool hazard = random_.Percent(10);
  out_.Put(hazard ? "Engaging warp drive, sensors report a gravity well." : "Engaging warp drive.",
           hazard ? Hue::kWarn : Hue::kPlain);
}

std::string CimSectorLine(int s, const std::vector<std::uint16_t>& warps) {
  char field[8];
  // Pads to four places, and a five-digit number just widens its column. Sector 7 with warps to 8
  // and 1234 gives "   7    8 1234".
  std::snprintf(field, sizeof field, "%4d", s);
  std::string line = field;
  for (int w : warps) {
    std::snprintf(field, sizeof field, " %4d", w);
    line += field;
  }
  return line;
}

// Amounts are printed sign first: "- 2430" buys, "  2430" sells.
std::string CimPortLine(int s, const GeneratedPort& port) {
  char line[64];
  int at = std::snprintf(line, sizeof line, "%4d", s);
  for (std::size_t j = 0; j < 3; ++j) {
    const int amount = port.amount[j];
    // The offset at marks where the next product starts. A product takes 12 characters for amounts
    // of up to five digits, so the line stays well within the buffer.
    at += std::snprintf(line + at, sizeof line - static_cast<std::size_t>(at), " %c%5d %3d%%",
                        amount < 0 ? '-' : ' ', amount < 0 ? -amount : amount, port.percent[j]);
  }
  return line;
}

}  // namespace

std::string_view ClassLetters(int portClass) {
  return portClass >= 1 && portClass <= 8 ? kClassTexts[portClass - 1] : "???";
}

GeneratedUniverse GenerateUniverse(std::uint64_t seed, int sectorCount) {
  Random random(seed);
  GeneratedUniverse u;
  u.sectorCount = sectorCount;
  // Warps come first because the areas spread along them. The three steps share one stream, so
  // changing their order would change the universe of a given seed.
  GenerateWarps(random, u);
  GenerateAreas(random, u);
  GeneratePorts(random, u);
  return u;
}

SessionFacts WriteSession(const GeneratedUniverse& universe, const SessionOptions& options,
                          const ByteSink& sink) {
  return SessionWriter(universe, options, sink).Run();
}

void WriteSessionFile(const std::string& path, std::uint64_t seed, std::uint64_t targetBytes) {
  // Binary mode keeps the line ends and the byte count as produced, also where text mode would
  // translate "\n".
  std::ofstream out(path, std::ios::binary);
  SessionOptions options;
  options.seed = seed;
  options.targetBytes = targetBytes;
  // The temporary universe lives until this call is over, which covers the writer's reference to
  // it.
  WriteSession(GenerateUniverse(seed, 5000), options, [&](std::string_view bytes) {
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  });
}

void WriteCimReport(const GeneratedUniverse& u, const CimOptions& options, const ByteSink& sink) {
  Random random(options.seed);
  std::vector<int> known;
  for (int s = 1; s <= u.sectorCount; ++s) {
    // A share of 0.25 keeps the sectors whose draw is below 2500. At 1.0 or more no draw is made
    // and all sectors are listed.
    if (options.knownShare >= 1.0 || random.Below(10000) < options.knownShare * 10000) {
      known.push_back(s);
    }
  }
  if (known.empty()) known.push_back(1);
  std::string out;
  std::uint64_t bytes = 0;
  auto put = [&](const std::string& text) {
    out += text;
    out += options.crlf ? "\r\n" : "\n";
    // Counts one byte per line end even with crlf, so both variants hold the same lines.
    bytes += text.size() + 1;
    if (out.size() >= kFlushBytes) {
      sink(out);
      out.clear();
    }
  };
  // At 0, both list loops below run exactly once, and repetition is left to the outer loop.
  const std::uint64_t listBytes = options.repeatLists ? options.targetBytes : 0;
  do {
    put("Command [TL=01:58:12]:[1] (?=Help)? : C");
    put("Ship computer online.");
    put("");
    put("Computer command [TL=01:58:12]:[1] (?=Help)? : ");
    // The sector list gets about three fifths of the target and the port list the rest: for
    // 1,000,000 bytes it repeats until some 600,000 have been added.
    const std::uint64_t sectorsUntil = bytes + listBytes * 3 / 5;
    do {
      for (int s : known) put(CimSectorLine(s, u.warps[static_cast<std::size_t>(s)]));
    } while (bytes < sectorsUntil);
    put("");
    put(": ");
    // Stays false when no known sector has a port. The port loop then ends after one pass; without
    // this check it would spin without adding a byte.
    bool anyPort = false;
    do {
      for (int s : known) {
        if (!u.ports[static_cast<std::size_t>(s)]) continue;
        put(CimPortLine(s, *u.ports[static_cast<std::size_t>(s)]));
        anyPort = true;
      }
    } while (anyPort && bytes < listBytes);
    put("");
    put(": ENDINTERROG");
    put("Ship computer offline.");
  } while (bytes < options.targetBytes);
  // Delivers what is left, which may be nothing if the last line has just triggered a hand-over.
  sink(out);
}

}  // namespace nvq::bench
