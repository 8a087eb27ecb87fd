#include "src/scanner/name_pool.h"

#include <algorithm>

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

// Twice the chains, each name put in its new chain.
void grow(NamePool& pool) {
  pool.chains.assign(pool.chains.size() * 2, -1);
  pool.chain_shift -= 1;
  for (std::size_t i = 0; i < pool.count; ++i) {
    NameEntry& e = name_entry(pool, i);
    int32_t& first = pool.chains[hash_of(pool, e) >> pool.chain_shift];
    e.next = first;
    first = static_cast<int32_t>(i);
  }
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

bool holds_long_text(const NamePool& pool, const NameEntry& e, const NameKey& key,
                     std::string_view text) {
  if (e.short_size != 0) return false;
  const LongText& kept = pool.long_texts[long_position(e)];
  return kept.hash == key.hash && kept.text.size() == key.size && names_equal(kept.text, text) == 0;
}

int32_t add_name(NamePool& pool, const NameKey& key, std::string_view text) {
  const int32_t index = name_count(pool);
  if ((pool.count & NamePool::kChunkMask) == 0) {
    pool.chunks.push_back(std::make_unique_for_overwrite<NameEntry[]>(NamePool::kChunkMask + 1));
  }
  NameEntry entry{};
  entry.library = -1;
  if (is_short_key(key)) {
    std::memcpy(entry.text, text.data(), text.size());
    entry.short_size = static_cast<uint8_t>(text.size());
    entry.library = static_cast<int8_t>(library_index_of(key));
  } else {
    const uint64_t position = pool.long_texts.size();
    std::memcpy(entry.text + 8, &position, sizeof position);
    pool.long_texts.push_back({keep_text(pool, text), key.hash});
  }
  entry.token = static_cast<int16_t>(entry.library >= 0 ? LIBRARY_NAME : IDENTIFIER);
  int32_t& first = pool.chains[key.hash >> pool.chain_shift];
  entry.next = first;
  first = index;
  name_entry(pool, pool.count++) = entry;
  // Name indices are 32-bit: a table of 2^31 chains holds them all.
  if (pool.count > pool.chains.size()) grow(pool);
  return index;
}

}  // namespace talint
