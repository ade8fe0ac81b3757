#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "gamesim/course_display.h"
#include "gamesim/current_server_look.h"
#include "gamesim/game_world.h"

namespace nvq {

struct HostOptions {
  std::string cimSequence;  // the bytes that start the CIM report at the computer prompt
  bool ansi = false;        // colour: the ANSI branch of the computer's activation
  bool noise = false;       // an unrelated line before every prompt
  CourseWrap wrap = CourseWrap::kBeforeSector;
  int shipSector = 1;
  bool login = false;  // ask a name and a password before the first prompt
  // Keys already received when a command or computer prompt is shown are dropped, as a host
  // that empties its input buffer at each prompt does: only keys sent after it count.
  bool flushTypeAhead = false;
  // kCurrent: as the game's current server (current_server_look.h): colour on, "^" entering the
  // interrogation mode (the CIM sequence is not used), "N" at the computer prompt opening a
  // settings menu, the starting sector question with a default, the spinner, wrapped courses
  // going on after a blank.
  HostStyle style = HostStyle::kParts;
};

// One player's conversation with the simulated game, without any I/O: keystrokes go in, what
// the game prints comes out (lines end with CR LF; a prompt has no line end). Keys are taken
// one by one in the order they came, so keys typed ahead wait for the prompt that takes them
// (unless flushTypeAhead drops them there).
//
// At the command prompt "Command [TL=00:00:00]:[S] (?=Help)? : " the keys are C (the ship
// computer), ? (help) and Q (quit). At the computer prompt
// "Computer command [TL=00:00:00]:[S] (?=Help)? " they are F (plot a course: "What is the
// starting sector ? ", "What is the destination sector? ", each answered by a number and CR),
// ? and Q (back to the command prompt), and the CIM sequence gives the CIM report. More
// commands are added with AddCommand.
class GameHost {
 public:
  enum class Prompt { kCommand, kComputer };
  using Action = std::function<void(GameHost&)>;

  GameHost(const GameWorld& world, HostOptions options);

  // The greeting and the first prompt.
  void Start();
  void Receive(std::string_view keys);
  // What the game printed since the last call.
  std::string TakeOutput() { return std::exchange(output_, std::string()); }
  bool Ended() const { return ended_; }

  // For the commands: key (a small letter; the capital works too) at prompt runs action after
  // the key has been echoed and the line ended; help is its line in the "?" listing.
  void AddCommand(Prompt prompt, char key, std::string help, Action action);
  // Prints text as it stands, or as a line ending in CR LF.
  void Print(std::string_view text) { output_ += text; }
  void PrintLine(std::string_view text);
  // Shows the prompt (after a noise line when asked for) and waits for its keys.
  void ShowPrompt(Prompt prompt);
  // Asks question and hands the number typed (digits, then CR) to then; empty for an empty or
  // out-of-range answer.
  void AskNumber(std::string_view question,
                 std::function<void(GameHost&, std::optional<int>)> then);
  // Asks question and hands the line typed up to CR to then; hidden echoes each key as "*".
  void AskText(std::string_view question, bool hidden,
               std::function<void(GameHost&, std::string)> then);
  // Asks question and hands the next key to then.
  void AskKey(std::string_view question, std::function<void(GameHost&, char)> then);
  void End() { ended_ = true; }

  const GameWorld& World() const { return world_; }
  const HostOptions& Options() const { return options_; }
  int ShipSector() const { return options_.shipSector; }
  void SetShipSector(int sector) { options_.shipSector = sector; }

 private:
  enum class Mode { kPrompt, kNumber, kKey, kText, kInterrogation, kSettings };
  struct Command {
    std::string help;
    Action action;
  };

  void TakeKey(char key);
  void TakePromptKey(char key);
  void TakeNumberKey(char key);
  void TakeTextKey(char key);
  void Greet();
  bool TakeCimByte(char key);
  void ShowHelp();
  void PlotCourse(int from, int to);
  void ActivateComputer();
  void CimReport();
  bool Current() const { return options_.style == HostStyle::kCurrent; }
  void AskCourse();
  void EndEchoedLine();
  void TakeInterrogationKey(char key);
  void TakeSettingsKey(char key);
  std::string PromptText(Prompt prompt) const;

  const GameWorld& world_;
  HostOptions options_;
  std::map<char, Command> commands_[2];
  Prompt prompt_ = Prompt::kCommand;
  Mode mode_ = Mode::kPrompt;
  std::string number_;
  std::optional<int> numberDefault_;  // what Enter alone answers
  std::function<void(GameHost&, std::optional<int>)> numberThen_;
  std::function<void(GameHost&, char)> keyThen_;
  std::function<void(GameHost&, std::string)> textThen_;
  std::string text_;
  bool textHidden_ = false;
  std::size_t cimMatched_ = 0;
  std::size_t noiseNext_ = 0;
  bool ended_ = false;
  bool promptShown_ = false;  // since the key being taken arrived
  std::string output_;
};

}  // namespace nvq
