/*
 * Follows the CIM sequence from the text of the settings file to its bytes. A value of the wrong
 * type is already refused by the parser of the file, while a string with a bad escape passes there
 * and is refused by CimSequenceOf.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "online/cim_sequence.h"
#include "online/cim_setting.h"
#include "settings/program_config.h"

namespace nvq {
namespace {

TEST(CimSetting, ReadsTheSequenceFromNvqToml) {
  struct Case {
    std::string toml;
    std::optional<std::string> bytes;
    std::string message;
  };
  // TOML keeps backslashes in single quotes as they are, so the escapes reach the sequence parser
  // undecoded. The blank line in the last case shows that the reported line number counts every
  // line of the file.
  const std::vector<Case> cases = {
      {"", std::string(kDefaultCimSequence), ""},
      {"[online]\n", std::string(kDefaultCimSequence), ""},
      {"[online]\ncim_sequence = '\\xC8\\xB2\\xDA\\xBF\\xC0\\xD9xyz'\n",
       "\xC8\xB2\xDA\xBF\xC0\xD9xyz", ""},
      {"[online]\ncim_sequence = \"cim\"\n", "cim", ""},
      {"[online]\n\ncim_sequence = '\\x4'\n", std::nullopt,
       "nvq.toml:3: online.cim_sequence must be printable characters and \\xNN escapes (two hex "
       "digits), \\\\ for a backslash"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.toml);
    const ProgramConfigResult config = ParseProgramConfig(c.toml, "nvq.toml");
    ASSERT_TRUE(config.ok) << config.message;
    std::string message;
    EXPECT_EQ(CimSequenceOf(config.config, "nvq.toml", message), c.bytes);
    EXPECT_EQ(message, c.message);
  }
  EXPECT_EQ(ParseProgramConfig("[online]\ncim_sequence = 3\n", "nvq.toml").message,
            "nvq.toml:2: online.cim_sequence must be a string");
}

}  // namespace
}  // namespace nvq
