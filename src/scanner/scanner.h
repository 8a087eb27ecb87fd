// The token scanner: characters of the source in, one token per call out.
#pragma once

#include <cstdint>
#include <string>

namespace talint {

struct Run;

struct ScannerState {
  std::string token_text;   // printable form of the last token
  int32_t token_value = 0;  // name index or literal value of the last such token
  int64_t line_number = 1;  // 1 plus the newlines consumed so far
};

// Reads the next token and returns its code; -1 at end of input, every time after.
int32_t scan_token(Run& run);

}  // namespace talint
