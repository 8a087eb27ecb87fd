#include "src/scanner/keywords.h"

namespace talint {

namespace {

inline unsigned char fold(unsigned char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - ('a' - 'A')) : c;
}

}  // namespace

int names_equal(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return 1;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (fold(static_cast<unsigned char>(a[i])) != fold(static_cast<unsigned char>(b[i]))) return 1;
  }
  return 0;
}

int32_t keyword_token(std::string_view text) {
  // Keywords are 2 to 6 letters long; anything else skips the table.
  if (text.size() < 2 || text.size() > 6) return 0;
  return keyword_for_word(name_key(NameSeed{}, text).head[0]);
}

int32_t library_index(std::string_view name) {
  return library_index_of(name_key(NameSeed{}, name));  // the seed changes only the hash
}

}  // namespace talint
