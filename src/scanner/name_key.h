// The key by which the name pool looks names up: a short name folded to upper
// case, eight bytes to a word, and a hash keyed with a seed drawn for each run,
// so that no choice of names makes the hashes agree more often than chance.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace talint {

// The longest name that its key holds whole.
inline constexpr std::size_t kShortName = 16;

struct NameKey {
  uint64_t head[2] = {0, 0};  // a short name folded to upper case, zero past its end; else zero
  std::size_t size = 0;       // the text's length
  uint32_t hash = 0;          // of the whole text, with the pool's seed
};

// A key that holds its name whole: a name of 1 to kShortName identifier
// characters, whose first folded byte is never zero. Every other text is
// compared in full.
inline bool is_short_key(const NameKey& key) { return key.size <= kShortName && key.head[0] != 0; }

// A text that is no short name is hashed word by word, with random numbers
// of its own for each word, when it has at most this many bytes.
inline constexpr std::size_t kPairedBytes = 64;

// The random numbers of one run's hash. The hash of a name of up to 8
// characters is the high half of its word times an odd random number
// (multiply-shift: two such names agree in the top b bits of the hash with a
// probability of at most 2 / 2^b). Longer texts multiply the two 32-bit
// halves of each word, each plus a random number, and keep the high half of
// the sum of these products and a random number (pair multiply-shift, with the
// same bound); a text that is no short name adds its length as one more word.
// A text of more than kPairedBytes is first reduced to one word by a
// polynomial with a random point modulo the prime 2^61 - 1.
struct NameSeed {
  uint64_t odd;
  uint64_t pair[2 * (kPairedBytes / 8 + 1)];  // two for each word, two for the length
  uint64_t add;
  uint64_t point;  // 1 .. 2^61 - 2
};

NameSeed random_name_seed();

// The bytes of a text of up to 8 characters as a word, zero past its end.
constexpr uint64_t word_of(const char* text) {
  uint64_t w = 0;
  for (int i = 0; text[i] != 0; ++i) w |= uint64_t{static_cast<unsigned char>(text[i])} << (8 * i);
  return w;
}

// Folds identifier characters (letters, digits, "_"): clearing bit 5 of each
// byte turns "a".."z" into "A".."Z" and keeps every other pair of identifier
// characters apart (digits become 0x10..0x19, "_" stays).
constexpr uint64_t fold_name_word(uint64_t w) { return w & 0xDFDFDFDFDFDFDFDFu; }

// Folds any bytes: every "a".."z" becomes "A".."Z", all other bytes stay.
constexpr uint64_t fold_word(uint64_t w) {
  constexpr uint64_t kOnes = 0x0101010101010101u;
  constexpr uint64_t kHigh = 0x8080808080808080u;
  uint64_t low7 = w & ~kHigh;
  uint64_t at_least_a = low7 + kOnes * (0x80 - 'a');     // bit 7 set where low7 >= 'a'
  uint64_t above_z = low7 + kOnes * (0x80 - ('z' + 1));  // bit 7 set where low7 > 'z'
  uint64_t lower = at_least_a & ~above_z & ~w & kHigh;   // and the byte itself is below 128
  return w - (lower >> 2);                               // 0x80 >> 2 is the case bit 0x20
}

// The first `n` (1..8) bytes of the word, the rest cleared.
constexpr uint64_t keep_bytes(uint64_t w, std::size_t n) {
  return w & (~uint64_t{0} >> (64 - 8 * n));
}

inline uint64_t load_word(const unsigned char* p) {
  uint64_t w;
  std::memcpy(&w, p, sizeof w);
  return w;
}

// The hash of one word, of a name of up to 8 characters.
inline uint32_t word_hash(const NameSeed& seed, uint64_t w) {
  return static_cast<uint32_t>((seed.odd * w) >> 32);
}

// The product for word `j` of a text.
inline uint64_t pair_term(const NameSeed& seed, std::size_t j, uint64_t w) {
  return (seed.pair[2 * j] + (w & 0xFFFFFFFFu)) * (seed.pair[2 * j + 1] + (w >> 32));
}

