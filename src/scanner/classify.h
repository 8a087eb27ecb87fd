// Identifier classification against what has been declared so far.
#pragma once

#include <cstdint>
#include <string_view>

#include "src/driver/run.h"
#include "src/scanner/name_key.h"
#include "src/scanner/token.h"

namespace talint {

// The token code of an identifier; for a non-keyword also sets token_value
// to its name index.
int32_t classify_identifier(Run& run, std::string_view text);

// The token code of the name at `index`, which is no keyword.
inline int32_t class_of_name(const Run& run, int32_t index) {
  if (is_constant(run.symbols, index)) return NUMBER;
  if (is_library_name(run.names, index)) return LIBRARY_NAME;
  if (is_function(run.symbols, index)) return FUNCTION_NAME;
  return IDENTIFIER;
}

// The class of a name that is no keyword, given its key; sets token_value.
inline int32_t classify_name(Run& run, const NameKey& key, std::string_view text) {
  int32_t index = intern_key(run.names, key, text);
  run.scanner.token_value = index;
  return class_of_name(run, index);
}

}  // namespace talint
