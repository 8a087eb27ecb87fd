// A unified diff between two versions of a source, as `patch` applies it:
// hunks of changed lines with three lines of context.
#pragma once

#include <string_view>

#include "src/ground/text_sink.h"

namespace talint {

// Writes the diff from `before` to `after` under "--- NAME" and "+++ NAME";
// nothing when they are equal. False when they are.
bool write_unified_diff(std::string_view name, std::string_view before, std::string_view after,
                        TextSink& out);

}  // namespace talint
