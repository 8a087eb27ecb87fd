#include "src/scanner/name_pool.h"

#include "src/scanner/keywords.h"

namespace talint {

namespace {

void rehash(NamePool& pool, std::size_t capacity) {
  pool.slots.assign(capacity, -1);
  pool.slot_hash.assign(capacity, 0);
  std::size_t mask = capacity - 1;
  for (std::size_t i = 0; i < pool.names.size(); ++i) {
    uint32_t h = fold_hash(pool.names[i]);
    std::size_t s = h & mask;
    while (pool.slots[s] >= 0) s = (s + 1) & mask;
    pool.slots[s] = static_cast<int32_t>(i);
    pool.slot_hash[s] = h;
  }
}

}  // namespace

uint32_t fold_hash(std::string_view name) {
  uint32_t h = 2166136261u;
  for (unsigned char c : name) {
    if (c >= 'a' && c <= 'z') c = static_cast<unsigned char>(c - ('a' - 'A'));
    h = (h ^ c) * 16777619u;
  }
  return h;
}

int32_t intern_name(NamePool& pool, std::string_view name) {
  if (pool.slots.empty()) rehash(pool, 1024);
  uint32_t h = fold_hash(name);
  std::size_t mask = pool.slots.size() - 1;
  std::size_t s = h & mask;
  for (; pool.slots[s] >= 0; s = (s + 1) & mask) {
    if (pool.slot_hash[s] == h && names_equal(pool.names[pool.slots[s]], name) == 0) {
      return pool.slots[s];
    }
  }
  int32_t index = name_count(pool);
  pool.names.emplace_back(name);
  pool.library_of.push_back(library_index(name));
  pool.slots[s] = index;
  pool.slot_hash[s] = h;
  if (pool.names.size() * 2 > pool.slots.size()) rehash(pool, pool.slots.size() * 2);
  return index;
}

}  // namespace talint
