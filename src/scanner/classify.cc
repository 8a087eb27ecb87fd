#include "src/scanner/classify.h"

#include "src/driver/run.h"
#include "src/scanner/keywords.h"

namespace talint {

int32_t classify_identifier(Run& run, std::string_view text) {
  if (int32_t keyword = keyword_token(text)) return keyword;
  int32_t index = intern_name(run.names, text);
  run.scanner.token_value = index;
  if (is_constant(run.symbols, index)) return NUMBER;
  if (is_library_name(run.names, index)) return LIBRARY_NAME;
  if (is_function(run.symbols, index)) return FUNCTION_NAME;
  return IDENTIFIER;
}

}  // namespace talint
