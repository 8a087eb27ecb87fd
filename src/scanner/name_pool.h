// One copy of each distinct identifier, numbered in order of first appearance.
// Names compare without regard to letter case; the first spelling is kept.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace talint {

struct NamePool {
  std::vector<std::string> names;          // by name index, first spelling
  std::vector<int32_t> library_of;         // by name index: library index or -1
  std::vector<int32_t> slots;              // open-addressed hash of name indices, -1 empty
  std::vector<uint32_t> slot_hash;         // hash of the name in each slot
};

inline int32_t name_count(const NamePool& pool) { return static_cast<int32_t>(pool.names.size()); }

inline const std::string& name_text(const NamePool& pool, int32_t index) {
  return pool.names[static_cast<std::size_t>(index)];
}

// Case-insensitive hash, the one the pool's index is keyed on.
uint32_t fold_hash(std::string_view name);

// The name's index; the name is added when it is not in the pool yet.
int32_t intern_name(NamePool& pool, std::string_view name);

// 1 when the name equals a library function name, else 0.
inline int is_library_name(const NamePool& pool, int32_t index) {
  return pool.library_of[static_cast<std::size_t>(index)] >= 0 ? 1 : 0;
}

}  // namespace talint
