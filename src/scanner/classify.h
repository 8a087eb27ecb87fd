// Identifier classification against what has been declared so far.
#pragma once

#include <cstdint>
#include <string_view>

#include "src/scanner/name_key.h"
#include "src/scanner/name_pool.h"
#include "src/scanner/scanner.h"
#include "src/scanner/token.h"

namespace talint {

// The token code of an identifier; sets token_value to a keyword's code or
// a name's index.
int32_t classify_identifier(ScannerState& s, std::string_view text);

// The token code of the name at `index`, which is no keyword: the class the
// declarations so far gave it (see declare_name_class).
inline int32_t class_of_name(const NamePool& pool, int32_t index) {
  return name_entry(pool, static_cast<std::size_t>(index)).token;
}

// The class of a name that is no keyword, given its key; sets token_value.
inline int32_t classify_name(ScannerState& s, const NameKey& key, std::string_view text) {
  int32_t index = intern_key(*s.names, key, text);
  s.token_value = index;
  return class_of_name(*s.names, index);
}

}  // namespace talint
