// The lists of declared names and their use flags. Lists keep declaration
// order and may hold a name twice; every lookup answers from the first entry,
// found through a per-list index of first positions rather than a scan.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "src/scanner/library_names.h"

namespace talint {

struct FreeMemory {
  void operator()(void* p) const { std::free(p); }
};

// Numbers that start at zero. The table grows into memory from calloc, whose
// large blocks come zeroed from the system, never cleared here, and keeps its
// size at hand: for the recorded uses, 1.5% fewer instructions per byte for
// 100,000 globals, 0.6% for the declarations input, 0.4% for the program
// than a vector.
template <class T>
struct ZeroedTable {
  std::unique_ptr<T[], FreeMemory> at;
  std::size_t size = 0;
};

// Grows the table to `size` entries, the new ones zero.
template <class T>
void grow(ZeroedTable<T>& table, std::size_t size) {
  auto* grown = static_cast<T*>(std::calloc(size, sizeof(T)));
  if (!grown) throw std::bad_alloc();
  if (table.size > 0) std::memcpy(grown, table.at.get(), table.size * sizeof(T));
  table.at.reset(grown);
  table.size = size;
}

// One list of name indices with the position of each name's first entry.
struct NameList {
  std::vector<int32_t> entries;  // name indices, in order of declaration
  // By name index: the first entry's position plus one, or 0. Zero for none
  // lets the index grow without clearing: 1.8% fewer instructions per byte
  // for 100,000 globals, 0.8% for the declarations input than -1 in a vector.
  ZeroedTable<int32_t> first_position;
  uint32_t version = 0;  // raised by every append and clear
  // By position, the entry's declaration in the cross-reference, when one is kept.
  std::vector<int32_t> declarations;
};

inline int32_t count(const NameList& list) { return static_cast<int32_t>(list.entries.size()); }

// The position of the first entry that holds the name, or -1.
inline int32_t find_first(const NameList& list, int32_t name) {
  auto n = static_cast<std::size_t>(name);
  return n < list.first_position.size ? list.first_position.at[n] - 1 : -1;
}

// Appends and flag sets inline, their growth out of line, as the checks keep
// a cross-reference's work and their reports out of line: 8.9% fewer
// instructions per byte for 100,000 globals, 3.2% for the declarations input.
void grow_first_positions(NameList& list, int32_t name);

inline void append(NameList& list, int32_t name) {
  auto n = static_cast<std::size_t>(name);
  if (n >= list.first_position.size) grow_first_positions(list, name);
  if (list.first_position.at[n] == 0) list.first_position.at[n] = count(list) + 1;
  list.entries.push_back(name);
  ++list.version;
}
// Appends a name the list does not hold yet when that needs no growth; false,
// with nothing changed, when the list holds it or would grow.
inline bool append_new_in_place(NameList& list, int32_t name) {
  auto n = static_cast<std::size_t>(name);
  if (n >= list.first_position.size || list.first_position.at[n] != 0) return false;
  if (list.entries.size() == list.entries.capacity()) return false;
  list.entries.push_back(name);  // known to fit: no call to the vector's growth
  list.first_position.at[n] = count(list);
  ++list.version;
  return true;
}
void clear(NameList& list);  // count := 0

// Two flags per list position, a bit each in one byte: one set in the
// current scope (a function or the main body), one set at any time since the
// flags were last cleared, so that a first use in a scope sets both with one
// store. The positions set in the scope are remembered, so that the scope's
// reset costs what was set since the last one, not the length of the list.
struct FlagArray {
  static constexpr uint8_t kSet = 1;     // set in this scope
  static constexpr uint8_t kWasSet = 2;  // set since the last reset_all
  std::vector<uint8_t> value;
  std::vector<int32_t> set_positions;  // those whose kSet is set
  uint32_t version = 0;                // raised by every reset
};

inline bool is_set(const FlagArray& flags, int32_t position) {
  auto p = static_cast<std::size_t>(position);
  return p < flags.value.size() && (flags.value[p] & FlagArray::kSet) != 0;
}
inline bool was_set(const FlagArray& flags, int32_t position) {
  auto p = static_cast<std::size_t>(position);
  return p < flags.value.size() && (flags.value[p] & FlagArray::kWasSet) != 0;
}

// Sets a flag past the end of `value`.
void set_flag_past_end(FlagArray& flags, int32_t position);

void grow_room(FlagArray& flags, std::size_t positions);

// Room for the flags below `positions` to be set without growth, made at
// once rather than by doubling from the first flag set: 1.4% fewer
// instructions per byte for 100,000 globals, 2% for 200,000. The test
// inline: the language server, which records every use in full, has the
// room nearly always.
inline void make_room(FlagArray& flags, std::size_t positions) {
  if (positions > flags.value.size() || positions > flags.set_positions.capacity()) {
    grow_room(flags, positions);
  }
}

// Sets both flags of the position.
inline void set_flag(FlagArray& flags, int32_t position) {
  auto p = static_cast<std::size_t>(position);
  if (p >= flags.value.size()) return set_flag_past_end(flags, position);
  if ((flags.value[p] & FlagArray::kSet) != 0) return;
  flags.set_positions.push_back(position);
  flags.value[p] = FlagArray::kSet | FlagArray::kWasSet;
}
// Sets them when that needs no growth; false, with nothing changed, when it
// would.
inline bool set_flag_in_place(FlagArray& flags, int32_t position) {
  auto p = static_cast<std::size_t>(position);
  if (p >= flags.value.size()) return false;
  if ((flags.value[p] & FlagArray::kSet) != 0) return true;
  if (flags.set_positions.size() == flags.set_positions.capacity()) return false;
  flags.set_positions.push_back(position);  // known to fit: no call to the vector's growth
  flags.value[p] = FlagArray::kSet | FlagArray::kWasSet;
  return true;
}
// The end of a scope: clears the kSet flags, keeps the kWasSet ones.
void reset(FlagArray& flags);
// Clears both flags of every position: the length of `value`, so for the
// ends of the sections, which come once.
void reset_all(FlagArray& flags);
// The set positions, put in increasing order in place.
const std::vector<int32_t>& set_in_order(FlagArray& flags);
// The first position from `from` below `n` whose `bit` is clear, or `n`;
// eight flags at a time.
int32_t first_clear(const FlagArray& flags, uint8_t bit, int32_t from, int32_t n);

// A flag per library function, by its index in LIBRARY_NAMES, a bit each.
struct LibraryFlags {
  std::array<uint64_t, (library_count + 63) / 64> words{};
};

inline void set_flag(LibraryFlags& flags, int32_t index) {
  auto i = static_cast<std::size_t>(index);
  flags.words[i / 64] |= uint64_t{1} << (i % 64);
}
inline bool any_set(const LibraryFlags& flags) {
  for (uint64_t word : flags.words)
    if (word != 0) return true;
  return false;
}
inline void reset(LibraryFlags& flags) { flags.words.fill(0); }
// Calls `f` with the index of each flag set, in increasing order.
template <class F>
void for_each_set(const LibraryFlags& flags, F f) {
  for (std::size_t w = 0; w < flags.words.size(); ++w) {
    for (uint64_t bits = flags.words[w]; bits != 0; bits &= bits - 1) {
      f(static_cast<int32_t>(w * 64 + static_cast<std::size_t>(std::countr_zero(bits))));
    }
  }
}

// Where a function_list entry stands.
enum class FunctionState : uint8_t {
  defined,               // defined with no prototype waiting for it (every repeated definition too)
  declared,              // prototype seen, no definition yet
  declared_and_defined,  // prototype seen, then defined
};

struct SymbolTables {
  NameList constant_list;
  NameList global_list;
  NameList function_list;
  NameList local_list;

