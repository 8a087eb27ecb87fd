// What the parser could have accepted where it found a syntax error, worked
// out from its tables by trying every token on the states as they stood when
// the offending token was read, and put in words for a hint.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace talint {

// The state stack as it stood when the token was read: `below` the part the
// parse has not touched since, `window` the states above it, top last.
struct ReadConfiguration {
  const uint8_t* below = nullptr;
  std::size_t below_size = 0;
  const uint8_t* window = nullptr;
  std::size_t window_size = 0;
};

// The tokens the configuration accepts (the error token aside), in the order
// of their codes; once more than `most` are found, the first `most` + 1.
std::vector<int32_t> accepted_tokens(const ReadConfiguration& at, std::size_t most = SIZE_MAX);

// "expected ';' or ')'" for the tokens the configuration accepts, or "" when
// it accepts more than `most` of them: a list that long says nothing.
std::string expected_tokens_hint(const ReadConfiguration& at, std::size_t most = 4);

}  // namespace talint
