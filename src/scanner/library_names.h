// The library: its 78 names, each one's library index its position, and how a
// name is found among them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "src/scanner/name_key.h"

namespace talint {

// The library index of a name is its position here.
inline constexpr std::array<const char*, 78> LIBRARY_NAMES = {
    "FPRINTF", "PRINTF",  "SPRINTF", "STRCMP", "STRLEN", "STRUP",  "STRDOWN", "STRCHR", "STRRCHR",
    "ISDIGIT", "ISALPHA", "UPCASE",  "GETC",   "PUTC",   "FGETC",  "FPUTC",   "GETS",   "PUTS",
    "FGETS",   "FPUTS",   "FSCANF",  "SSCANF", "SCANF",  "ATOD",   "ATOX",    "STRCPY", "STRCAT",
    "STDFNAM", "_FNAME",  "FCREAT",  "FOPEN",  "FCLOSE", "FSEEK",  "FREAD",   "FWRITE", "REMOVE",
    "FCNTL",   "IOCS",    "SBRK",    "RAND",   "SRAND",  "GETCH",  "KSCAN",   "ERRNUM", "FREE",
    "GETRAM",  "SETRAM",  "ABS",     "SGN",    "LOCATE", "ATOF",   "FTOA",    "_MATH1", "_MATH2",
    "MATH1",   "MATH2",   "ITOF",    "FTOI",   "MOVE",   "MOVEZ",  "ARGP",    "CBREAK", "EXEC",
    "SETJMP",  "NEARJMP", "WIDTHA",  "WIDTHK", "ARGPF",  "CLSCRN", "TCCHK",   "TCSCAN", "WIDTH",
    "LINE",    "PSET",    "PRESET",  "BOX",    "POINT",  "BASCMD",
};
inline constexpr int32_t library_count = static_cast<int32_t>(LIBRARY_NAMES.size());
static_assert(library_count == 78);

// The library names by a perfect hash of their folded word, fixed at compile
// time (the set is fixed: no input can crowd it), so that a name is looked up
// with one probe: the slot that the hash picks holds the name, or the name is
// none of them.
namespace library_detail {

struct Slot {
  uint64_t word;  // the name folded as NameKey folds it, zero past its end; 0 for no name
  int32_t index;  // library index, -1 for an empty slot
};

inline constexpr uint64_t kMultiplier = 0x5D84EE7F3D51970Fu;
inline constexpr int kSlotBits = 8;
inline constexpr std::size_t kSlotCount = std::size_t{1} << kSlotBits;

constexpr std::size_t slot_of(uint64_t folded_word) {
  return static_cast<std::size_t>((folded_word * kMultiplier) >> (64 - kSlotBits));
}

// Folded as NameKey folds an identifier (digits and "_" change too).
constexpr uint64_t folded_word_of(const char* name) { return fold_name_word(word_of(name)); }

constexpr std::array<Slot, kSlotCount> make_slots() {
  std::array<Slot, kSlotCount> slots{};
  for (Slot& slot : slots) slot = {0, -1};
  for (int32_t i = 0; i < library_count; ++i)
    slots[slot_of(folded_word_of(LIBRARY_NAMES[i]))] = {folded_word_of(LIBRARY_NAMES[i]), i};
  return slots;
}

inline constexpr auto kSlots = make_slots();

constexpr bool every_name_has_its_own_slot() {
  for (int32_t i = 0; i < library_count; ++i) {
    if (kSlots[slot_of(folded_word_of(LIBRARY_NAMES[i]))].index != i) return false;
  }
  return true;
}
static_assert(every_name_has_its_own_slot(),
              "the library hash must be perfect: choose another multiplier");

// A name of 8 characters or more has no zero byte in its first word, and the
// key of a text that is no short name has a first word of zero: neither can
// equal the word of a library name, so the first word alone decides, and a
// name of 8 characters or more needs no probe.
constexpr bool every_name_is_shorter_than_a_word() {
  for (const char* name : LIBRARY_NAMES) {
    int n = 0;
    while (name[n] != 0) ++n;
    if (n == 0 || n > 7) return false;
  }
  return true;
}
static_assert(every_name_is_shorter_than_a_word(),
              "library names are looked up by their first word alone");

}  // namespace library_detail

// The library index of the name with this key, or -1.
inline int32_t library_index_of(const NameKey& key) {
  if (key.size >= 8) return -1;
  const library_detail::Slot& slot = library_detail::kSlots[library_detail::slot_of(key.head[0])];
  return slot.word == key.head[0] ? slot.index : -1;
}

// The library index of a name, or -1 when it names no library function.
int32_t library_index(std::string_view name);

}  // namespace talint
