#include "src/scanner/keywords.h"

namespace talint {

int32_t keyword_token(std::string_view text) {
  // Keywords are 2 to 6 letters long; anything else skips the table.
  if (text.size() < 2 || text.size() > 6) return 0;
  return keyword_for_word(name_key(NameSeed{}, text).head[0]);
}

}  // namespace talint
