#include "src/scanner/name_pool.h"

#include <algorithm>
#include <cassert>
#include <new>

#include "src/scanner/keywords.h"
#include "src/scanner/library_names.h"

namespace talint {

namespace {

// The hash of the entry's name: a short name's is worked out again from its
// text, which is cheap; a long text's is kept, since a long text can be as
// long as the source.
uint32_t hash_of(const NamePool& pool, const NameEntry& e) {
  if (e.short_size == 0) return pool.long_texts[long_position(e)].hash;
  const auto* text = reinterpret_cast<const unsigned char*>(e.text);
  return short_name_hash(pool.seed, fold_name_word(load_word(text)),
                         fold_name_word(load_word(text + 8)));
}

// The count below which the next entry needs no new chunk and no more
// chains. The chains are never fewer than the names: name indices are
// 32-bit, and a table of 2^31 chains holds them all.
void set_add_limit(NamePool& pool) {
  pool.add_limit = std::min(pool.chunks.size() << NamePool::kChunkBits, pool.chain_count);
}

// Twice the chains, each name put in its new chain, a chunk of entries at a
// time: 0.6% fewer instructions per source byte on the declarations than by
// each name's index.
void grow(NamePool& pool) {
  pool.chain_count *= 2;
  pool.chains = empty_chains(pool.chain_count);
  NameEntry** const chains = pool.chains.get();
  std::size_t index = 0;
  for (const std::unique_ptr<NameEntry[]>& chunk : pool.chunks) {
    NameEntry* const entries = chunk.get();
    const std::size_t n = std::min(pool.count - index, NamePool::kChunkMask + 1);
    for (std::size_t k = 0; k < n; ++k) {
      NameEntry& e = entries[k];
      NameEntry*& first = chains[chain_of(pool, hash_of(pool, e))];
      e.next = first;
      first = &e;
    }
    index += n;
  }
  set_add_limit(pool);
}

// A copy of the text in the text blocks; a text longer than a block gets
// one of its own.
std::string_view keep_text(NamePool& pool, std::string_view text) {
  if (text.empty()) return {};
  if (text.size() > pool.block_room) {
    const std::size_t size = std::max(text.size(), NamePool::kTextBlock);
    pool.text_blocks.push_back(std::make_unique_for_overwrite<char[]>(size));
    pool.block_free = pool.text_blocks.back().get();
    pool.block_room = size;
  }
  char* kept = pool.block_free;
  std::memcpy(kept, text.data(), text.size());
  pool.block_free += text.size();
  pool.block_room -= text.size();
  return {kept, text.size()};
}

}  // namespace

void expect_source_size(NamePool& pool, std::optional<uint64_t> bytes) {
  assert(pool.count == 0);  // the chains are replaced, not refilled
  int bits = NamePool::kUnknownSizeChainBits;
  if (bytes) {
    bits = NamePool::kFirstChainBits;
    while (bits < NamePool::kMostFirstChainBits && (uint64_t{4} << bits) < *bytes) ++bits;
  }
  if (std::size_t{1} << bits <= pool.chain_count) return;
  pool.chain_count = std::size_t{1} << bits;
  pool.chains = empty_chains(pool.chain_count);
  set_add_limit(pool);
}

std::unique_ptr<NameEntry* [], FreeChains> empty_chains(std::size_t count) {
  // All bits zero is a null pointer on every target built for.
  auto* chains = static_cast<NameEntry**>(std::calloc(count, sizeof(NameEntry*)));
  if (!chains) throw std::bad_alloc();
  return std::unique_ptr<NameEntry*[], FreeChains>(chains);
}

bool holds_long_text(const NamePool& pool, const NameEntry& e, const NameKey& key,
                     std::string_view text) {
  if (e.short_size != 0) return false;
  const LongText& kept = pool.long_texts[long_position(e)];
  return kept.hash == key.hash && kept.text.size() == key.size && names_equal(kept.text, text) == 0;
}

namespace {

// A new entry at the end of the pool, first in its chain.
NameEntry& new_entry(NamePool& pool, const NameKey& key) {
  if ((pool.count & NamePool::kChunkMask) == 0) {
    pool.chunks.push_back(std::make_unique_for_overwrite<NameEntry[]>(NamePool::kChunkMask + 1));
    set_add_limit(pool);
  }
  return link_entry(pool, key);
}

}  // namespace

int32_t add_short_name_growing(NamePool& pool, const NameKey& key, const unsigned char* text) {
  set_short_entry(new_entry(pool, key), key, text);
  if (pool.count > pool.chain_count) grow(pool);
  return name_count(pool) - 1;
}

int32_t add_name(NamePool& pool, const NameKey& key, std::string_view text) {
  if (is_short_key(key)) {
    unsigned char padded[2 * kShortName] = {};
    std::memcpy(padded, text.data(), text.size());
    return add_short_name(pool, key, padded);
  }
  NameEntry& entry = new_entry(pool, key);
  const int32_t index = name_count(pool) - 1;
  const uint64_t position = pool.long_texts.size();
  std::memset(entry.text, 0, 8);
  std::memcpy(entry.text + 8, &position, sizeof position);
  entry.short_size = 0;
  entry.library = -1;
  entry.token = IDENTIFIER;
  pool.long_texts.push_back({keep_text(pool, text), key.hash});
  if (pool.count > pool.chain_count) grow(pool);
  return index;
}

}  // namespace talint
