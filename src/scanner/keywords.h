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
// slot that the hash picks, so the test is one multiply and one compare.
namespace keyword_detail {

struct Slot {
  uint64_t word;  // the keyword folded to upper case, zero past its end; 0 for no keyword
  int32_t token;
};

inline constexpr uint64_t kMultiplier = 0x8462E2EBB1DCE7B5u;
inline constexpr int kSlotBits = 4;

constexpr std::size_t slot_of(uint64_t folded_word) {
  return static_cast<std::size_t>((folded_word * kMultiplier) >> (64 - kSlotBits));
}

constexpr uint64_t folded_word_of(const char* text) { return fold_word(word_of(text)); }

constexpr std::array<Slot, std::size_t{1} << kSlotBits> make_slots() {
  std::array<Slot, std::size_t{1} << kSlotBits> slots{};
  for (const Keyword& k : KEYWORDS)
    slots[slot_of(folded_word_of(k.text))] = {folded_word_of(k.text), k.token};
  return slots;
}

inline constexpr auto kSlots = make_slots();

constexpr bool every_keyword_has_its_own_slot() {
  for (const Keyword& k : KEYWORDS) {
    if (kSlots[slot_of(folded_word_of(k.text))].token != k.token) return false;
  }
  return true;
}
static_assert(every_keyword_has_its_own_slot(),
              "the keyword hash must be perfect: choose another multiplier");

}  // namespace keyword_detail

// The token code of the keyword whose folded word (NameKey::head[0] of a name
// of 2 to 6 characters) this is, or 0.
inline int32_t keyword_for_word(uint64_t folded_word) {
  const keyword_detail::Slot& slot = keyword_detail::kSlots[keyword_detail::slot_of(folded_word)];
  return slot.word == folded_word ? slot.token : 0;
}

// The token code of a keyword, or 0 when the text is no keyword.
int32_t keyword_token(std::string_view text);

}  // namespace talint
