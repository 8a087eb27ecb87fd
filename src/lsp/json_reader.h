// Reading a message body into JSON, leniently where clients are known to be
// loose with their strings: an invalid UTF-8 byte sequence and a lone
// surrogate escape ("\ud800", which JavaScript writes for a lone surrogate in
// a string) each become U+FFFD, one for each maximal subpart of a sequence
// as decoders on the web count them. That is the character the client itself sees
// there once it decodes the bytes, or encodes the string, so positions in
// the text mean the same on both sides, in UTF-8 and in UTF-16.
//
// Strings are copied a run of plain bytes at a time and moved into their
// values, so a document's text costs a few instructions per byte. Nesting
// is followed on a heap stack of its own, so any depth parses.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "src/lsp/json_rpc.h"

namespace talint::lsp {

// The value of `text`, or nothing with `problem` saying what is wrong and where.
std::optional<json> read_json(std::string_view text, std::string& problem);

}  // namespace talint::lsp
