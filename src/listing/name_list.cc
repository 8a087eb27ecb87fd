/*
 * Builds a wrapped list of names in a fixed buffer and passes it to the sink in pieces. The
 * constructor sends the heading straight to the sink, while names and wraps gather in the buffer.
 * finish_names must come last, as destroying the writer writes nothing, and the layout is held by
 * reference, so it must outlive the writer.
 */
#include "src/listing/name_list.h"

#include <algorithm>

namespace talint {

NameListWriter::NameListWriter(TextSink& to, const ListLayout& list_layout)
    : sink(to),
      layout(list_layout),
      blanks(std::min<std::size_t>(static_cast<std::size_t>(list_layout.continuation_blanks),
                                   kMaxBlanks)) {
  sink_write(sink, layout.heading);
}

void flush_names(NameListWriter& w) {
  sink_write(w.sink, {w.buffer, w.used});
  w.used = 0;
}

void wrap_line(NameListWriter& w) {
  static constexpr char kBlanks[32] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
                                       ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
                                       ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
  w.buffer[w.used] = '\n';
  // All 32 blanks are copied but only `blanks` of them, at most 20, are counted; what follows
  // overwrites the rest.
  std::memcpy(w.buffer + w.used + 1, kBlanks, sizeof kBlanks);
  w.used += 1 + w.blanks;
  w.width = 0;
}

void add_long_name(NameListWriter& w, std::string_view name) {
  prepare_name(w);
  w.buffer[w.used++] = ' ';
  // The gathered text must reach the sink before the name does, or the order would break.
  flush_names(w);
  sink_write(w.sink, name);
  w.width += static_cast<int64_t>(name.size()) + 1;
}

void finish_names(NameListWriter& w) {
  flush_names(w);
  if (w.layout.trailer) sink_write(w.sink, w.layout.trailer);
  sink_put(w.sink, '\n');
}

void write_name_list(TextSink& listing, const ListLayout& layout,
                     const std::vector<std::string_view>& names) {
  NameListWriter w(listing, layout);
  for (std::string_view name : names) add_name(w, name);
  finish_names(w);
}

}  // namespace talint
