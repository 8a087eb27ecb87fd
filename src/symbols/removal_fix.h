// The fix of a variable never used: its declaration removed. Not safe: the
// variable may be meant for code not yet written, so it is only offered.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "src/ground/diagnostic_record.h"
#include "src/symbols/cross_reference.h"

namespace talint {

// The removal of the global or local `declaration` (an index into
// `xref.declarations`) from its declaration: the whole of it when it declares
// nothing else, else the name with the separator after it, or for a local,
// before it. None where the edit is not sure to leave a declaration that
// parses, as for a parameter, whose calls would need changing too.
std::optional<Fix> removal_fix(const CrossReference& xref, std::size_t declaration,
                               std::string_view name);

}  // namespace talint
