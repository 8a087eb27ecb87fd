// The key by which the name pool and the keyword table look names up: the
// name folded to upper case, eight bytes to a word, and a hash of the words.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace talint {

struct NameKey {
  uint64_t head[2] = {0, 0};  // the first 16 folded bytes, zero past the name's end
  uint32_t hash = 0;          // of all folded bytes
  uint32_t size = 0;          // the text's length, with kNotAName set for other texts
};

// The size flag of a key whose text holds a character that no identifier has;
// such keys never equal the key of an identifier, which cannot be equal to
// such a text either.
inline constexpr uint32_t kNotAName = 0x80000000u;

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

// Bit 7 of each byte at or below the first byte of `w` equal to `c` is set
// only for that first byte (higher bytes may show false matches): the lowest
// set bit finds the first match.
constexpr uint64_t first_bytes_equal(uint64_t w, unsigned char c) {
  constexpr uint64_t kOnes = 0x0101010101010101u;
  uint64_t x = w ^ (kOnes * c);
  return (x - kOnes) & ~x & (kOnes * 0x80);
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

namespace name_key_detail {

constexpr uint64_t kMultiplier = 0x9E3779B97F4A7C15u;
constexpr uint64_t kSecondMultiplier = 0xC2B2AE3D27D4EB4Fu;

// The high half of a product depends on every bit of the factor's low half:
// folding the high half in first lets every byte count, the last ones too.
constexpr uint32_t finish(uint64_t h) {
  return static_cast<uint32_t>(((h ^ (h >> 32)) * kMultiplier) >> 32);
}

constexpr uint32_t short_hash(uint64_t w0, uint64_t w1) {
  return finish(w0 ^ (w1 * kSecondMultiplier));
}

inline uint64_t mix(uint64_t h, uint64_t word) { return (h ^ word) * kMultiplier; }

// The word of up to 8 bytes at p, zero past them, reading no byte beyond.
inline uint64_t load_tail(const unsigned char* p, std::size_t n) {
  if (n >= 8) return load_word(p);
  uint64_t w = 0;
  for (std::size_t i = 0; i < n; ++i) w |= uint64_t{p[i]} << (8 * i);
  return w;
}

// The key of `n` bytes; word(i) gives the folded word at byte i, zero past the end.
template <class Word>
NameKey make_key(std::size_t n, Word word) {
  NameKey key;
  key.size = static_cast<uint32_t>(n);
  key.head[0] = word(0);
  if (n <= 8) {
    key.hash = short_hash(key.head[0], 0);
    return key;
  }
  key.head[1] = word(8);
  if (n <= 16) {
    key.hash = short_hash(key.head[0], key.head[1]);
    return key;
  }
  uint64_t h = n;
  for (std::size_t i = 0; i < n; i += 8) h = mix(h, word(i));
  key.hash = finish(h);
  return key;
}

}  // namespace name_key_detail

// The key of an identifier of `n` characters at `p`, which must be followed by
// at least 16 readable bytes (the source buffer's slack guarantees it).
inline NameKey name_key_padded(const unsigned char* p, std::size_t n) {
  if (n <= 16) {
    // The common case, written out: one or two words.
    NameKey key;
    key.size = static_cast<uint32_t>(n);
    uint64_t w0 = load_word(p);
    uint64_t w1 = load_word(p + 8);
    if (n <= 8) {
      w0 = n ? keep_bytes(w0, n) : 0;
      w1 = 0;
    } else {
      w1 = keep_bytes(w1, n - 8);
    }
    key.head[0] = fold_name_word(w0);
    key.head[1] = fold_name_word(w1);
    key.hash = name_key_detail::short_hash(key.head[0], key.head[1]);
    return key;
  }
  return name_key_detail::make_key(n, [=](std::size_t i) {
    uint64_t w = load_word(p + i);
    return fold_name_word(n - i < 8 ? keep_bytes(w, n - i) : w);
  });
}

// The key of any text, reading no byte beyond it; for an identifier the same
// as name_key_padded.
NameKey name_key(std::string_view text);

}  // namespace talint
