#include "src/scanner/name_key.h"

#include <cstring>
#include <random>

#include "src/scanner/char_class.h"

namespace talint {

namespace {

// The word of up to 8 bytes at p, zero past them, reading no byte beyond.
uint64_t load_tail(const unsigned char* p, std::size_t n) {
  if (n >= 8) return load_word(p);
  uint64_t w = 0;
  for (std::size_t i = 0; i < n; ++i) w |= uint64_t{p[i]} << (8 * i);
  return w;
}

// SplitMix64: spreads one random number over the words of the seed.
uint64_t next_mixed(uint64_t& state) {
  uint64_t z = (state += 0x9E3779B97F4A7C15u);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
  return z ^ (z >> 31);
}

}  // namespace

NameSeed random_name_seed() {
  std::random_device device;
  uint64_t state = (uint64_t{device()} << 32) ^ device();
  NameSeed seed;
  seed.odd = next_mixed(state) | 1;
  for (uint64_t& a : seed.pair) a = next_mixed(state);
  seed.add = next_mixed(state);
  constexpr uint64_t kPrime = (uint64_t{1} << 61) - 1;
  seed.point = next_mixed(state) % (kPrime - 1) + 1;
  return seed;
}

NameKey name_key(const NameSeed& seed, std::string_view text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  bool is_name = true;
  for (unsigned char c : text) is_name = is_name && (kCharTables.bits[c] & kNameBit);
  if (is_name && n >= 1 && n <= kShortName) {
    unsigned char padded[2 * kShortName] = {};
    std::memcpy(padded, p, n);
    return short_name_key(seed, padded, n);
  }
  // Folded as a name or as any text: equal texts give equal words either way,
  // and a name never equals a text that is none.
  return long_key(seed, n, [=](std::size_t i) {
    const uint64_t w = load_tail(p + i, n - i);
    return is_name ? fold_name_word(w) : fold_word(w);
  });
}

namespace {

inline unsigned char fold(unsigned char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - ('a' - 'A')) : c;
}

}  // namespace

int names_equal(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return 1;
  std::size_t i = 0;
  // Eight bytes at a time while the spellings agree exactly, as most repeats
  // of a name do: 2% fewer instructions for a program of long names.
  while (i + 8 <= a.size() && std::memcmp(a.data() + i, b.data() + i, 8) == 0) i += 8;
  for (; i < a.size(); ++i) {
    if (fold(static_cast<unsigned char>(a[i])) != fold(static_cast<unsigned char>(b[i]))) return 1;
  }
  return 0;
}

}  // namespace talint
