// Pieces of one JSON document written as they are known, laid out byte for
// byte as the whole document would be dumped with an indent of 2: the head
// and tail are dumped on their own and cut at a placeholder, and each
// element of a streamed array stands as deep as the array (the records are
// written as text, by src/format/json_text.h).
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "src/ground/text_sink.h"

namespace talint {

// `text`, a piece of a document dumped on its own, as it stands `depth`
// containers deep: its lines after the first indented by two spaces a
// level. A JSON text holds no raw line end inside a string, so every line
// end is one of the layout's.
inline void write_indented(TextSink& out, std::string_view text, int depth) {
  const std::string indent(static_cast<std::size_t>(depth) * 2, ' ');
  std::size_t from = 0;
  for (std::size_t at = text.find('\n'); at != std::string_view::npos; at = text.find('\n', from)) {
    sink_write(out, text.substr(from, at + 1 - from));
    sink_write(out, indent);
    from = at + 1;
  }
  sink_write(out, text.substr(from));
}

// A document whose one streamed member holds kJsonPlaceholder, dumped and
// cut there: what comes before the streamed value and what follows it.
inline constexpr std::string_view kJsonPlaceholder = "\x01streamed";

struct JsonSplit {
  std::string head, tail;
};

inline JsonSplit split_at_placeholder(const nlohmann::ordered_json& skeleton) {
  const std::string text =
      skeleton.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  const std::string mark = nlohmann::ordered_json(kJsonPlaceholder).dump();
  const std::size_t at = text.find(mark);
  return {text.substr(0, at), text.substr(at + mark.size())};
}

// A streamed array: "[", then each element on its own line, then "]"; "[]"
// when it stays empty. `depth` is the array's own depth.
struct JsonArrayStream {
  TextSink* out = nullptr;
  int depth = 0;
  bool any = false;
};

// Opens the next element's place: the bracket or comma, the line end and
// the element's indent.
inline void next_json_element(JsonArrayStream& array) {
  sink_write(*array.out, array.any ? ",\n" : "[\n");
  sink_write(*array.out, std::string(static_cast<std::size_t>(array.depth + 1) * 2, ' '));
  array.any = true;
}

inline void end_json_array(JsonArrayStream& array) {
  if (!array.any) return sink_write(*array.out, "[]");
  sink_write(*array.out, "\n");
  sink_write(*array.out, std::string(static_cast<std::size_t>(array.depth) * 2, ' '));
  sink_write(*array.out, "]");
}

}  // namespace talint
