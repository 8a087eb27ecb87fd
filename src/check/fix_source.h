// Applying the safe fixes of a source's diagnostics. The text is checked, its
// safe fixes are applied and the result checked again, round after round,
// until no safe fix is left or the rounds run out. A fix is kept only when
// its diagnostic is gone afterwards and no diagnostic appears that the check
// before it did not give, in the text that check had read; text past a stop
// may show diagnostics that the stop hid. A fix that fails is undone.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "src/ground/rules.h"

namespace talint {

struct FixedSource {
  std::string text;                 // the source with the fixes kept
  int64_t applied = 0;              // the fixes kept
  std::vector<std::string> undone;  // "LINE:COLUMN: TITLE: why", for each fix undone
};

inline constexpr int kMaxFixRounds = 10;

// `name` is the name the checks show; only the diagnostics of `rules` are
// fixed, and only they are weighed.
FixedSource fix_source(std::string_view text, const std::string& name, RuleMask rules = kEveryRule);

}  // namespace talint
