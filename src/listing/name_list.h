// The one layout of every list of names in the listing.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "src/ground/text_sink.h"
#include "src/scanner/name_pool.h"

namespace talint {

struct ListLayout {
  const char* heading;            // written first, no line end
  int continuation_blanks;        // a wrapped line starts with a line end and these blanks
  const char* trailer = nullptr;  // written after the last name, outside the width count
};

// Writes the heading, then " name" for each name, wrapping once the width
// counted since the heading or the last wrap exceeds 55, then a line end.
void write_name_list(TextSink& listing, const ListLayout& layout,
                     const std::vector<std::string_view>& names);

// The spellings of the given name indices.
std::vector<std::string_view> spellings(const NamePool& names, const std::vector<int32_t>& indices);

}  // namespace talint
