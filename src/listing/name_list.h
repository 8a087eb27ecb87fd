// The one layout of every list of names in the listing.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "src/ground/text_sink.h"
#include "src/scanner/name_pool.h"

namespace talint {

struct ListLayout {
  std::string_view heading;       // written first, no line end
  int continuation_blanks;        // a wrapped line starts with a line end and these blanks
  std::string_view trailer = "";  // written after the last name, outside the width count
};

// Writes lists, one after another: for each, the heading, then " name" for
// each name added, wrapping once the width counted since the heading or the
// last wrap exceeds 55, then the trailer and a line end. A list of pool names
// is written straight from the pool's entries, without a copy of the list.
// What is written is gathered in a buffer of many lines and handed to the
// sink when it is full and when the writer is flushed, short names copied
// whole: one writer serves every list at a function's end, so that the sink
// takes its text at once.
struct NameListWriter {
  static constexpr int64_t kWrapWidth = 55;
  static constexpr std::size_t kMaxBlanks = 20;  // more continuation blanks are cut to these
  // A name longer than this goes to the sink by itself.
  static constexpr std::size_t kLongName = 128;
  // A heading, a trailer or a text put longer than this goes to the sink by itself.
  static constexpr std::size_t kLongText = 32;
  static constexpr std::size_t kFlushAt = 4096;
  // Past kFlushAt: a line end and the blanks (copied 32 bytes at once), then
  // a blank and a name of up to kLongName bytes (a short one copied whole).
  static constexpr std::size_t kRoom = kFlushAt + 1 + 32 + 1 + kLongName;

  static_assert(kShortName <= kLongName && kLongText <= kLongName);

  TextSink& sink;
  const ListLayout* layout = nullptr;  // of the list being written
  std::size_t blanks = 0;
  std::size_t used = 0;
  int64_t width = 0;
  char buffer[kRoom];

  explicit NameListWriter(TextSink& to) : sink(to) {}
  NameListWriter(const NameListWriter&) = delete;
  NameListWriter& operator=(const NameListWriter&) = delete;
};

// Hands what is gathered to the sink. A writer is flushed before it goes.
void flush_names(NameListWriter& w);
void wrap_line(NameListWriter& w);
void add_long_name(NameListWriter& w, std::string_view name);
void put_long_text(NameListWriter& w, std::string_view text);

// Adds text outside any list, such as a line end.
inline void put_text(NameListWriter& w, std::string_view text) {
  if (text.size() > NameListWriter::kLongText) return put_long_text(w, text);
  if (w.used > NameListWriter::kFlushAt) flush_names(w);
  std::memcpy(w.buffer + w.used, text.data(), text.size());
  w.used += text.size();
}

// Starts a list: its heading.
inline void begin_names(NameListWriter& w, const ListLayout& layout) {
  w.layout = &layout;
  w.blanks =
      std::min(static_cast<std::size_t>(layout.continuation_blanks), NameListWriter::kMaxBlanks);
  w.width = 0;
  put_text(w, layout.heading);
}

// Ends the list: its trailer and line end.
inline void end_names(NameListWriter& w) {
  put_text(w, w.layout->trailer);
  put_text(w, "\n");
}

// Makes room for a name of up to kLongName bytes.
inline void prepare_name(NameListWriter& w) {
  if (w.used > NameListWriter::kFlushAt) flush_names(w);
  if (w.width > NameListWriter::kWrapWidth) wrap_line(w);
}

inline void add_name(NameListWriter& w, std::string_view name) {
  if (name.size() > NameListWriter::kLongName) return add_long_name(w, name);
  prepare_name(w);
  w.buffer[w.used] = ' ';
  std::memcpy(w.buffer + w.used + 1, name.data(), name.size());
  w.used += name.size() + 1;
  w.width += static_cast<int64_t>(name.size()) + 1;
}

// Adds a pool name. A short name is copied whole from its entry, where it
// is zero-padded to kShortName bytes: one fixed-size copy instead of a call.
inline void add_pool_name(NameListWriter& w, const NamePool& names, int32_t index) {
  const NameEntry& e = name_entry(names, static_cast<std::size_t>(index));
  if (e.short_size == 0) return add_name(w, name_text(names, index));
  prepare_name(w);
  w.buffer[w.used] = ' ';
  std::memcpy(w.buffer + w.used + 1, e.text, kShortName);
  w.used += std::size_t{e.short_size} + 1;
  w.width += int64_t{e.short_size} + 1;
}

// Adds the pool names that `next(index)` gives, one a call, until it returns
// false.
template <class Next>
void add_pool_names(NameListWriter& w, const NamePool& names, Next next) {
  for (int32_t index; next(index);) add_pool_name(w, names, index);
}

// Adds the names of `entries`, in order.
inline void add_pool_names(NameListWriter& w, const NamePool& names,
                           const std::vector<int32_t>& entries) {
  auto at = entries.begin();
  add_pool_names(w, names, [&](int32_t& index) {
    if (at == entries.end()) return false;
    index = *at++;
    return true;
  });
}

// Adds a list of the names given.
void add_name_list(NameListWriter& w, const ListLayout& layout,
                   const std::vector<std::string_view>& names);
// Writes one list of the names given.
void write_name_list(TextSink& listing, const ListLayout& layout,
                     const std::vector<std::string_view>& names);

}  // namespace talint