  // Used here (is_set) and anywhere (was_set).
  FlagArray global_used;
  FlagArray local_used;
  FlagArray function_used;
  std::vector<FunctionState> function_state;  // by function_list position
  int32_t parameter_count = 0;                // the first entries of local_list that are parameters

  // For the cross-reference: the declaration of the function or main body
  // being read (-1 outside), and the first declaration whose type is not known yet.
  int32_t open_function = -1;
  std::size_t untyped_from = 0;

  LibraryFlags library_used_here;
  LibraryFlags library_used_anywhere;

  // By name index: the variable_use_key at which a use of the name was last
  // recorded in full (0 for never). While the key stays the same, another use
  // of the name would find the same entry and flags already set.
  ZeroedTable<uint64_t> recorded_use;

  // The listing's list of every global, heading to line end, as the global
  // section wrote it, and the global_list version it shows (when the text is
  // not empty): the totals, and a usage list that names every global, write
  // the same bytes again.
  std::string global_list_text;
  uint32_t global_list_text_version = 0;
};

// A number that grows whenever anything changes that a variable use depends
// on: the local and global lists and the resets of their use flags.
inline uint64_t variable_use_key(const SymbolTables& t) {
  return uint64_t{1} + t.local_list.version + t.global_list.version + t.local_used.version +
         t.global_used.version;
}

inline bool is_constant(const SymbolTables& t, int32_t name) {
  return find_first(t.constant_list, name) >= 0;
}
inline bool is_function(const SymbolTables& t, int32_t name) {
  return find_first(t.function_list, name) >= 0;
}
inline bool is_global(const SymbolTables& t, int32_t name) {
  return find_first(t.global_list, name) >= 0;
}
inline bool is_local(const SymbolTables& t, int32_t name) {
  return find_first(t.local_list, name) >= 0;
}
inline int32_t function_index(const SymbolTables& t, int32_t name) {
  return find_first(t.function_list, name);
}

// Before the first declaration: room for `names` constants and globals, and
// for the uses of as many names, as many as the name pool expects, so that a
// source that declares many does not copy their lists and indices as they
// grow. The indices come zeroed from calloc and take memory only where a name
// is declared or used.
void expect_names(SymbolTables& t, std::size_t names);

// Empties the locals and the flags that belong to one function or the main body.
void reset_function_scope(SymbolTables& tables);

}  // namespace talint
