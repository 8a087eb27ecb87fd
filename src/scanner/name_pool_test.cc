// The pool's lookups: keys, growth, letter case and first spellings.
#include "src/scanner/name_pool.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace talint {
namespace {

// The scanner keys names in its buffer, the rest of the system keys texts;
// both must give one key, or a name read across a buffer boundary would
// enter the pool twice.
TEST(NamePoolTest, BufferAndTextKeysAgreeForEveryLength) {
  const std::string letters = "aZ_9bY8cX7dW6eV5fU4gT3hS2iR1jQ0kPlOmNnMoLpKqJrIsHtGuFvEwDxCyBzA";
  for (std::size_t n = 0; n <= 40; ++n) {
    unsigned char padded[64 + 16];
    std::memset(padded, 0xAA, sizeof padded);  // what follows the name must not count
    std::memcpy(padded, letters.data(), n);
    const NameKey a = name_key_padded(padded, n);
    const NameKey b = name_key(std::string_view(letters.data(), n));
    EXPECT_EQ(a.hash, b.hash) << n;
    EXPECT_EQ(a.size, b.size) << n;
    EXPECT_EQ(a.head[0], b.head[0]) << n;
    EXPECT_EQ(a.head[1], b.head[1]) << n;
  }
}

// Case-folding is exact for any text, not only for identifiers.
TEST(NamePoolTest, TextsThatAreNoNamesCompareExactly) {
  NamePool pool;
  EXPECT_NE(intern_name(pool, "a@"), intern_name(pool, "a`"));
  EXPECT_NE(intern_name(pool, "[x"), intern_name(pool, "{x"));
  EXPECT_EQ(intern_name(pool, "ab-c"), intern_name(pool, "AB-C"));
  EXPECT_NE(intern_name(pool, "a1"), intern_name(pool, "a\x11"));
}

TEST(NamePoolTest, ManyNamesKeepTheirIndicesAndFirstSpellings) {
  NamePool pool;
  const int count = 60000;  // the pool grows several times
  for (int i = 0; i < count; ++i) EXPECT_EQ(intern_name(pool, "name" + std::to_string(i)), i);
  std::string long_prefix(20, 'q');
  EXPECT_NE(intern_name(pool, long_prefix + "1"), intern_name(pool, long_prefix + "2"));
  for (int i = 0; i < count; i += 7) {
    ASSERT_EQ(intern_name(pool, "NAME" + std::to_string(i)), i);
    ASSERT_EQ(name_text(pool, i), "name" + std::to_string(i));
  }
  EXPECT_EQ(name_count(pool), count + 2);
}

}  // namespace
}  // namespace talint
