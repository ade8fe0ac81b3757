/*
 * Covers the options file, the program's settings text and the choice of the program directory.
 * The options file has a fixed binary layout, so its tests look at single offsets, at sizes one
 * byte off and at values too large for their fields. The settings text is parsed into a result
 * that holds either the settings or a reason with file name and line, and a missing file counts as
 * defaults. The directory tests take away one input after another to show which one wins and when
 * a directory is created.
 */
#include "settings/options.h"

#include <gtest/gtest.h>

#include <cstring>

#include "settings/program_config.h"
#include "settings/program_dir.h"
#include "support/fake_environment.h"
#include "support/temp_dir.h"

namespace nvq {
namespace {

using test::TempDir;

TEST(Options, StartValues) {
  Options o;
  ModemOptions m;
  EXPECT_EQ(o.OptionFlags, 0);
  EXPECT_EQ(o.AutoLoadFile.Length, 0);
  EXPECT_EQ(o.LogDirectory.Length, 0);
  EXPECT_EQ(o.LeastAmount, 500);
  EXPECT_EQ(o.MinTunnelDepth, 3);
  // The sum is 0 only if each of the five is 0, since none of them can be negative.
  EXPECT_EQ(m.Parity + m.Port + m.Speed + m.DataBits + m.StopBits, 0);
}

// The layout is the flags at 0, the file name's length at 1 and its 12 characters from 2, the
// least amount at 14, the directory's length at 16 and its 67 characters from 17, the tunnel depth
// at 84 and five 16-bit modem values from 85. That gives 1 + 13 + 2 + 68 + 1 + 10 = 95 bytes.
TEST(Options, FileRoundTripIs95BytesInTheDocumentedLayout) {
  TempDir dir;
  Options o;
  o.OptionFlags = kOptDatabaseAutoLoad | kOptKnownTunnelsOnly;
  o.AutoLoadFile.Set("demo.dtb");
  o.LeastAmount = 1234;
  o.LogDirectory.Set("/home/me/logs/");
  o.MinTunnelDepth = 7;
  ModemOptions m{3, 1, 5, 1, 0};  // Even, COM 2, 9600, 8, 1
  ASSERT_EQ(SaveOptionsFile(RealFileSystem(), dir.File(kOptionsFileName), o, m).status,
            OptionsFileStatus::kOk);
  const std::string bytes = test::ReadFileBytes(dir.File(kOptionsFileName));
  ASSERT_EQ(bytes.size(), 95u);
  EXPECT_EQ(bytes[0], 5);
  // The length byte is a literal of its own, because in "\x08demo" the letters d and e would be
  // read as further hex digits.
  EXPECT_EQ(bytes.substr(1, 9), std::string("\x08") + "demo.dtb");
  // The low byte comes first: 210 + 4 * 256 = 1234. Without the casts a signed char would turn 210
  // into a negative number and spoil the result.
  EXPECT_EQ(static_cast<unsigned char>(bytes[14]) | static_cast<unsigned char>(bytes[15]) << 8,
            1234);
  EXPECT_EQ(bytes[16], 14);
  EXPECT_EQ(bytes[84], 7);
  // Parity, port, speed, data bits and stop bits, two bytes each with the low one first. The
  // length is passed to the string below because the zeros would end it early.
  const char modem[] = {3, 0, 1, 0, 5, 0, 1, 0, 0, 0};
  EXPECT_EQ(bytes.substr(85), std::string(modem, 10));

  Options back;
  ModemOptions backModem;
  ASSERT_EQ(LoadOptionsFile(RealFileSystem(), dir.File(kOptionsFileName), back, backModem).status,
            OptionsFileStatus::kOk);
  // Compares the objects byte by byte, so the unused rest of both texts has to come back as well,
  // not only the characters within their lengths.
  EXPECT_EQ(std::memcmp(&back, &o, sizeof o), 0);
  EXPECT_EQ(std::memcmp(&backModem, &m, sizeof m), 0);
}

TEST(Options, ShortOrMissingFilesChangeNothing) {
  TempDir dir;
  Options o;
  o.LeastAmount = 42;
  ModemOptions m{1, 1, 1, 1, 1};
  EXPECT_EQ(LoadOptionsFile(RealFileSystem(), dir.File("none.cfg"), o, m).status,
            OptionsFileStatus::kMissing);
  // One byte short of a full file. Had it been taken over all the same, LeastAmount would be
  // 0x0101 = 257 and not 42.
  test::WriteFileBytes(dir.File("short.cfg"), std::string(94, '\x01'));
  EXPECT_EQ(LoadOptionsFile(RealFileSystem(), dir.File("short.cfg"), o, m).status,
            OptionsFileStatus::kTooShort);
  EXPECT_EQ(o.LeastAmount, 42);
  EXPECT_EQ(m.Port, 1);

  // More than the 95 bytes of an options file: not one, and read no further.
  test::WriteFileBytes(dir.File("long.cfg"), std::string(96, '\x01'));
  // /dev/zero has no end and gives no useful size beforehand, so a loader that read everything
  // before checking would not return.
  for (const std::string& path : {dir.File("long.cfg"), std::string("/dev/zero")}) {
    EXPECT_EQ(LoadOptionsFile(RealFileSystem(), path, o, m).status, OptionsFileStatus::kTooLarge)
        << path;
  }
  EXPECT_EQ(o.LeastAmount, 42);
  EXPECT_EQ(m.Port, 1);
}

TEST(Options, LoadedValuesCannotOverflowTheirFields) {
  // The file has the right size, so it is accepted and its values are corrected one by one. An
  // uncorrected length would make Str() read past the end of its text field.
  TempDir dir;
  std::string bytes(95, '\0');
  bytes[1] = static_cast<char>(200);   // file name length beyond 12
  bytes[16] = static_cast<char>(255);  // directory length beyond 67
  const std::uint16_t modem[5] = {5, 4, 7, 2, 9};
  std::memcpy(bytes.data() + 85, modem, sizeof modem);
  test::WriteFileBytes(dir.File("odd.cfg"), bytes);
  Options o;
  ModemOptions m{1, 1, 1, 1, 1};
  ASSERT_EQ(LoadOptionsFile(RealFileSystem(), dir.File("odd.cfg"), o, m).status,
            OptionsFileStatus::kOk);
  EXPECT_EQ(o.AutoLoadFile.Length, 12);
  EXPECT_EQ(o.LogDirectory.Length, 67);
  EXPECT_EQ(o.LogDirectory.Str().size(), 67u);
  // All five start at 1 and the file holds other numbers, so a sum of 0 shows that each bad choice
  // was replaced by the first one, neither kept nor left as it was.
  EXPECT_EQ(m.Parity + m.Port + m.Speed + m.DataBits + m.StopBits, 0);
}

TEST(ProgramConfig, DefaultsKeysAndErrors) {
  ProgramConfigResult empty = ParseProgramConfig("", "nvq.toml");
  EXPECT_TRUE(empty.ok());
  EXPECT_EQ(empty.config.print.command, "lp");
  EXPECT_FALSE(empty.config.capture.stripAnsi);
  EXPECT_EQ(empty.config.lines.com[0], "/dev/ttyS0");
  EXPECT_EQ(empty.config.lines.com[3], "/dev/ttyS3");

  // A key changes only its own entry: com2 is index 1, and com[0] keeps its default.
  ProgramConfigResult lines =
      ParseProgramConfig("[lines]\ncom2 = \"telnet://127.0.0.1:2002\"\n", "nvq.toml");
  ASSERT_TRUE(lines.ok()) << lines.reason;
  EXPECT_EQ(lines.config.lines.com[0], "/dev/ttyS0");
  EXPECT_EQ(lines.config.lines.com[1], "telnet://127.0.0.1:2002");
  EXPECT_EQ(ParseProgramConfig("[lines]\ncom4 = 4\n", "nvq.toml").reason,
            "nvq.toml:2: lines.com4 must be a string");

  EXPECT_EQ(empty.config.proxy.listen, "") << "no proxy unless asked for";
  EXPECT_EQ(
      ParseProgramConfig("[proxy]\nlisten = \"127.0.0.1:2300\"\n", "nvq.toml").config.proxy.listen,
      "127.0.0.1:2300");
  EXPECT_EQ(ParseProgramConfig("[proxy]\nlisten = 2300\n", "nvq.toml").reason,
            "nvq.toml:2: proxy.listen must be a string");

  // In the result 0 means that no number was given. It cannot be confused with a setting, since
  // the file may only give 1 to 256.
  EXPECT_EQ(empty.config.online.pipeline, 0) << "the job's own default";
  EXPECT_EQ(ParseProgramConfig("[online]\npipeline = 32\n", "nvq.toml").config.online.pipeline, 32);
  // Just below and just above the range, a string and a fraction all get the same message, so a
  // fraction is not rounded.
  for (const char* text : {"[online]\npipeline = 0\n", "[online]\npipeline = 257\n",
                           "[online]\npipeline = \"8\"\n", "[online]\npipeline = 1.5\n"}) {
    EXPECT_EQ(ParseProgramConfig(text, "nvq.toml").reason,
              "nvq.toml:2: online.pipeline must be a whole number from 1 to 256")
        << text;
  }

  ProgramConfigResult set = ParseProgramConfig(
      "[print]\ncommand = \"lpr -P desk\"\n[capture]\nstrip_ansi = true\n", "nvq.toml");
  ASSERT_TRUE(set.ok()) << set.reason;
  EXPECT_EQ(set.config.print.command, "lpr -P desk");
  EXPECT_TRUE(set.config.capture.stripAnsi);

  ProgramConfigResult broken = ParseProgramConfig("[print]\n\ncommand = = 3\n", "nvq.toml");
  EXPECT_FALSE(broken.ok());
  // Only the beginning is compared: rfind from position 0 matches just there. The text after it
  // describes a syntax error in words this test does not fix, while the line number, blank line
  // counted, must be right.
  EXPECT_EQ(broken.reason.rfind("nvq.toml:3: ", 0), 0u) << broken.reason;

  // A number is not converted to true or false.
  ProgramConfigResult wrongType = ParseProgramConfig("[capture]\nstrip_ansi = 1\n", "nvq.toml");
  EXPECT_FALSE(wrongType.ok());
  EXPECT_EQ(wrongType.reason, "nvq.toml:2: capture.strip_ansi must be true or false");

  TempDir dir;
  EXPECT_TRUE(LoadProgramConfig(RealFileSystem(), dir.File("nvq.toml")).ok());

  // Newlines alone are a valid file without settings, so only the size can matter here. Exactly
  // the maximum is accepted and one byte more is refused.
  test::WriteFileBytes(dir.File("nvq.toml"), std::string(kMaxProgramConfigBytes, '\n'));
  EXPECT_TRUE(LoadProgramConfig(RealFileSystem(), dir.File("nvq.toml")).ok());
  test::WriteFileBytes(dir.File("nvq.toml"), std::string(kMaxProgramConfigBytes + 1, '\n'));
  const ProgramConfigResult large = LoadProgramConfig(RealFileSystem(), dir.File("nvq.toml"));
  EXPECT_FALSE(large.ok());
  EXPECT_EQ(large.reason,
            dir.File("nvq.toml") + ": larger than 65536 bytes, which no settings file needs");
  EXPECT_FALSE(LoadProgramConfig(RealFileSystem(), "/dev/zero").ok());
}

TEST(ProgramConfig, AnUnknownSectionOrKeyIsAnError) {
  const std::pair<const char*, const char*> cases[] = {
      {"[capture]\nstrip_ansi = true\n[print]\ncommnd = \"lp\"\n",
       "nvq.toml:4: unknown key 'commnd' in [print]"},
      {"[printer]\ncommand = \"lp\"\n", "nvq.toml:1: unknown section [printer]"},
      {"command = \"lp\"\n", "nvq.toml:1: unknown key 'command' outside a section"},
      {"[print]\ncommand = 3\ncolour = true\n", "nvq.toml:2: print.command must be a string"},
      {"[print]\n[print.options]\nx = 1\n", "nvq.toml:2: unknown key 'options' in [print]"},
  };
  for (const auto& [text, message] : cases) {
    const ProgramConfigResult result = ParseProgramConfig(text, "nvq.toml");
    EXPECT_FALSE(result.ok()) << text;
    EXPECT_EQ(result.reason, message) << text;
    EXPECT_EQ(result.config.print.command, "lp") << "nothing of a faulty file is used";
  }
}

TEST(ProgramConfig, AMissingFileGivesTheDefaults) {
  TempDir dir;
  EXPECT_TRUE(LoadProgramConfig(RealFileSystem(), dir.File("nvq.toml")).ok());
}

TEST(ProgramDir, InputsFromTheEnvironment) {
  test::FakeEnvironment env;
  // An empty value must not count as a choice, because NVQ_HOME comes before the other two and
  // would hide them.
  env.variables = {{"NVQ_HOME", ""}, {"XDG_DATA_HOME", "/data"}, {"HOME", "/home/me"}};
  const ProgramDirInputs inputs = ProgramDirInputsFromEnvironment(env);
  EXPECT_EQ(inputs.nvqHome, std::nullopt) << "an empty variable counts as unset";
  EXPECT_EQ(inputs.xdgDataHome, "/data");
  EXPECT_EQ(inputs.home, "/home/me");
}

// NVQ_HOME is used as it stands, XDG_DATA_HOME gets "nvq/" added and HOME gets
// ".local/share/nvq/". The result ends in a slash, so file names can be appended directly. Missing
// parent directories are created too, as "home dir" shows.
TEST(ProgramDir, PrecedenceAndCreation) {
  TempDir dir;
  ProgramDirInputs inputs;
  inputs.nvqHome = dir.File("home dir/nvq");
  inputs.xdgDataHome = dir.File("data");
  inputs.home = dir.File("home");
  EXPECT_EQ(ResolveProgramDir(inputs, RealFileSystem()), dir.File("home dir/nvq/"));
  EXPECT_TRUE(RealFileSystem().IsDirectory(dir.File("home dir/nvq/"))) << "created on first use";

  inputs.nvqHome.reset();
  // Has to come before the call of ResolveProgramDir below, which creates this directory.
  // Afterwards it could no longer be shown that the path alone creates nothing.
  EXPECT_EQ(ProgramDirPath(inputs), dir.File("data/nvq/"));
  EXPECT_FALSE(RealFileSystem().IsDirectory(dir.File("data/nvq/")))
      << "the path alone creates nothing";
  EXPECT_EQ(ResolveProgramDir(inputs, RealFileSystem()), dir.File("data/nvq/"));
  EXPECT_TRUE(RealFileSystem().IsDirectory(dir.File("data/nvq/")));

  inputs.xdgDataHome.reset();
  EXPECT_EQ(ResolveProgramDir(inputs, RealFileSystem()), dir.File("home/.local/share/nvq/"));

  // A directory cannot be created below a plain file. The result is empty although HOME would
  // still do: a chosen directory that fails is not silently replaced by the next one.
  test::WriteFileBytes(dir.File("plain"), "a file, not a directory");
  inputs.nvqHome = dir.File("plain/nvq");
  EXPECT_EQ(ResolveProgramDir(inputs, RealFileSystem()), std::nullopt);
}

}  // namespace
}  // namespace nvq
