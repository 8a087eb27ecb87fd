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
// parse has not touched since, its states `below_stride` bytes apart,
// `window` the states above it, top last.
struct ReadConfiguration {
  const uint8_t* below = nullptr;
  std::size_t below_size = 0;
  std::size_t below_stride = 1;
  const uint8_t* window = nullptr;
  std::size_t window_size = 0;
};

// The tokens the configuration accepts (the error token aside), in the order
// of their codes; once more than `most` are found, the first `most` + 1.
std::vector<int32_t> accepted_tokens(const ReadConfiguration& at, std::size_t most = SIZE_MAX);

// "expected ';' or ')'" for the tokens the configuration accepts, or "" when
// it accepts more than `most` of them: a list that long says nothing.
std::string expected_tokens_hint(const ReadConfiguration& at, std::size_t most = 4);

// The one token that is missing before `next` (the token at which the error
// showed, 0 for the end of input): ';' when ';' followed by `next` fits, else
// the only token of fixed text after which `next` fits, else the only token
// the configuration accepts; 0 when there is no such token.
int32_t missing_token(const ReadConfiguration& at, int32_t next);

// A token as a learner reads it: "';'", "'while'", "a name".
std::string spoken_token(int32_t code);

}  // namespace talint
