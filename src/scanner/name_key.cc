#include "src/scanner/name_key.h"

#include "src/scanner/char_class.h"

namespace talint {

NameKey name_key(std::string_view text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  std::size_t n = text.size();
  bool is_name = true;
  for (unsigned char c : text) is_name = is_name && (kCharTables.bits[c] & kNameBit);
  auto tail = [=](std::size_t i) { return i < n ? name_key_detail::load_tail(p + i, n - i) : 0; };
  if (is_name) {
    return name_key_detail::make_key(n, [&](std::size_t i) { return fold_name_word(tail(i)); });
  }
  NameKey key = name_key_detail::make_key(n, [&](std::size_t i) { return fold_word(tail(i)); });
  key.size |= kNotAName;
  return key;
}

}  // namespace talint
