// The keywords with their token codes, and how a name is found among them.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "src/scanner/name_key.h"
#include "src/scanner/token.h"

namespace talint {

struct Keyword {
  const char* text;
  int32_t token;
};

// In the order in which they are tested.
inline constexpr std::array<Keyword, 15> KEYWORDS = {{
    {"func", FUNC},
    {"if", IF},
    {"else", ELSE},
    {"while", WHILE},
    {"do", DO},
    {"until", UNTIL},
    {"inline", INLINE},
    {"exit", EXIT},
    {"return", RETURN},
    {"break", BREAK},
    {"char", CHAR},
    {"int", INT},
    {"pnt", PNT},
    {"const", CONST},
    {"proto", PROTO},
}};

// The keywords by a perfect hash of their folded text: a name of 2 to 6
// characters is a keyword exactly when its folded word equals the word in the
// slot that the hash picks. The hash takes the word's first four bytes, which
// tell the keywords apart, so that it is one 32-bit multiply by a constant.
namespace keyword_detail {

inline constexpr uint32_t kMultiplier = 0x0A6B163Bu;
inline constexpr int kSlotBits = 4;
inline constexpr std::size_t kSlotCount = std::size_t{1} << kSlotBits;

constexpr std::size_t slot_of(uint64_t folded_word) {
  return (static_cast<uint32_t>(folded_word) * kMultiplier) >> (32 - kSlotBits);
}

constexpr uint64_t folded_word_of(const char* text) { return fold_word(word_of(text)); }

// The keyword folded to upper case, zero past its end, by slot; 0 for no keyword.
constexpr std::array<uint64_t, kSlotCount> make_words() {
  std::array<uint64_t, kSlotCount> words{};
  for (const Keyword& k : KEYWORDS) words[slot_of(folded_word_of(k.text))] = folded_word_of(k.text);
  return words;
}

// Its token code by slot; 0 for no keyword.
constexpr std::array<int16_t, kSlotCount> make_tokens() {
  std::array<int16_t, kSlotCount> tokens{};
  for (const Keyword& k : KEYWORDS)
    tokens[slot_of(folded_word_of(k.text))] = static_cast<int16_t>(k.token);
  return tokens;
}

inline constexpr auto kWords = make_words();
inline constexpr auto kTokens = make_tokens();

constexpr bool every_keyword_has_its_own_slot() {
  for (const Keyword& k : KEYWORDS) {
    if (kTokens[slot_of(folded_word_of(k.text))] != k.token) return false;
  }
  return true;
}
static_assert(every_keyword_has_its_own_slot(),
              "the keyword hash must be perfect: choose another multiplier");

}  // namespace keyword_detail

// The token code of the keyword whose folded word (NameKey::head[0] of a name
// of 2 to 6 characters) this is, or 0.
inline int32_t keyword_for_word(uint64_t folded_word) {
  const std::size_t slot = keyword_detail::slot_of(folded_word);
  return keyword_detail::kWords[slot] == folded_word ? keyword_detail::kTokens[slot] : 0;
}

// The token code of a keyword, or 0 when the text is no keyword.
int32_t keyword_token(std::string_view text);

}  // namespace talint
