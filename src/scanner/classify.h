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

// The token code of the name at `index`, which is no keyword: worked out from
// the constant and function lists, and remembered with their versions, so
// that it is worked out again only once either list has changed.
inline int32_t class_of_name(Run& run, int32_t index) {
  const SymbolTables& t = run.symbols;
  NameEntry& h = name_entry(run.names, static_cast<std::size_t>(index));
  if (h.constant_version == t.constant_list.version &&
      h.function_version == t.function_list.version) {
    return h.token;
  }
  int32_t token = IDENTIFIER;
  if (is_constant(t, index)) {
    token = NUMBER;
  } else if (is_library_name(run.names, index)) {
    token = LIBRARY_NAME;
  } else if (is_function(t, index)) {
    token = FUNCTION_NAME;
  }
  h.token = static_cast<int16_t>(token);
  h.constant_version = t.constant_list.version;
  h.function_version = t.function_list.version;
  return token;
}

// The class of a name that is no keyword, given its key; sets token_value.
inline int32_t classify_name(Run& run, const NameKey& key, std::string_view text) {
  int32_t index = intern_key(run.names, key, text);
  run.scanner.token_value = index;
  return class_of_name(run, index);
}

}  // namespace talint
