// The one layout of every list of names in the listing.
#pragma once

#include <string_view>
#include <vector>

namespace talint {

struct Run;

struct ListLayout {
  const char* heading;              // written first, no line end
  int continuation_blanks;          // a wrapped line starts with a line end and these blanks
  const char* diagnostic = nullptr; // when set, each name is also reported with this message
  const char* trailer = nullptr;    // written after the last name, outside the width count
};

// Writes the heading, then " name" for each name, wrapping once the width
// counted since the heading or the last wrap exceeds 55, then a line end.
void write_name_list(Run& run, const ListLayout& layout, const std::vector<std::string_view>& names);

}  // namespace talint
