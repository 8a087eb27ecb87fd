#include "src/ground/utf8.h"

#include <gtest/gtest.h>

namespace talint {
namespace {

// A bad sequence's length is that of its maximal subpart: the bytes up to
// the first that no well-formed character could have there, and never
// past the end of the text.
TEST(Utf8Test, ABadSequenceIsAsLongAsItsMaximalSubpart) {
  const struct {
    std::string_view bytes;
    std::size_t length;
    bool valid;
  } cases[] = {
      {"", 1, true},
      {"\xc3\xa9", 2, true},
      {"\xf0\x9f\x98\x80", 4, true},
      {"\xf0\x9f\x98", 3, false},  // cut short by the end
      {"\xf0\x9f\x98x", 3, false},
      {"\xe2\x28\xa1", 1, false},  // the second byte is no continuation
      {"\xe0\x80\x80", 1, false},  // overlong: E0 takes A0 to BF next
      {"\xed\xa0\x80", 1, false},  // a surrogate
      {"\xf4\x8f\xbf", 3, false},
      {"\xf4\x90\x80\x80", 1, false},  // past U+10FFFF
      {"\xa9\xa9", 1, false},
      {"\xc3\xa9\xa9", 2, true},
  };
  for (const auto& c : cases) {
    const Utf8Sequence s = utf8_sequence(c.bytes, 0);
    EXPECT_EQ(s.length, c.length) << testing::PrintToString(c.bytes);
    EXPECT_EQ(s.valid, c.valid) << testing::PrintToString(c.bytes);
  }
}

}  // namespace
}  // namespace talint
