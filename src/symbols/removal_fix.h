// The fix of a variable or parameter never used: its declaration removed.
// Not safe: the variable may be meant for code not yet written, and a
// parameter's calls still pass its argument; so it is only offered.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "src/ground/diagnostic_record.h"
#include "src/symbols/cross_reference.h"

namespace talint {

// The removal of the global, local or parameter `declaration` (an index into
// `xref.declarations`) from its declaration: the whole of it when it declares
// nothing else, else the name with the separator after it, or but for a
// global, before it. None where the edit is not sure to leave a declaration
// that parses.
std::optional<Fix> removal_fix(const CrossReference& xref, std::size_t declaration,
                               std::string_view name);

}  // namespace talint
