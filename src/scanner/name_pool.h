// One copy of each distinct identifier, numbered in order of first appearance.
// Names compare without regard to letter case; the first spelling is kept.
//
// A name is found through a table of chains by the top bits of its key's
// hash. The hash is universal with a seed drawn for each pool, so that a chain
// holds fewer than two other names on average however the names were chosen
// (with no more names than chains); nothing that the pool gives out depends
// on the seed.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/scanner/library_names.h"
#include "src/scanner/name_key.h"
#include "src/scanner/token.h"

namespace talint {

// 32 bytes a name (28 where a pointer takes 4); a short name's text lives
// here.
struct NameEntry {
  // A short name as first written, zero past its end. Any other text has
  // zero bytes 0..7, which no short name's key matches, and its position in
  // NamePool::long_texts in bytes 8..15.
  char text[kShortName];
  // The next name in the same chain, or null. A chain links entries, not
  // indices, so that a lookup's step needs no chunk to be found: 8 bytes
  // more a name for about 8 instructions fewer a name found.
  NameEntry* next;
  int32_t index;  // the name's index
  // How the name scans: IDENTIFIER, LIBRARY_NAME, or what a declaration made
  // of it (see declare_name_class).
  int16_t token;
  int8_t library;      // the library index of the name, or -1
  uint8_t short_size;  // the length of a short name (1 to 16), 0 for any other text
};
static_assert(sizeof(NameEntry) == 24 + sizeof(void*));

// A text that is no short name, as first written (kept in the pool's text
// blocks), and its key's hash.
struct LongText {
  std::string_view text;
  uint32_t hash;
};

struct FreeChains {
  void operator()(NameEntry** p) const { std::free(p); }
};

// `count` chains, all empty.
std::unique_ptr<NameEntry*[], FreeChains> empty_chains(std::size_t count);

struct NamePool {
  // Chains from calloc, null for an empty chain. A pool starts with 2^10, and
  // expect_source_size gives a large source up to 2^18 at once (2^16 when its
  // size is not known), whose large block comes zeroed from the system and
  // takes memory only where a chain is used: 3.4% fewer instructions per
  // source byte for 100,000 globals, 8% for 10,000, than 2^10 chains filled
  // with -1 and doubled from there, and up to 2^18 rather than 2^16 another
  // 3.8% for 100,000 globals and 4.3% for 200,000, for at most 768 KiB more.
  // A small source keeps 2^10: in a process of many checks the allocator
  // hands back used memory, which calloc must clear (2^16 chains took 67% of
  // the instructions of 10,000 sources of 350 bytes).
  static constexpr int kFirstChainBits = 10;
  static constexpr int kMostFirstChainBits = 18;
  static constexpr int kUnknownSizeChainBits = 16;
  static constexpr int kChunkBits = 12;
  static constexpr std::size_t kChunkMask = (std::size_t{1} << kChunkBits) - 1;

