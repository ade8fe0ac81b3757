/*
 * Checks what is settled from plain values at start: the start sector taken from the arguments,
 * the refusal drawn from terminal facts and page counts, and the help text. Terminal facts are
 * filled in by hand, so no real terminal is needed. A refusal is looked at from two sides, as a
 * fixed short message and as the detail of what was found.
 */
#include "app/startup.h"

#include <gtest/gtest.h>

namespace nvq {
namespace {

// The sector must lie between 1 and the limit passed in, here 5000, and 1 is the fallback. Of
// several /S arguments the last counts, so /S10 /S20 gives 20, while unrelated arguments are
// passed over.
TEST(Startup, StartSectorArguments) {
  struct Case {
    std::vector<std::string> args;
    std::uint16_t expected;
  } cases[] = {
      {{}, 1},
      {{"/s250"}, 250},
      {{"/S"}, 1},
      {{"/Sabc"}, 1},
      {{"/S0"}, 1},
      {{"/S5000"}, 5000},
      {{"/S5001"}, 1},
      {{"-S250"}, 1},
      {{"S250"}, 1},
      {{"/S10", "/S20"}, 20},
      {{"/S10", "/X3", "other"}, 10},
      {{"/S 42"}, 42},
      {{"/S-3"}, 1},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const auto& a : c.args) shown += a + " ";
    EXPECT_EQ(StartSectorFromArguments(c.args, 5000), c.expected) << shown;
  }
}

TEST(Startup, Refusals) {
  // 80x25 is the smallest size accepted, so taking one column or one row away is enough for a
  // refusal.
  TerminalFacts good{true, true, std::string("xterm-256color"), 80, 25};
  EmsPageService plenty(true, 64);
  EXPECT_EQ(StartupRefusal(good, plenty), std::nullopt);

  // Works on a copy of the good facts, so a refusal can come from the one change alone.
  auto with = [&](auto change) {
    TerminalFacts t = good;
    change(t);
    return StartupRefusal(t, plenty);
  };
  EXPECT_EQ(with([](TerminalFacts& t) { t.stdinIsTerminal = false; }), "EGA/VGA only!");
  EXPECT_EQ(with([](TerminalFacts& t) { t.stdoutIsTerminal = false; }), "EGA/VGA only!");
  EXPECT_EQ(with([](TerminalFacts& t) { t.term.reset(); }), "EGA/VGA only!");
  EXPECT_EQ(with([](TerminalFacts& t) { t.term = "dumb"; }), "EGA/VGA only!");
  EXPECT_EQ(with([](TerminalFacts& t) { t.columns = 79; }),
            "Works in EGA and VGA 80x25 modes only.");
  EXPECT_EQ(with([](TerminalFacts& t) { t.rows = 24; }), "Works in EGA and VGA 80x25 modes only.");
  EXPECT_EQ(with([](TerminalFacts& t) {
              t.columns = 200;
              t.rows = 60;
            }),
            std::nullopt);

  // The page limit lies between 4 and 5: 4 pages are refused and 5 are enough.
  EXPECT_EQ(StartupRefusal(good, EmsPageService(false, 0)), "EMS is not installed!");
  EXPECT_EQ(StartupRefusal(good, EmsPageService(true, 4)), "Not enough EMS available!");
  EXPECT_EQ(StartupRefusal(good, EmsPageService(true, 5)), std::nullopt);
}

TEST(Startup, RefusalsSayWhatWasFound) {
  const TerminalFacts good{true, true, std::string("xterm-256color"), 80, 25};
  EmsPageService plenty(true, 64);
  struct Case {
    TerminalFacts terminal;
    std::string found;
  };
  TerminalFacts piped = good;
  piped.stdoutIsTerminal = false;
  TerminalFacts unset = good;
  unset.term.reset();
  TerminalFacts dumb = good;
  dumb.term = "dumb";
  TerminalFacts small = good;
  small.rows = 24;
  const Case cases[] = {
      {piped, "nvq: standard input and output must be a terminal."},
      {unset, "nvq: TERM is not set"},
      {dumb, "nvq: TERM is dumb, a terminal without cursor control"},
      {small, "nvq: this terminal is 80x24; NVQ needs at least 80x25."},
  };
  for (const Case& c : cases) {
    const std::optional<Refusal> refusal = StartupRefusal(c.terminal, plenty);
    // Stops here if there is no refusal, because the next line dereferences the optional.
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->found, c.found);
  }
  EXPECT_EQ(StartupRefusal(good, EmsPageService(true, 4))->found,
            "nvq: NVQ_EMS_PAGES gives 4 pages; NVQ needs at least 5.");
}

TEST(Startup, HelpShowsTheDirectoryInUseAndF1) {
  const std::string help = HelpText("/home/me/.local/share/nvq/");
  EXPECT_NE(help.find("Databases and options live in /home/me/.local/share/nvq/\n"),
            std::string::npos)
      << help;
  EXPECT_NE(help.find("F1"), std::string::npos);
  EXPECT_TRUE(help.starts_with("Usage: nvq [/S<sector>] [--help] [--version]\n"));
}

}  // namespace
}  // namespace nvq
