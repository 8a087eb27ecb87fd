// How deep a check goes. The check's entry takes it and the rest follows from
// it: each output asks for the depth it needs and pays for nothing more.
#pragma once

#include <cstdint>

namespace talint {

enum class CheckDepth : uint8_t {
  classic,      // the classic lines, the listing and the summary; nothing more
  diagnostics,  // a record with its range and notes for each diagnostic, no list of uses
  analysis,     // and every declaration and use of a name, as the language server reads them
};

}  // namespace talint
