// The pool's lookups: keys, growth, collisions, letter case and first spellings.
#include "src/scanner/name_pool.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

namespace talint {
namespace {

// The scanner keys names in its buffer, the rest of the system keys texts;
// both must give one key, or a name read across a buffer boundary would
// enter the pool twice.
TEST(NamePoolTest, BufferAndTextKeysAgreeForEveryLength) {
  const NameSeed seed = random_name_seed();
  std::string letters;
  while (letters.size() < 2 * kPairedBytes) letters += "aZ_9bY8cX7dW6eV5fU4";
  for (std::size_t n = 1; n <= letters.size(); ++n) {
    unsigned char padded[2 * kPairedBytes + 16];
    std::memset(padded, 0xAA, sizeof padded);  // what follows the name must not count
    std::memcpy(padded, letters.data(), n);
    const NameKey a =
        n <= kShortName ? short_name_key(seed, padded, n) : long_name_key(seed, padded, n);
    const NameKey b = name_key(seed, std::string_view(letters.data(), n));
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
  EXPECT_NE(intern_name(pool, "a"), intern_name(pool, std::string_view("a\0", 2)));
  EXPECT_EQ(name_text(pool, intern_name(pool, "A@")), "a@");
}

// Texts are compared a word at a time: a difference at any place of a text of
// any length counts, unless it is only the case of a letter.
TEST(NamePoolTest, TextsDifferAtAnyPlaceButInTheCaseOfALetter) {
  const std::string base = "x@[`{0_\x80\xe0-.abcdefghijklmnopqrstuvwxyzABCDEFGHIJ";
  for (std::size_t n = 1; n <= base.size(); ++n) {
    const std::string a = base.substr(0, n);
    for (std::size_t k = 0; k < n; ++k) {
      std::string b = a;
      b[k] = static_cast<char>(b[k] ^ 0x20);  // the other case of a letter, else another byte
      const bool letter = std::isalpha(static_cast<unsigned char>(a[k])) != 0;
      EXPECT_EQ(names_equal(a, b) == 0, letter) << "length " << n << ", place " << k;
    }
    EXPECT_NE(names_equal(a, a + "x"), 0);
  }
}

// Names of every length, in two letter cases, under seeds that make all names
// of up to 8 characters (and many others) hash alike: each name keeps its
// index and first spelling, whatever the seed.
TEST(NamePoolTest, IndicesAndSpellingsDoNotDependOnTheSeed) {
  std::vector<std::string> names;
  const std::string chars = "abcdefghijklmnopqrstuvwxyz0123456789_";
  for (char a : chars.substr(0, 26)) {
    for (char b : chars) names.push_back(std::string(1, a) + b);
  }
  for (int i = 0; i < 3000; ++i) names.push_back("name" + std::to_string(i));
  for (std::size_t length : {15, 16, 17, 24, 40}) {
    for (int i = 0; i < 200; ++i) {
      std::string name = "x" + std::to_string(i);
      names.push_back(name + std::string(length - name.size(), 'q'));
    }
  }
  NameSeed zero{};
  NameSeed ones;
  std::memset(&ones, 0xFF, sizeof ones);
  ones.point = 1;
  for (const NameSeed& seed : {zero, ones, random_name_seed()}) {
    NamePool pool;
    pool.seed = seed;
    for (std::size_t i = 0; i < names.size(); ++i) {
      ASSERT_EQ(intern_name(pool, names[i]), static_cast<int32_t>(i)) << names[i];
    }
    for (std::size_t i = 0; i < names.size(); ++i) {
      std::string upper = names[i];
      for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      ASSERT_EQ(intern_name(pool, upper), static_cast<int32_t>(i)) << upper;
      ASSERT_EQ(name_text(pool, static_cast<int32_t>(i)), names[i]);
    }
    EXPECT_EQ(name_count(pool), static_cast<int32_t>(names.size()));
  }
}

// Long texts live in the pool's text blocks: many of them fill several
// blocks, one is longer than a block, and each keeps its first spelling and
// is found again whatever the case of its letters past its first word.
TEST(NamePoolTest, LongTextsKeepTheirSpellingsAcrossTextBlocks) {
  NamePool pool;
  std::vector<std::string> names;
  for (int i = 0; i < 3000; ++i)
    names.push_back("long_name_" + std::to_string(i) + "_kkkkkkkkkkkk");
  names.push_back(std::string(NamePool::kTextBlock + 1, 'z'));
  names.push_back("long_name_[tail]_kkkkkk");
  for (std::size_t i = 0; i < names.size(); ++i) {
    ASSERT_EQ(intern_name(pool, names[i]), static_cast<int32_t>(i)) << names[i];
  }
  for (std::size_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(name_text(pool, static_cast<int32_t>(i)), names[i]);
    std::string other = names[i];
    other[8] = static_cast<char>(std::toupper(static_cast<unsigned char>(other[8])));  // 2nd word
    other.back() = static_cast<char>(std::toupper(static_cast<unsigned char>(other.back())));
    EXPECT_EQ(intern_name(pool, other), static_cast<int32_t>(i)) << other;
  }
  // "[" and "{" differ only in the bit that folds letters.
  EXPECT_EQ(intern_name(pool, "long_name_{tail}_kkkkkk"), static_cast<int32_t>(names.size()));
  EXPECT_EQ(name_text(pool, static_cast<int32_t>(names.size()) - 1), "long_name_[tail]_kkkkkk");
}

// The chains double when the names outnumber them, first past 2^16 names and
// again past 2^17: every name, short or long, is found in its new chain with
// its index and first spelling, and a new name is still told from them.
TEST(NamePoolTest, NamesAreFoundAcrossEachDoublingOfTheChains) {
  NamePool pool;
  const std::size_t first_chains = pool.chain_count;
  ASSERT_EQ(first_chains, std::size_t{1} << NamePool::kFirstChainBits);
  std::vector<std::string> names;
  for (std::size_t i = 0; i < 2 * first_chains + 10; ++i) {
    std::string name = "n" + std::to_string(i);
    names.push_back(i % 5 == 0 ? name + "_past_sixteen_bytes" : name);
  }
  for (std::size_t i = 0; i < names.size(); ++i) {
    ASSERT_EQ(intern_name(pool, names[i]), static_cast<int32_t>(i)) << names[i];
    if (i + 1 == first_chains) {
      EXPECT_EQ(pool.chain_count, first_chains);
    } else if (i == first_chains) {
      EXPECT_EQ(pool.chain_count, 2 * first_chains);
    }
  }
  EXPECT_EQ(pool.chain_count, 4 * first_chains);
  for (std::size_t i = 0; i < names.size(); ++i) {
    std::string upper = names[i];
    upper[0] = 'N';
    ASSERT_EQ(intern_name(pool, upper), static_cast<int32_t>(i)) << upper;
    ASSERT_EQ(name_text(pool, static_cast<int32_t>(i)), names[i]);
  }
  EXPECT_EQ(intern_name(pool, "n_new"), static_cast<int32_t>(names.size()));
}

// With many chains from the start, a short name's entry still goes into a
// new chunk each 2^kChunkBits names: names on both sides of each chunk's end
// keep their indices and spellings.
TEST(NamePoolTest, ShortNamesAreKeptAcrossTheEndsOfChunks) {
  NamePool pool;
  expect_source_size(pool, uint64_t{1} << 20);
  const std::size_t count = 3 * (std::size_t{1} << NamePool::kChunkBits) + 1;
  for (std::size_t i = 0; i < count; ++i)
    ASSERT_EQ(intern_name(pool, "v" + std::to_string(i)), static_cast<int32_t>(i));
  EXPECT_EQ(pool.chunks.size(), 4u);
  for (std::size_t i = 0; i < count; ++i) {
    ASSERT_EQ(intern_name(pool, "V" + std::to_string(i)), static_cast<int32_t>(i));
    ASSERT_EQ(name_text(pool, static_cast<int32_t>(i)), "v" + std::to_string(i));
  }
}

// A key's size is a size_t: a name of 4 GiB and more whose first 16 bytes and
// hash agree with a name in the pool is no short name, and is compared whole.
TEST(NamePoolTest, ASizeOf4GiBOrMoreIsNoShortSize) {
  NamePool pool;
  for (std::string name : {"abcdefghijklmnop", "abcdefghijklmnopq"}) {
    const int32_t index = intern_name(pool, name);
    NameKey crafted = name_key(pool.seed, name);
    crafted.size += std::size_t{1} << 32;
    EXPECT_EQ(find_name(pool, crafted, name), -1) << name;
    EXPECT_EQ(intern_name(pool, name), index);
  }
}

}  // namespace
}  // namespace talint
