#include "src/ground/escaped_text.h"

#include <gtest/gtest.h>

#include <string>

namespace talint {
namespace {

struct EscapeCase {
  std::string text;
  std::string controls;              // escape_controls
  std::string controls_and_invalid;  // escape_controls_and_invalid
};

TEST(EscapedTextTest, ControlBytesAndInvalidBytes) {
  const EscapeCase cases[] = {
      {"prog.src", "prog.src", "prog.src"},
      {"", "", ""},
      // A line end that would start a line of its own, and a title-setting sequence.
      {"a\nevil.src:9:1: error: x", "a<0a>evil.src:9:1: error: x", "a<0a>evil.src:9:1: error: x"},
      {"\x1b]0;t\x07.src", "<1b>]0;t<07>.src", "<1b>]0;t<07>.src"},
      {"\t\r\x7f", "<09><0d><7f>", "<09><0d><7f>"},
      // U+0085, a C1 control in UTF-8: both its bytes.
      {"a\xc2\x85z", "a<c2><85>z", "a<c2><85>z"},
      // U+00A0 and U+00E4 are no controls; a lone lead byte and 0xFF are not UTF-8.
      {"\xc2\xa0\xc3\xa4", "\xc2\xa0\xc3\xa4", "\xc2\xa0\xc3\xa4"},
      {"x\xc3;", "x\xc3;", "x<c3>;"},
      {"\xff", "\xff", "<ff>"},
      {"\xc2", "\xc2", "<c2>"},
      {"\xf0\x9f\x98\x80\x85", "\xf0\x9f\x98\x80\x85", "\xf0\x9f\x98\x80<85>"},
  };
  for (const EscapeCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.text));
    EXPECT_EQ(escape_controls(c.text), c.controls);
    EXPECT_EQ(escape_controls_and_invalid(c.text), c.controls_and_invalid);
  }
}

}  // namespace
}  // namespace talint