  NameSeed seed = random_name_seed();
  // The entries by name index, 2^kChunkBits to a chunk. Chunks never move, so
  // the pool grows without a copy of what it holds (a copy would double its
  // memory for a while).
  std::vector<std::unique_ptr<NameEntry[]>> chunks;
  std::size_t count = 0;
  std::vector<LongText> long_texts;
  // The long texts' bytes, in blocks that never move; one allocation a block
  // rather than a text: 7% fewer instructions for a program of long names.
  static constexpr std::size_t kTextBlock = 64 * 1024;
  std::vector<std::unique_ptr<char[]>> text_blocks;
  char* block_free = nullptr;  // where the next text goes in the last block
  std::size_t block_room = 0;  // and the bytes left there
  // The first name of each chain, or null; a power of two of them, at least
  // one chain a name.
  std::size_t chain_count = std::size_t{1} << kFirstChainBits;
  std::unique_ptr<NameEntry*[], FreeChains> chains = empty_chains(chain_count);
  // While count is below this, a name is added without a new chunk or more
  // chains: the entries the chunks hold, or the chains, whichever is fewer.
  std::size_t add_limit = 0;
};

// Before the first name: room for the names of a source of `bytes` bytes, a
// chain for each 4 of them, between 2^10 and 2^18 chains; 2^16 for a source
// of unknown size.
void expect_source_size(NamePool& pool, std::optional<uint64_t> bytes);

inline int32_t name_count(const NamePool& pool) { return static_cast<int32_t>(pool.count); }

inline NameEntry& name_entry(NamePool& pool, std::size_t index) {
  return pool.chunks[index >> NamePool::kChunkBits][index & NamePool::kChunkMask];
}

inline const NameEntry& name_entry(const NamePool& pool, std::size_t index) {
  return pool.chunks[index >> NamePool::kChunkBits][index & NamePool::kChunkMask];
}

inline std::size_t long_position(const NameEntry& entry) {
  uint64_t position;
  std::memcpy(&position, entry.text + 8, sizeof position);
  return static_cast<std::size_t>(position);
}

inline std::string_view name_text(const NamePool& pool, int32_t index) {
  const NameEntry& e = name_entry(pool, index);
  if (e.short_size == 0) return pool.long_texts[long_position(e)].text;
  return {e.text, e.short_size};
}

// A hash's chain, by the top bits of the hash: a multiply by the count of
// chains rather than a shift by a count kept in memory, which leaves the
// shift's register free.
inline std::size_t chain_of(const NamePool& pool, uint32_t hash) {
  return static_cast<std::size_t>((uint64_t{hash} * pool.chain_count) >> 32);
}

// The first name of the hash's chain, or null.
inline const NameEntry* first_in_chain(const NamePool& pool, uint32_t hash) {
  return pool.chains[chain_of(pool, hash)];
}

// True when the entry holds the short name with this key.
inline bool holds_short_name(const NameEntry& e, const NameKey& key) {
  const auto* text = reinterpret_cast<const unsigned char*>(e.text);
  return fold_name_word(load_word(text)) == key.head[0] &&
         fold_name_word(load_word(text + 8)) == key.head[1];
}

// True when the entry holds the text with this key that is no short name.
bool holds_long_text(const NamePool& pool, const NameEntry& e, const NameKey& key,
                     std::string_view text);

// The index of the short name with this key, or -1.
inline int32_t find_short_name(const NamePool& pool, const NameKey& key) {
  for (const NameEntry* e = first_in_chain(pool, key.hash); e; e = e->next) {
    if (holds_short_name(*e, key)) return e->index;
  }
  return -1;
}

// The index of the name with this key and text, or -1.
inline int32_t find_name(const NamePool& pool, const NameKey& key, std::string_view text) {
  if (is_short_key(key)) return find_short_name(pool, key);
  for (const NameEntry* e = first_in_chain(pool, key.hash); e; e = e->next) {
    if (holds_long_text(pool, *e, key, text)) return e->index;
  }
  return -1;
}

// Adds the name, which is not in the pool yet.
int32_t add_name(NamePool& pool, const NameKey& key, std::string_view text);

// The entry for the next name, first in its chain.
inline NameEntry& link_entry(NamePool& pool, const NameKey& key) {
  const auto index = static_cast<int32_t>(pool.count++);
  NameEntry& entry = name_entry(pool, static_cast<std::size_t>(index));
  NameEntry*& first = pool.chains[chain_of(pool, key.hash)];
  entry.next = first;
  entry.index = index;
  first = &entry;
  return entry;
}

inline void set_short_entry(NameEntry& entry, const NameKey& key, const unsigned char* text) {
  std::memcpy(entry.text, text, kShortName);
  entry.short_size = static_cast<uint8_t>(key.size);
  const int32_t library = library_index_of(key);
  entry.library = static_cast<int8_t>(library);
  entry.token = static_cast<int16_t>(library >= 0 ? LIBRARY_NAME : IDENTIFIER);
}

// The next name's entry needs no new chunk and no more chains.
inline bool has_room(const NamePool& pool) { return pool.count < pool.add_limit; }

// Adds a short key's name, whose 16 bytes at `text` are its characters as
// written and zero past them, when the pool has room; its index is
// name_count - 1.
inline NameEntry& add_short_name_in_room(NamePool& pool, const NameKey& key,
                                         const unsigned char* text) {
  NameEntry& entry = link_entry(pool, key);
  set_short_entry(entry, key, text);
  return entry;
}

// add_short_name when the pool has no room.
int32_t add_short_name_growing(NamePool& pool, const NameKey& key, const unsigned char* text);

// The same, with room or without.
inline int32_t add_short_name(NamePool& pool, const NameKey& key, const unsigned char* text) {
  if (!has_room(pool)) [[unlikely]]
    return add_short_name_growing(pool, key, text);
  add_short_name_in_room(pool, key, text);
  return name_count(pool) - 1;
}

// The index of the name with this key and text; the name is added when it is
// not in the pool yet.
inline int32_t intern_key(NamePool& pool, const NameKey& key, std::string_view text) {
  int32_t index = find_name(pool, key, text);
  return index >= 0 ? index : add_name(pool, key, text);
}

// The name's index; the name is added when it is not in the pool yet.
inline int32_t intern_name(NamePool& pool, std::string_view name) {
  return intern_key(pool, name_key(pool.seed, name), name);
}

// The library index of the name, or -1.
inline int32_t library_index_of_name(const NamePool& pool, int32_t index) {
  return name_entry(pool, index).library;
}

// True when the name is a library function's.
inline bool is_library_name(const NamePool& pool, int32_t index) {
  return library_index_of_name(pool, index) >= 0;
}

// What a declaration makes of a name for the rest of the run: a constant
// scans as NUMBER; a prototyped or defined function as FUNCTION_NAME, unless
// it scans as a constant or a library function already, which come first.
inline void declare_name_class(NamePool& pool, int32_t index, int32_t token) {
  NameEntry& e = name_entry(pool, static_cast<std::size_t>(index));
  if (token == NUMBER || e.token == IDENTIFIER) e.token = static_cast<int16_t>(token);
}

}  // namespace talint
