// A place of the parse stack, as the engine hands a rule's right side to
// the actions.
#pragma once

#include <cstdint>

namespace talint {

// A state and the value of the symbol that led to it: a name's index, a
// type keyword's code.
struct ParseSlot {
  int32_t value;
  uint8_t state;
};

}  // namespace talint
