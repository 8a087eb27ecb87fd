// Token codes shared by the scanner, the parse tables and the engine.
#pragma once

#include <array>
#include <cstdint>

namespace talint {

// -1 is end of input; 0..255 are single characters standing for themselves;
// 256 is the parser's error token; 257..293 are the named tokens.
enum Token : int32_t {
  END_OF_INPUT = -1,
  ERROR_TOKEN = 256,
  IDENTIFIER = 257,
  FUNCTION_NAME,
  LIBRARY_NAME,
  NUMBER,
  STRING,
  CHARACTER,
  CONST,
  PROTO,
  FUNC,
  IF,
  ELSE,
  WHILE,
  DO,
  UNTIL,
  INLINE,
  EXIT,
  RETURN,
  BREAK,
  CHAR,
  INT,
  PNT,
  ADD_ASSIGN,
  SUB_ASSIGN,
  MUL_ASSIGN,
  DIV_ASSIGN,
  MOD_ASSIGN,
  AND_ASSIGN,
  OR_ASSIGN,
  HASH_ASSIGN,
  SHL_ASSIGN,
  SHR_ASSIGN,
  EQ,
  LE,
  GE,
  NE,
  SHL,
  SHR,
};

inline constexpr int32_t kFirstNamedToken = IDENTIFIER;
inline constexpr int32_t kLastToken = SHR;
inline constexpr int32_t kTokenSymbolCount = kLastToken + 1;  // codes 0..293

static_assert(CONST == 263 && PNT == 277 && ADD_ASSIGN == 278 && SHR == 293,
              "token codes are an interface of the parse tables");

// The printable names of the named tokens, in the order of their codes from
// IDENTIFIER; the grammar's rule texts spell tokens by these names.
// clang-format off
inline constexpr std::array<const char*, kLastToken - kFirstNamedToken + 1> token_names = {
    "IDENTIFIER", "FUNCTION_NAME", "LIBRARY_NAME", "NUMBER",     "STRING",      "CHARACTER",
    "CONST",      "PROTO",         "FUNC",         "IF",         "ELSE",        "WHILE",
    "DO",         "UNTIL",         "INLINE",       "EXIT",       "RETURN",      "BREAK",
    "CHAR",       "INT",           "PNT",          "ADD_ASSIGN", "SUB_ASSIGN",  "MUL_ASSIGN",
    "DIV_ASSIGN", "MOD_ASSIGN",    "AND_ASSIGN",   "OR_ASSIGN",  "HASH_ASSIGN", "SHL_ASSIGN",
    "SHR_ASSIGN", "EQ",            "LE",           "GE",         "NE",          "SHL",
    "SHR",
};
// clang-format on
static_assert(token_names.back() != nullptr, "one name for every named token");

// Printable name of a named token ("IDENTIFIER"), "error" for the error
// token, "end of input" for codes of 0 and below, and null for a single
// character, which stands for itself.
const char* token_name(int32_t code);

}  // namespace talint
