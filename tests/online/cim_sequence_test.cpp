/*
 * Checks the written form of a CIM key sequence in both directions: printable characters stand for
 * themselves, a backslash starts an escape, and malformed text gives no value.
 */
#include "online/cim_sequence.h"

#include <gtest/gtest.h>

namespace nvq {
namespace {

TEST(CimSequenceTest, DefaultEntersTheInterrogationModeAndAsksForWarpsAndPorts) {
  EXPECT_EQ(kDefaultCimSequence, "^IRQ");
  EXPECT_EQ(WriteCimSequence(kDefaultCimSequence), "^IRQ") << "written as it is in nvq.toml";
  EXPECT_EQ(ParseCimSequence(WriteCimSequence(kDefaultCimSequence)),
            std::string(kDefaultCimSequence));
}

TEST(CimSequenceTest, WrittenForms) {
  struct Case {
    const char* text;
    std::optional<std::string> bytes;
  };
  // An escape takes two hex digits in either case; a raw tab or empty text is refused.
  const Case cases[] = {
      {"abc", "abc"},         {"\\xC4\\xb3x", "\xC4\xB3x"}, {"a\\\\b", "a\\b"},
      {"\\x4", std::nullopt}, {"\\xG0", std::nullopt},      {"\\", std::nullopt},
      {"\\n", std::nullopt},  {"a\tb", std::nullopt},       {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseCimSequence(c.text), c.bytes) << c.text;
}

}  // namespace
}  // namespace nvq
