// The fixed name tables: keywords with their token codes, and the library.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "src/scanner/token.h"

namespace talint {

struct Keyword {
  const char* text;
  int32_t token;
};

// In the order in which they are tested.
inline constexpr std::array<Keyword, 15> KEYWORDS = {{
    {"func", FUNC},     {"if", IF},         {"else", ELSE},     {"while", WHILE},
    {"do", DO},         {"until", UNTIL},   {"inline", INLINE}, {"exit", EXIT},
    {"return", RETURN}, {"break", BREAK},   {"char", CHAR},     {"int", INT},
    {"pnt", PNT},       {"const", CONST},   {"proto", PROTO},
}};

// The library index of a name is its position here.
inline constexpr std::array<const char*, 78> LIBRARY_NAMES = {
    "FPRINTF", "PRINTF",  "SPRINTF", "STRCMP",  "STRLEN",  "STRUP",   "STRDOWN", "STRCHR",
    "STRRCHR", "ISDIGIT", "ISALPHA", "UPCASE",  "GETC",    "PUTC",    "FGETC",   "FPUTC",
    "GETS",    "PUTS",    "FGETS",   "FPUTS",   "FSCANF",  "SSCANF",  "SCANF",   "ATOD",
    "ATOX",    "STRCPY",  "STRCAT",  "STDFNAM", "_FNAME",  "FCREAT",  "FOPEN",   "FCLOSE",
    "FSEEK",   "FREAD",   "FWRITE",  "REMOVE",  "FCNTL",   "IOCS",    "SBRK",    "RAND",
    "SRAND",   "GETCH",   "KSCAN",   "ERRNUM",  "FREE",    "GETRAM",  "SETRAM",  "ABS",
    "SGN",     "LOCATE",  "ATOF",    "FTOA",    "_MATH1",  "_MATH2",  "MATH1",   "MATH2",
    "ITOF",    "FTOI",    "MOVE",    "MOVEZ",   "ARGP",    "CBREAK",  "EXEC",    "SETJMP",
    "NEARJMP", "WIDTHA",  "WIDTHK",  "ARGPF",   "CLSCRN",  "TCCHK",   "TCSCAN",  "WIDTH",
    "LINE",    "PSET",    "PRESET",  "BOX",     "POINT",   "BASCMD",
};
inline constexpr int32_t library_count = static_cast<int32_t>(LIBRARY_NAMES.size());
static_assert(library_count == 78);

// 0 when the texts are equal with "a".."z" taken as "A".."Z", else non-zero.
int names_equal(std::string_view a, std::string_view b);

// The token code of a keyword, or 0 when the text is no keyword.
int32_t keyword_token(std::string_view text);

// The library index of a name, or -1 when it names no library function.
int32_t library_index(std::string_view name);

}  // namespace talint
