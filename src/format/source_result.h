// What one source of a run gives the renderers: its name, its listing, its
// diagnostic records, or why it could not be checked.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/format/source_lines.h"
#include "src/ground/diagnostic_record.h"

namespace talint {

struct SourceResult {
  std::string name;                    // as given, or the name standard input goes by
  std::optional<std::string> listing;  // the listing written; none when none was
  bool checked = true;                 // false: it could not be read or its listing created
  std::string problem;                 // why it was not checked, as "cannot open: ..."
  std::string_view text;               // its bytes as read, for the lines pretty shows, or
  const SourceLines* lines = nullptr;  // only the lines its records stand on
  std::vector<DiagnosticRecord> records;
};

}  // namespace talint
