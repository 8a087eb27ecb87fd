/*
 * Tests an identifier against the keywords first, so that only other names are interned and
 * classed by declarations.
 */
#include "src/scanner/classify.h"

#include "src/scanner/keywords.h"

namespace talint {

int32_t classify_identifier(ScannerState& s, std::string_view text) {
  if (int32_t keyword = keyword_token(text)) {
    s.token_value = keyword;  // as scan_name leaves it
    return keyword;
  }
  return classify_name(s, name_key(s.names->seed, text), text);
}

}  // namespace talint
