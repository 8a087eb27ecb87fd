/*
 * Holds the list writer's less common steps, and whole lists built from its inline ones. Text must
 * reach the sink in the order it was added, so whatever bypasses the writer's buffer flushes it
 * first.
 */
#include "src/listing/name_list.h"

namespace talint {

void flush_names(NameListWriter& w) {
  sink_write(w.sink, {w.buffer, w.used});
  w.used = 0;
}

void wrap_line(NameListWriter& w) {
  static constexpr char kBlanks[32] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
                                       ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
                                       ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
  w.buffer[w.used] = '\n';
  // All 32 blanks are copied but only `blanks` of them, at most 20, are kept; later text
  // overwrites the rest.
  std::memcpy(w.buffer + w.used + 1, kBlanks, sizeof kBlanks);
  w.used += 1 + w.blanks;
  w.width = 0;
}

void add_long_name(NameListWriter& w, std::string_view name) {
  prepare_name(w);
  w.buffer[w.used++] = ' ';
  flush_names(w);
  sink_write(w.sink, name);
  // A name of 130 bytes adds 131, so the next name in the list wraps.
  w.width += static_cast<int64_t>(name.size()) + 1;
}

void put_long_text(NameListWriter& w, std::string_view text) {
  flush_names(w);
  sink_write(w.sink, text);
}

void add_name_list(NameListWriter& w, const ListLayout& layout,
                   const std::vector<std::string_view>& names) {
  begin_names(w, layout);
  for (std::string_view name : names) add_name(w, name);
  end_names(w);
}

void write_name_list(TextSink& listing, const ListLayout& layout,
                     const std::vector<std::string_view>& names) {
  NameListWriter w(listing);
  add_name_list(w, layout, names);
  flush_names(w);
}

}  // namespace talint
