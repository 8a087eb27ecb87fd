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

// The library names in an open-addressed table built at compile time, by a
// fixed hash of their folded word (the set is fixed: no input can crowd it),
// so that a name is looked up with one or two probes.
namespace library_detail {

struct Slot {
  uint64_t word;  // the name folded to upper case, zero past its end (all are 8 or fewer)
  int32_t index;  // library index, -1 for an empty slot
};

inline constexpr int kSlotBits = 8;
inline constexpr std::size_t kSlotCount = std::size_t{1} << kSlotBits;

constexpr std::size_t slot_of(uint64_t folded_word) {
  return static_cast<std::size_t>((folded_word * 0x9E3779B97F4A7C15u) >> (64 - kSlotBits));
}

constexpr std::array<Slot, kSlotCount> make_slots() {
  std::array<Slot, kSlotCount> slots{};
  for (Slot& slot : slots) slot = {0, -1};
  for (int32_t i = 0; i < static_cast<int32_t>(LIBRARY_NAMES.size()); ++i) {
    // Folded as NameKey folds an identifier (digits and "_" change too).
    const uint64_t word = fold_name_word(word_of(LIBRARY_NAMES[i]));
    std::size_t s = slot_of(word);
    while (slots[s].index >= 0) s = (s + 1) & (kSlotCount - 1);
    slots[s] = {word, i};
  }
  return slots;
}

inline constexpr auto kSlots = make_slots();

constexpr bool every_name_fits_a_word() {
  for (const char* name : LIBRARY_NAMES) {
    int n = 0;
    while (name[n] != 0) ++n;
    if (n == 0 || n > 8) return false;
  }
  return true;
}
static_assert(every_name_fits_a_word(), "library names are looked up by their first word");

}  // namespace library_detail

// The library index of the name with this key, or -1.
inline int32_t library_index_of(const NameKey& key) {
  if (!is_short_key(key) || key.size > 8) return -1;
  for (std::size_t s = library_detail::slot_of(key.head[0]);;
       s = (s + 1) & (library_detail::kSlotCount - 1)) {
    const library_detail::Slot& slot = library_detail::kSlots[s];
    if (slot.index < 0 || slot.word == key.head[0]) return slot.index;
  }
}

// The library index of a name, or -1 when it names no library function.
int32_t library_index(std::string_view name);

}  // namespace talint
