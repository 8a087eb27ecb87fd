#include "src/scanner/name_pool.h"

#include "src/scanner/keywords.h"

namespace talint {

namespace {

void grow(NamePool& pool) {
  std::vector<NameSlot> old = std::move(pool.slots);
  pool.slots.assign(old.size() * 2, NameSlot{});
  pool.slot_mask = pool.slots.size() - 1;
  std::size_t mask = pool.slot_mask;
  for (const NameSlot& slot : old) {
    if (slot.index < 0) continue;
    std::size_t s = slot.hash & mask;
    while (pool.slots[s].index >= 0) s = (s + 1) & mask;
    pool.slots[s] = slot;
  }
}

}  // namespace

int32_t add_name(NamePool& pool, const NameKey& key, std::string_view name, std::size_t slot) {
  int32_t index = name_count(pool);
  pool.names.emplace_back(name);
  int32_t library = library_index_of(key);
  NameHead head;
  head.head[0] = key.head[0];
  head.head[1] = key.head[1];
  head.size = key.size;
  head.library = library >= 0;
  pool.heads.push_back(head);
  pool.library_of.push_back(library);
  pool.slots[slot] = {index, key.hash};
  if (pool.names.size() * 2 > pool.slots.size()) grow(pool);
  return index;
}

bool same_long_name(const NamePool& pool, int32_t index, std::string_view name) {
  return names_equal(name_text(pool, index), name) == 0;
}

}  // namespace talint
