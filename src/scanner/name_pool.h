// One copy of each distinct identifier, numbered in order of first appearance.
// Names compare without regard to letter case; the first spelling is kept.
// An open-addressed hash of the names' keys finds a name in constant time.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "src/scanner/name_key.h"

namespace talint {

struct NameSlot {
  int32_t index = -1;  // name index, -1 for an empty slot
  uint32_t hash = 0;   // the key's hash of that name
};

struct NameHead {
  uint64_t head[2];  // NameKey::head of the name
  uint32_t size;
  bool library;  // the name equals a library function name
  // The name's token class as last worked out, and the versions of the
  // constant and function lists it was worked out from (see class_of_name).
  int16_t token = 0;
  uint32_t constant_version = ~uint32_t{0};
  uint32_t function_version = ~uint32_t{0};
};

struct NamePool {
  static constexpr std::size_t kFirstSlots = 1024;

  std::vector<std::string> names;   // by name index, first spelling
  std::vector<NameHead> heads;      // by name index
  std::vector<int32_t> library_of;  // by name index: library index or -1
  std::vector<NameSlot> slots =
      std::vector<NameSlot>(kFirstSlots);   // a power of two, under half full
  std::size_t slot_mask = kFirstSlots - 1;  // slots.size() - 1
};

inline int32_t name_count(const NamePool& pool) { return static_cast<int32_t>(pool.names.size()); }

inline const std::string& name_text(const NamePool& pool, int32_t index) {
  return pool.names[static_cast<std::size_t>(index)];
}

// Adds the name at the empty slot where the search for it ended.
int32_t add_name(NamePool& pool, const NameKey& key, std::string_view name, std::size_t slot);

// True when the name at `index` has the key; `name` is compared only when the
// key cannot tell (names of more than 16 characters).
bool same_long_name(const NamePool& pool, int32_t index, std::string_view name);

// The index of the name with this key and text, or -1 with `slot` set to the
// empty slot where the name belongs.
inline int32_t find_name(const NamePool& pool, const NameKey& key, std::string_view name,
                         std::size_t& slot) {
  std::size_t mask = pool.slot_mask;
  for (std::size_t s = key.hash & mask;; s = (s + 1) & mask) {
    NameSlot candidate = pool.slots[s];
    if (candidate.index < 0) {
      slot = s;
      return -1;
    }
    if (candidate.hash != key.hash) continue;
    const NameHead& h = pool.heads[static_cast<std::size_t>(candidate.index)];
    if (h.size == key.size && h.head[0] == key.head[0] && h.head[1] == key.head[1] &&
        (key.size <= 16 || same_long_name(pool, candidate.index, name))) {
      return candidate.index;
    }
  }
}

// The index of the name of at most 16 characters with this key, or -1.
inline int32_t find_short_name(const NamePool& pool, const NameKey& key) {
  std::size_t mask = pool.slot_mask;
  for (std::size_t s = key.hash & mask;; s = (s + 1) & mask) {
    NameSlot candidate = pool.slots[s];
    if (candidate.index < 0) return -1;
    if (candidate.hash != key.hash) continue;
    const NameHead& h = pool.heads[static_cast<std::size_t>(candidate.index)];
    if (h.head[0] == key.head[0] && h.head[1] == key.head[1] && h.size == key.size)
      return candidate.index;
  }
}

// The index of the name with this key and text; the name is added when it is
// not in the pool yet.
inline int32_t intern_key(NamePool& pool, const NameKey& key, std::string_view name) {
  std::size_t slot;
  int32_t index = find_name(pool, key, name, slot);
  return index >= 0 ? index : add_name(pool, key, name, slot);
}

// The name's index; the name is added when it is not in the pool yet.
inline int32_t intern_name(NamePool& pool, std::string_view name) {
  return intern_key(pool, name_key(name), name);
}

// 1 when the name equals a library function name, else 0.
inline int is_library_name(const NamePool& pool, int32_t index) {
  return pool.heads[static_cast<std::size_t>(index)].library ? 1 : 0;
}

}  // namespace talint
