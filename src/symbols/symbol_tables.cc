/*
 * Slower paths of the name lists and use flags: growth, clearing and searching. Sets record which
 * positions they touched, so ending a scope visits just those. Clears and resets raise version
 * counters, which variable_use_key sums so that uses recorded earlier no longer count as current.
 */
#include "src/symbols/symbol_tables.h"

#include <algorithm>
#include <cstring>

namespace talint {

void grow_first_positions(NameList& list, int32_t name) {
  auto n = static_cast<std::size_t>(name);
  // At least n + 1, since doubling alone may fall short: name 9 in a table of 4 needs 10, not 8.
  grow(list.first_position, std::max(n + 1, list.first_position.size * 2));
}

void clear(NameList& list) {
  // Must run before the entries are emptied, as they tell which index slots are nonzero; a
  // repeated name is just zeroed twice.
  for (int32_t name : list.entries) list.first_position.at[static_cast<std::size_t>(name)] = 0;
  list.entries.clear();
  list.declarations.clear();
  ++list.version;
}

void set_flag_past_end(FlagArray& flags, int32_t position) {
  auto p = static_cast<std::size_t>(position);
  flags.value.resize(std::max(p + 1, flags.value.size() * 2));
  flags.value[p] = FlagArray::kSet | FlagArray::kWasSet;
  flags.set_positions.push_back(position);
}

void grow_room(FlagArray& flags, std::size_t positions) {
  if (positions > flags.value.size())
    flags.value.resize(std::max(positions, flags.value.size() * 2));
  std::vector<int32_t>& set = flags.set_positions;
  if (positions > set.capacity()) set.reserve(std::max(positions, set.capacity() * 2));
}

void reset(FlagArray& flags) {
  for (int32_t p : flags.set_positions) {
    flags.value[static_cast<std::size_t>(p)] = FlagArray::kWasSet;
  }
  flags.set_positions.clear();
  ++flags.version;
}

void reset_all(FlagArray& flags) {
  std::fill(flags.value.begin(), flags.value.end(), uint8_t{0});
  flags.set_positions.clear();
  ++flags.version;
}

const std::vector<int32_t>& set_in_order(FlagArray& flags) {
  std::sort(flags.set_positions.begin(), flags.set_positions.end());
  return flags.set_positions;
}

int32_t first_clear(const FlagArray& flags, uint8_t bit, int32_t from, int32_t n) {
  const std::size_t end = std::min(static_cast<std::size_t>(n), flags.value.size());
  const uint8_t* const value = flags.value.data();
  // Copies the bit into all eight bytes: bit 2 gives 0x0202020202020202.
  const uint64_t all = uint64_t{0x0101010101010101} * bit;
  auto p = static_cast<std::size_t>(from);
  for (; p + 8 <= end; p += 8) {
    uint64_t word;
    std::memcpy(&word, value + p, sizeof word);
    if ((word & all) != all) break;
  }
  // Finds the clear flag inside the word that stopped the loop above, or checks the last few
  // bytes.
  for (; p < end; ++p) {
    if ((value[p] & bit) == 0) break;
  }
  // Positions past `value` are clear.
  return static_cast<int32_t>(std::min(p, static_cast<std::size_t>(n)));
}

void expect_names(SymbolTables& t, std::size_t names) {
  for (NameList* list : {&t.constant_list, &t.global_list}) {
    // grow copies the whole old table, so a smaller size would overrun the new block.
    if (names > list->first_position.size) grow(list->first_position, names);
    list->entries.reserve(names);
  }
  if (names > t.recorded_use.size) grow(t.recorded_use, names);
}

void reset_function_scope(SymbolTables& t) {
  clear(t.local_list);
  t.parameter_count = 0;
  reset(t.global_used);
  reset(t.local_used);
  reset(t.function_used);
  reset(t.library_used_here);
}

}  // namespace talint
