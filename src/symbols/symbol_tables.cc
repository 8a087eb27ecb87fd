#include "src/symbols/symbol_tables.h"

#include <algorithm>

namespace talint {

void grow_first_positions(NameList& list, int32_t name) {
  auto n = static_cast<std::size_t>(name);
  grow(list.first_position, std::max(n + 1, list.first_position.size * 2));
}

void clear(NameList& list) {
  for (int32_t name : list.entries) list.first_position.at[static_cast<std::size_t>(name)] = 0;
  list.entries.clear();
  list.declarations.clear();
  ++list.version;
}

void set_flag_past_end(FlagArray& flags, int32_t position) {
  auto p = static_cast<std::size_t>(position);
  flags.value.resize(std::max(p + 1, flags.value.size() * 2));
  flags.value[p] = 1;
  flags.set_positions.push_back(position);
}

void grow_room(FlagArray& flags, std::size_t positions) {
  if (positions > flags.value.size())
    flags.value.resize(std::max(positions, flags.value.size() * 2));
  std::vector<int32_t>& set = flags.set_positions;
  if (positions > set.capacity()) set.reserve(std::max(positions, set.capacity() * 2));
}

void reset(FlagArray& flags) {
  for (int32_t p : flags.set_positions) flags.value[static_cast<std::size_t>(p)] = 0;
  flags.set_positions.clear();
  ++flags.version;
}

const std::vector<int32_t>& set_in_order(FlagArray& flags) {
  std::sort(flags.set_positions.begin(), flags.set_positions.end());
  return flags.set_positions;
}

void expect_names(SymbolTables& t, std::size_t names) {
  for (NameList* list : {&t.constant_list, &t.global_list}) {
    if (names > list->first_position.size) grow(list->first_position, names);
    list->entries.reserve(names);
  }
  if (names > t.recorded_use.size) grow(t.recorded_use, names);
}

void reset_function_scope(SymbolTables& t) {
  clear(t.local_list);
  t.parameter_count = 0;
  reset(t.global_used_here);
  reset(t.local_used);
  reset(t.function_used_here);
  reset(t.library_used_here);
}

}  // namespace talint
