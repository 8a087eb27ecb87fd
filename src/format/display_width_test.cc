#include "src/format/display_width.h"

#include <gtest/gtest.h>

#include <string>

#include "src/ground/utf8.h"

namespace talint {
namespace {

TEST(DisplayWidthTest, WideCharactersTakeTwoColumns) {
  const struct {
    const char* character;
    int width;
  } cases[] = {
      {"a", 1},
      {"\xc3\xa4", 1},          // U+00E4
      {"\xe2\x82\xac", 1},      // U+20AC, the euro sign
      {"\xe1\x84\x80", 2},      // U+1100, the first Hangul jamo
      {"\xe3\x80\x80", 2},      // U+3000, the ideographic space
      {"\xe3\x80\xbf", 1},      // U+303F, just past a wide block
      {"\xe6\xbc\xa2", 2},      // U+6F22, a CJK ideograph
      {"\xea\xb0\x80", 2},      // U+AC00, a Hangul syllable
      {"\xef\xbc\xa1", 2},      // U+FF21, a fullwidth A
      {"\xef\xbd\xa1", 1},      // U+FF61, a halfwidth full stop
      {"\xe2\x8c\x9a", 2},      // U+231A, a watch
      {"\xe2\x9c\x85", 2},      // U+2705, a check mark
      {"\xe2\x9c\x93", 1},      // U+2713, a check mark shown as text
      {"\xf0\x9f\x98\x80", 2},  // U+1F600, a grinning face
      {"\xf0\x9f\xa7\xbf", 2},  // U+1F9FF, the end of a block
      {"\xf0\x9f\x84\x80", 1},  // U+1F100, a digit with a full stop
      {"\xf0\xa0\x80\x80", 2},  // U+20000, an ideograph of plane 2
      {"\xf3\xa0\x80\x81", 1},  // U+E0001, a tag
  };
  for (const auto& c : cases) {
    const std::string text = c.character;
    EXPECT_EQ(display_width(text, 0, utf8_length(text, 0)), c.width) << text;
  }
}

}  // namespace
}  // namespace talint
