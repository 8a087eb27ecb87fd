// A place of the parse stack, as the engine hands a rule's right side to
// the actions.
#pragma once

#include <cstdint>

#include "src/ground/source_range.h"

namespace talint {

// A state and the value of the symbol that led to it: a name's index, a
// type keyword's code.
struct ParseSlot {
  int32_t value;
  uint8_t state;
};

// The same and where the symbol stands, for a host that keeps ranges: one
// stack and one pointer for all three.
struct RangedParseSlot {
  int32_t value;
  uint8_t state;
  SourceRange range;
};

}  // namespace talint
