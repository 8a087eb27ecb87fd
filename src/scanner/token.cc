/*
 * Maps a token code to its printable name through the table in the header.
 */
#include "src/scanner/token.h"

namespace talint {

const char* token_name(int32_t code) {
  if (code >= kFirstNamedToken && code <= kLastToken) return token_names[code - kFirstNamedToken];
  if (code == ERROR_TOKEN) return "error";
  if (code <= 0) return "end of input";
  return nullptr;
}

}  // namespace talint
