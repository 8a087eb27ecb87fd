/*
 * Writes positions, ranges and locations in two ways: as json values for ordinary answers, and as
 * text appended to a string for long lists. Both must keep the same keys.
 */
#include "src/lsp/lsp_json.h"

namespace talint::lsp {

json to_json(const LspPosition& p) { return {{"line", p.line}, {"character", p.character}}; }

json to_json(const LspRange& r) { return {{"start", to_json(r.start)}, {"end", to_json(r.end)}}; }

json location(std::string_view uri, const LspRange& r) {
  return {{"uri", uri}, {"range", to_json(r)}};
}

namespace {

void append_position(std::string& out, const LspPosition& p) {
  out += "{\"line\":";
  out += std::to_string(p.line);
  out += ",\"character\":";
  out += std::to_string(p.character);
  out += '}';
}

}  // namespace

void append_range(std::string& out, const LspRange& r) {
  out += "{\"start\":";
  append_position(out, r.start);
  out += ",\"end\":";
  append_position(out, r.end);
  out += '}';
}

void append_location(std::string& out, std::string_view quoted_uri, const LspRange& r) {
  out += "{\"uri\":";
  // Copied as it stands, so the caller must already have quoted and escaped it, once for many
  // locations.
  out += quoted_uri;
  out += ",\"range\":";
  append_range(out, r);
  out += '}';
}

}  // namespace talint::lsp
