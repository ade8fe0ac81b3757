/*
 * Plays the game's side of a terminal session: keys come in through Receive, and the answers
 * collect in output_. TakeKey hands a key to the handler of the current mode_, which echoes it and
 * acts on it. Dialogues are chains of continuations: AskNumber, AskKey and AskText print a
 * question, store what to do with the answer and set the mode, and the matching handler later runs
 * the stored function. A dialogue ends by calling ShowPrompt, which returns to the prompt mode,
 * where keys are looked up in the command table of the prompt shown.
 */
#include "gamesim/game_host.h"

#include <cctype>

#include "gamesim/cim_report.h"
#include "gamesim/player_commands.h"

namespace nvq {
namespace {

constexpr const char* kNoiseLines[] = {
    "A trader hails you and flies on.",
    "Subspace static crackles over the radio.",
    "The Federation reminds all pilots to fly safely.",
    "Your scanners show nothing unusual.",
};
// Five digits at most keep the typed number, up to 99999, within what stol and stoi can convert.
constexpr std::size_t kMaxNumberDigits = 5;
constexpr std::size_t kMaxTextLength = 40;

}  // namespace

GameHost::GameHost(const GameWorld& world, HostOptions options)
    : world_(world), options_(std::move(options)) {
  AddCommand(Prompt::kCommand, 'c', "Ship computer",
             [](GameHost& host) { host.ActivateComputer(); });
  AddCommand(Prompt::kCommand, 'q', "Quit the game", [](GameHost& host) {
    host.PrintLine("Goodbye.");
    host.End();
  });
  AddCommand(Prompt::kComputer, 'f', "Plot a course", [](GameHost& host) { host.AskCourse(); });
  AddCommand(Prompt::kComputer, 'q', "Leave the computer", [](GameHost& host) {
    host.PrintLine("<Computer deactivated>");
    host.PrintLine("");
    host.ShowPrompt(Prompt::kCommand);
  });
  if (Current()) {
    AddCommand(Prompt::kComputer, 'n', "Settings", [](GameHost& host) {
      for (const std::string& line : current_server::SettingsMenu()) host.PrintLine(line);
      host.Print(current_server::kSettingsPrompt);
      // Set without ShowPrompt, so promptShown_ stays false and keys typed ahead still reach the
      // settings menu. It comes after the printing, as the menu is still output of the prompt
      // mode.
      host.mode_ = Mode::kSettings;
    });
  }
  AddPlayerCommands(*this);
}

void GameHost::AskCourse() {
  const bool current = Current();
  // Enter alone takes this default at the first question only. TakeNumberKey clears it with the
  // answer, so an empty destination counts as no sector.
  if (current) numberDefault_ = options_.shipSector;
  const std::string start = current ? current_server::StartQuestion(options_.shipSector)
                                    : std::string("What is the starting sector ? ");
  AskNumber(start, [current](GameHost& h, std::optional<int> from) {
    if (!from) {
      h.PrintLine("That is not a sector of this universe.");
      h.ShowPrompt(Prompt::kComputer);
      return;
    }
    const std::string destination = current ? current_server::DestinationQuestion()
                                            : std::string("What is the destination sector? ");
    // The start sector is captured by value, because the outer function has returned by the time
    // the destination is typed.
    h.AskNumber(destination, [from](GameHost& g, std::optional<int> to) {
      if (!to) {
        g.PrintLine("That is not a sector of this universe.");
        g.ShowPrompt(Prompt::kComputer);
        return;
      }
      g.PlotCourse(*from, *to);
    });
  });
}

// A second call with the same prompt and key replaces the earlier command. Keys are stored in
// lower case and TakePromptKey looks them up in lower case, so "c" and "C" reach the same entry.
void GameHost::AddCommand(Prompt prompt, char key, std::string help, Action action) {
  commands_[static_cast<int>(prompt)][static_cast<char>(std::tolower(key))] =
      Command{std::move(help), std::move(action)};
}

void GameHost::PrintLine(std::string_view text) {
  // The current server colours its lines and ends them CR ESC [0m LF; the interrogation mode
  // prints plain lines.
  if (Current() && !text.empty() && mode_ != Mode::kInterrogation) {
    // Text that already holds an escape code keeps its own colours; running it through Coloured
    // would add codes at its colons.
    output_ += text.find('\x1b') == std::string_view::npos ? current_server::Coloured(text)
                                                           : std::string(text);
    output_ += current_server::kLineEnd;
    return;
  }
  output_ += text;
  output_ += "\r\n";
}

// The line of a prompt or question ends after the key echoed on it: in colour, the prompt's
// codes are reset as the line ends.
void GameHost::EndEchoedLine() {
  if (Current()) {
    // PrintLine would end an empty line with a bare CR LF and leave the prompt's colours switched
    // on.
    Print(current_server::kLineEnd);
  } else {
    PrintLine("");
  }
}

void GameHost::Start() {
  if (!options_.login) {
    Greet();
    return;
  }
  PrintLine("");
  PrintLine("Welcome to the NVQ game simulator.");
  PrintLine("");
  // Name and password are asked for but not compared with anything; any answer, even an empty one,
  // leads on to the greeting.
  AskText("Enter your name: ", false, [](GameHost& host, std::string /*name*/) {
    host.AskText("Password: ", true, [](GameHost& h, std::string /*password*/) {
      h.PrintLine("");
      h.Greet();
    });
  });
}

void GameHost::Greet() {
  PrintLine("");
  PrintLine("NVQ game simulator: " + std::to_string(world_.sectorCount) + " sectors.");
  PrintLine("");
  ShowPrompt(Prompt::kCommand);
}

std::string GameHost::PromptText(Prompt prompt) const {
  // The current style comes first and is coloured whatever options_.ansi says; that option only
  // matters for the prompts below.
  if (Current()) {
    return prompt == Prompt::kCommand ? current_server::CommandPrompt(options_.shipSector)
                                      : current_server::ComputerPrompt(options_.shipSector);
  }
  const std::string sector = std::to_string(options_.shipSector);
  if (prompt == Prompt::kCommand) {
    if (!options_.ansi) return "Command [TL=00:00:00]:[" + sector + "] (?=Help)? : ";
    // The colours split the help mark, as a coloured game prompt does.
    return "\x1b[35mCommand "
           "[\x1b[1;33mTL=\x1b[0;33m00:00:00\x1b[35m]\x1b[1;37m:\x1b[0;35m[\x1b[1;33m" +
           sector + "\x1b[0;35m] \x1b[1;33m(\x1b[0;32m?=Help\x1b[1;33m)\x1b[0;35m? : \x1b[0m";
  }
  const std::string rest = "[TL=00:00:00]:[" + sector + "] (?=Help)? ";
  if (!options_.ansi) return "Computer command " + rest;
  return "\x1b[1;32mComputer command \x1b[0m" + rest;
}

// Every return to a prompt goes through here. The noise line comes before the prompt, so the
// prompt stays the last thing on the screen, and a half-matched CIM sequence is forgotten. The
// promptShown_ mark tells Receive that the key being handled has led to a prompt.
void GameHost::ShowPrompt(Prompt prompt) {
  if (options_.noise) {
    // The counter runs on and the remainder picks the line, so the four texts repeat in order;
    // AskNumber moves the same counter.
    PrintLine(kNoiseLines[noiseNext_ % std::size(kNoiseLines)]);
    ++noiseNext_;
  }
  prompt_ = prompt;
  mode_ = Mode::kPrompt;
  cimMatched_ = 0;
  promptShown_ = true;
  Print(PromptText(prompt));
}

// Leaves numberDefault_ alone, so a caller that wants Enter to stand for a value sets it before
// the call. The continuation receives no value when the answer is not a valid sector.
void GameHost::AskNumber(std::string_view question,
                         std::function<void(GameHost&, std::optional<int>)> then) {
  if (options_.noise) {
    PrintLine(kNoiseLines[noiseNext_ % std::size(kNoiseLines)]);
    ++noiseNext_;
  }
  Print(question);
  number_.clear();
  numberThen_ = std::move(then);
  mode_ = Mode::kNumber;
}

void GameHost::AskKey(std::string_view question, std::function<void(GameHost&, char)> then) {
  Print(question);
  keyThen_ = std::move(then);
  mode_ = Mode::kKey;
}

void GameHost::AskText(std::string_view question, bool hidden,
                       std::function<void(GameHost&, std::string)> then) {
  Print(question);
  text_.clear();
  textHidden_ = hidden;
  textThen_ = std::move(then);
  mode_ = Mode::kText;
}

void GameHost::TakeTextKey(char key) {
  if (key == '\r') {
    PrintLine("");
    mode_ = Mode::kPrompt;
    // Moved out before the call, because the continuation may ask the next question and so assign
    // textThen_ while it is still running. For the same reason the mode is set first: a new
    // question then overrides it.
    auto then = std::move(textThen_);
    then(*this, std::exchange(text_, std::string()));
    return;
  }
  // With nothing typed, both erase keys fall through to the printable test below, which drops
  // them, so the question itself cannot be rubbed out.
  if ((key == '\b' || key == 0x7F) && !text_.empty()) {
    text_.pop_back();
    Print("\b \b");
    return;
  }
  const auto byte = static_cast<unsigned char>(key);
  if (byte >= 0x20 && byte < 0x7F && text_.size() < kMaxTextLength) {
    text_ += key;
    Print(textHidden_ ? std::string("*") : std::string(1, key));
  }
}

// Once a key has led to a prompt, flushTypeAhead drops the rest of this batch. If "cf" arrives
// together and "c" shows the computer prompt at once, "f" is lost. Keys that only lead to a
// question do not drop anything.
void GameHost::Receive(std::string_view keys) {
  for (const char key : keys) {
    if (ended_) return;
    promptShown_ = false;
    TakeKey(key);
    if (promptShown_ && options_.flushTypeAhead) return;
  }
}

void GameHost::TakeKey(char key) {
  // A telnet client ends a line with CR LF or CR NUL; the CR alone is the Enter key.
  if (key == '\n' || key == '\0') return;
  switch (mode_) {
    case Mode::kPrompt:
      TakePromptKey(key);
      break;
    case Mode::kNumber:
      TakeNumberKey(key);
      break;
    case Mode::kText:
      TakeTextKey(key);
      break;
    case Mode::kInterrogation:
      TakeInterrogationKey(key);
      break;
    case Mode::kSettings:
      TakeSettingsKey(key);
      break;
    case Mode::kKey: {
      // Enter is not echoed as a character, as the line end that follows already shows it.
      if (key != '\r') Print(std::string(1, key));
      PrintLine("");
      mode_ = Mode::kPrompt;
      auto then = std::move(keyThen_);
      then(*this, key);
      break;
    }
  }
}

// Returns true when the byte belongs to the interrogation start and must not be treated as a
// command key. The current style starts at a single "^"; otherwise the bytes of
// options_.cimSequence are matched one by one across calls, with cimMatched_ as the index of the
// next one expected. Both work at the computer prompt only.
bool GameHost::TakeCimByte(char key) {
  if (Current()) {
    if (prompt_ != Prompt::kComputer || key != '^') return false;
    // Not echoed: the prompt line ends, and the mode's own prompt ": " follows.
    Print(current_server::kLineEnd);
    Print(": ");
    mode_ = Mode::kInterrogation;
    return true;
  }
  const std::string& sequence = options_.cimSequence;
  if (prompt_ != Prompt::kComputer || sequence.empty()) return false;
  if (key == sequence[cimMatched_]) {
    if (++cimMatched_ == sequence.size()) {
      // Reset before the report, so the index is back inside the sequence for the next key.
      cimMatched_ = 0;
      CimReport();
    }
    return true;
  }
  // A byte that breaks the sequence drops what was matched and counts as a key of its own.
  cimMatched_ = key == sequence[0] ? 1 : 0;
  return cimMatched_ > 0;
}

void GameHost::TakePromptKey(char key) {
  // Comes before the tests below, because a sequence may hold control bytes, which the printable
  // test would drop, and its bytes must not be echoed.
  if (TakeCimByte(key)) return;
  const auto byte = static_cast<unsigned char>(key);
  if (key == '\r') {
    PrintLine("");
    ShowPrompt(prompt_);
    return;
  }
  if (byte < 0x20 || byte >= 0x7F) return;
  // The game echoes a command key as a capital, whichever was typed.
  Print(std::string(1, static_cast<char>(std::toupper(byte))));
  EndEchoedLine();
  if (key == '?') {
    ShowHelp();
    return;
  }
  const auto& commands = commands_[static_cast<int>(prompt_)];
  const auto found = commands.find(static_cast<char>(std::tolower(byte)));
  if (found == commands.end()) {
    PrintLine("Invalid command; ? lists the commands.");
    PrintLine("");
    ShowPrompt(prompt_);
    return;
  }
  // Runs from a copy, so the function stays alive even if the action were to replace its own table
  // entry.
  const Action action = found->second.action;
  action(*this);
}

void GameHost::TakeNumberKey(char key) {
  if (key == '\r') {
    EndEchoedLine();
    mode_ = Mode::kPrompt;
    std::optional<int> value;
    // A typed number outside the universe leaves value empty and does not fall back to the
    // default, which is meant for Enter alone.
    if (!number_.empty() && world_.ValidSector(std::stol(number_))) value = std::stoi(number_);
    if (number_.empty()) value = std::exchange(numberDefault_, std::nullopt);
    numberDefault_.reset();
    auto then = std::move(numberThen_);
    then(*this, value);
    return;
  }
  if ((key == '\b' || key == 0x7F) && !number_.empty()) {
    number_.pop_back();
    Print("\b \b");
    return;
  }
  // Digits beyond the fifth and all other keys are dropped without an echo, so the screen shows
  // just what number_ holds.
  if (key >= '0' && key <= '9' && number_.size() < kMaxNumberDigits) {
    if (Current() && number_.empty()) Print(current_server::kNumberEcho);
    number_ += key;
    Print(std::string(1, key));
  }
}

void GameHost::ShowHelp() {
  for (const auto& [key, command] : commands_[static_cast<int>(prompt_)]) {
    PrintLine(std::string(" ") + static_cast<char>(std::toupper(key)) + "  " + command.help);
  }
  PrintLine(" ?  This list");
  PrintLine("");
  ShowPrompt(prompt_);
}

void GameHost::ActivateComputer() {
  // Takes a key it ignores, so that it can serve as an AskKey continuation as well as be called
  // directly.
  const auto activated = [](GameHost& host, char /*key*/) {
    host.PrintLine("<Computer activated>");
    host.PrintLine("");
    host.ShowPrompt(Prompt::kComputer);
  };
  if (Current()) {
    PrintLine("\x1b[1;44m<Computer>");
    PrintLine("");
    PrintLine("\x1b[1;36m<Computer activated>");
    PrintLine("");
    ShowPrompt(Prompt::kComputer);
    return;
  }
  if (!options_.ansi) {
    activated(*this, 0);
    return;
  }
  // The question waits for its key, so it stays the line being received until it is answered:
  // a player's tool sees the coloured "ommand" there however fast the host answers.
  AskKey(
      "\x1b[1;36mComputer command display:\x1b[0m colour, 80 columns. "
      "Change the display settings (Y/N)? ",
      [activated](GameHost& host, char /*key*/) {
        // Any key answers either question and leads on; neither answer changes a setting.
        host.AskKey("Do you wish to keep these settings? ", activated);
      });
}

void GameHost::PlotCourse(int from, int to) {
  const std::vector<std::uint16_t> path = world_.ShortestPath(from, to);
  PrintLine("");
  // A missing route is left to the plain branch below in both styles, since CourseHeading reads
  // the first and last sector of the path.
  if (Current() && !path.empty()) {
    PrintLine(current_server::Spinner());
    PrintLine("");
    PrintLine(current_server::CourseHeading(path));
    for (const std::string& line : current_server::CourseLines(world_, path)) PrintLine(line);
    PrintLine("");
    PrintLine("");
    ShowPrompt(Prompt::kComputer);
    return;
  }
  if (path.empty()) {
    PrintLine("No route from sector " + std::to_string(from) + " to sector " + std::to_string(to) +
              " is known to the computer.");
  } else {
    PrintLine(CourseHeading(path));
    for (const std::string& line : CourseLines(world_, path, options_.wrap)) PrintLine(line);
  }
  PrintLine("");
  ShowPrompt(Prompt::kComputer);
}

void GameHost::CimReport() {
  for (const std::string& line : CimReportLines(world_)) PrintLine(line);
  PrintLine("");
  ShowPrompt(Prompt::kComputer);
}

// The interrogation mode: one letter a command, each answer ending with the mode's prompt ": ".
void GameHost::TakeInterrogationKey(char key) {
  const auto answer = [this](const std::vector<std::string>& lines) {
    // Ends the line on which the mode's ": " stands. The key is not echoed, and a letter without a
    // case below prints nothing and leaves the mode as it is.
    PrintLine("");
    for (const std::string& line : lines) PrintLine(line);
    PrintLine("");
    Print(": ");
  };
  switch (std::toupper(static_cast<unsigned char>(key))) {
    case '?':
      answer(current_server::InterrogationMenu());
      break;
    case 'I':
      answer(current_server::WarpDisplayLines(world_));
      break;
    case 'R':
      answer(current_server::PortReportLines(world_));
      break;
    case 'Q':
      // Printed directly behind the waiting ": ", which makes the closing line read ":
      // ENDINTERROG".
      Print("ENDINTERROG\r\n\r\n");
      ShowPrompt(Prompt::kComputer);
      break;
    default:
      break;
  }
}

// The settings menu waits for its own commands; only "Q" leaves it.
void GameHost::TakeSettingsKey(char key) {
  const auto byte = static_cast<unsigned char>(key);
  // Enter and other control keys are ignored without a new prompt; a printable key other than Q is
  // echoed and the settings prompt comes again.
  if (byte < 0x20 || byte >= 0x7F) return;
  Print(std::string(1, static_cast<char>(std::toupper(byte))));
  EndEchoedLine();
  if (std::toupper(byte) == 'Q') {
    PrintLine("");
    ShowPrompt(Prompt::kComputer);
    return;
  }
  PrintLine("");
  Print(current_server::kSettingsPrompt);
}

}  // namespace nvq