// The hash of two words.
inline uint32_t pair_hash(const NameSeed& seed, uint64_t w0, uint64_t w1) {
  return static_cast<uint32_t>((seed.add + pair_term(seed, 0, w0) + pair_term(seed, 1, w1)) >> 32);
}

// The hash of a short name by its folded words; a name of up to 8 characters
// has no second word.
inline uint32_t short_name_hash(const NameSeed& seed, uint64_t head0, uint64_t head1) {
  return head1 == 0 ? word_hash(seed, head0) : pair_hash(seed, head0, head1);
}

// The key of a name of 1 to kShortName characters at `p`, which must be
// followed by at least 16 readable bytes (the source buffer's slack
// guarantees it).
inline NameKey short_name_key(const NameSeed& seed, const unsigned char* p, std::size_t n) {
  NameKey key;
  key.size = n;
  uint64_t w0 = load_word(p);
  uint64_t w1 = load_word(p + 8);
  if (n <= 8) {
    key.head[0] = fold_name_word(keep_bytes(w0, n));
    key.hash = word_hash(seed, key.head[0]);
  } else {
    key.head[0] = fold_name_word(w0);
    key.head[1] = fold_name_word(keep_bytes(w1, n - 8));
    key.hash = pair_hash(seed, key.head[0], key.head[1]);
  }
  return key;
}

// h * point + c modulo 2^61 - 1, for h and point below it and c below 2^32.
inline uint64_t polynomial_step(uint64_t h, uint64_t point, uint64_t c) {
  constexpr uint64_t kPrime = (uint64_t{1} << 61) - 1;
  __extension__ using Wide = unsigned __int128;
  Wide x = static_cast<Wide>(h) * point + c;
  uint64_t y = (static_cast<uint64_t>(x) & kPrime) + static_cast<uint64_t>(x >> 61);
  y = (y & kPrime) + (y >> 61);
  return y >= kPrime ? y - kPrime : y;
}

// The key of a long text of `n` bytes whose pair sum is `h`.
inline NameKey long_key_of_sum(std::size_t n, uint64_t h) {
  NameKey key;
  key.size = n;
  key.hash = static_cast<uint32_t>(h >> 32);
  return key;
}

// The key of a text of `n` bytes that is no short name; word(i) gives its
// folded word at byte i, zero past its end.
template <class Word>
NameKey long_key(const NameSeed& seed, std::size_t n, Word word) {
  uint64_t h = seed.add + pair_term(seed, kPairedBytes / 8, n);
  if (n <= kPairedBytes) {
    for (std::size_t i = 0; i < n; i += 8) h += pair_term(seed, i / 8, word(i));
  } else {
    uint64_t reduced = 0;
    for (std::size_t i = 0; i < n; i += 8) {
      const uint64_t w = word(i);
      reduced = polynomial_step(reduced, seed.point, w & 0xFFFFFFFFu);
      reduced = polynomial_step(reduced, seed.point, w >> 32);
    }
    h += pair_term(seed, 0, reduced);
  }
  return long_key_of_sum(n, h);
}

// The key of a name of more than kShortName characters at `p`, which must be
// followed by at least 8 readable bytes.
inline NameKey long_name_key(const NameSeed& seed, const unsigned char* p, std::size_t n) {
  // The same sum for three words, unrolled: 1.5% fewer instructions per
  // source byte on the declarations.
  if (n <= 24) {
    const uint64_t h = seed.add + pair_term(seed, kPairedBytes / 8, n) +
                       pair_term(seed, 0, fold_name_word(load_word(p))) +
                       pair_term(seed, 1, fold_name_word(load_word(p + 8))) +
                       pair_term(seed, 2, fold_name_word(keep_bytes(load_word(p + 16), n - 16)));
    return long_key_of_sum(n, h);
  }
  return long_key(seed, n, [=](std::size_t i) {
    const uint64_t w = load_word(p + i);
    return fold_name_word(n - i < 8 ? keep_bytes(w, n - i) : w);
  });
}

// The key of any text, reading no byte beyond it; for a name the same as
// short_name_key or long_name_key.
NameKey name_key(const NameSeed& seed, std::string_view text);

// 0 when the texts are equal with "a".."z" taken as "A".."Z", else non-zero.
int names_equal(std::string_view a, std::string_view b);

}  // namespace talint
