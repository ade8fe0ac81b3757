/*
 * Checks the default CIM byte sequence and the text form in which a sequence is written: printable
 * characters, \xNN for a byte and a doubled backslash for a backslash.
 */
#include "online/cim_sequence.h"

#include <gtest/gtest.h>

namespace nvq {
namespace {

TEST(CimSequenceTest, DefaultIsSixHighBytesAndThreeSmallLetters) {
  ASSERT_EQ(kDefaultCimSequence.size(), 9u);
  for (std::size_t i = 0; i < 6; ++i) {
    // Where char is signed, these bytes are negative and would fail the comparison without the
    // cast.
    EXPECT_GE(static_cast<unsigned char>(kDefaultCimSequence[i]), 0x80) << i;
  }
  for (std::size_t i = 6; i < 9; ++i) {
    EXPECT_TRUE(kDefaultCimSequence[i] >= 'a' && kDefaultCimSequence[i] <= 'z') << i;
  }
  EXPECT_EQ(ParseCimSequence(WriteCimSequence(kDefaultCimSequence)),
            std::string(kDefaultCimSequence));
}

TEST(CimSequenceTest, WrittenForms) {
  struct Case {
    const char* text;
    std::optional<std::string> bytes;
  };
  // Hex digits may be in either case, but there must be two. Other escapes, control characters and
  // empty text give no sequence.
  const Case cases[] = {
      {"abc", "abc"},         {"\\xC4\\xb3x", "\xC4\xB3x"}, {"a\\\\b", "a\\b"},
      {"\\x4", std::nullopt}, {"\\xG0", std::nullopt},      {"\\", std::nullopt},
      {"\\n", std::nullopt},  {"a\tb", std::nullopt},       {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseCimSequence(c.text), c.bytes) << c.text;
}

}  // namespace
}  // namespace nvq
