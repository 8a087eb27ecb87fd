// Identifier classification against what has been declared so far.
#pragma once

#include <cstdint>
#include <string_view>

namespace talint {

struct Run;

// The token code of an identifier; for a non-keyword also sets token_value
// to its name index.
int32_t classify_identifier(Run& run, std::string_view text);

}  // namespace talint
