#include "src/scanner/token.h"

#include <array>

namespace talint {

namespace {

constexpr std::array<const char*, kLastToken - kFirstNamedToken + 1> kTokenNames = {
    "IDENTIFIER", "FUNCTION_NAME", "LIBRARY_NAME", "NUMBER",     "STRING",     "CHARACTER",
    "CONST",      "PROTO",         "FUNC",         "IF",         "ELSE",       "WHILE",
    "DO",         "UNTIL",         "INLINE",       "EXIT",       "RETURN",     "BREAK",
    "CHAR",       "INT",           "PNT",          "ADD_ASSIGN", "SUB_ASSIGN", "MUL_ASSIGN",
    "DIV_ASSIGN", "MOD_ASSIGN",    "AND_ASSIGN",   "OR_ASSIGN",  "HASH_ASSIGN", "SHL_ASSIGN",
    "SHR_ASSIGN", "EQ",            "LE",           "GE",         "NE",         "SHL",
    "SHR",
};
static_assert(kTokenNames.size() == 37, "one printable name per named token");

}  // namespace

const char* token_name(int32_t code) {
  if (code >= kFirstNamedToken && code <= kLastToken) return kTokenNames[code - kFirstNamedToken];
  if (code == ERROR_TOKEN) return "error";
  if (code <= 0) return "end of input";
  return nullptr;  // a single character stands for itself
}

}  // namespace talint
