#include "src/scanner/scanner.h"

#include <cstdio>

#include "src/driver/diagnostics.h"
#include "src/driver/run.h"
#include "src/scanner/classify.h"
#include "src/scanner/token.h"

namespace talint {

namespace {

inline bool is_letter(int c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
inline bool is_digit(int c) { return c >= '0' && c <= '9'; }
inline bool is_identifier_char(int c) { return is_letter(c) || is_digit(c) || c == '_'; }

inline int hex_digit_value(int c) {
  if (is_digit(c)) return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

inline void set_text(ScannerState& s, const char* text) { s.token_text.assign(text); }

void set_hex_text(ScannerState& s, const char* prefix, uint16_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "%s%X", prefix, static_cast<unsigned>(value));
  s.token_text.assign(text);
}

// Ends the input at an unclosed comment or literal, naming where it began.
int32_t report_unclosed(Run& run, const char* message, int64_t start_line) {
  char line[24];
  std::snprintf(line, sizeof line, "%lld", static_cast<long long>(start_line));
  run.scanner.token_text.assign("\xFF");
  report_error(run, message, line);
  return END_OF_INPUT;
}

int32_t scan_identifier(Run& run, int first) {
  ScannerState& s = run.scanner;
  SourceReader& in = run.files.source;
  s.token_text.clear();
  int c = first;
  do {
    s.token_text.push_back(static_cast<char>(c));
    c = read_char(in);
  } while (is_identifier_char(c));
  unread_char(in, c);
  return classify_identifier(run, s.token_text);
}

// Accumulates digits of a radix literal after its prefix, kept in 16 bits.
uint16_t scan_radix_digits(SourceReader& in, int radix) {
  uint16_t value = 0;
  for (;;) {
    int c = read_char(in);
    int d = radix == 16 ? hex_digit_value(c) : (c == '0' || c == '1' ? c - '0' : -1);
    if (d < 0) {
      unread_char(in, c);
      return value;
    }
    value = static_cast<uint16_t>(value * radix + d);
  }
}

int32_t scan_number(Run& run, int first) {
  ScannerState& s = run.scanner;
  SourceReader& in = run.files.source;
  s.token_text.clear();
  uint16_t value = 0;
  int c = first;
  do {
    s.token_text.push_back(static_cast<char>(c));
    value = static_cast<uint16_t>(value * 10 + (c - '0'));
    c = read_char(in);
  } while (is_digit(c));
  if (s.token_text.size() == 1 && first == '0' && (c == 'x' || c == 'b')) {
    value = scan_radix_digits(in, c == 'x' ? 16 : 2);
    set_hex_text(s, "0x", value);
  } else {
    unread_char(in, c);
  }
  s.token_value = value;
  return NUMBER;
}

// Skips a comment after its opening pair; false when the input ends inside it.
bool skip_comment(Run& run) {
  SourceReader& in = run.files.source;
  int64_t& line = run.scanner.line_number;
  int previous = 0;
  for (;;) {
    int c = read_char(in);
    if (c < 0) return false;
    if (c == '\n') ++line;
    if (previous == '*' && c == '/') return true;
    previous = c;
  }
}

// Reads a literal up to its unescaped closing quote; "^" escapes the next
// character, which then neither closes the literal nor counts as a line end.
// Returns the first character after the opening quote, or -2 when the input
// ends inside the literal.
int skip_literal(Run& run, int quote) {
  SourceReader& in = run.files.source;
  int64_t& line = run.scanner.line_number;
  int first = -1;
  for (;;) {
    int c = read_char(in);
    if (c < 0) return -2;
    if (first < 0) first = c;
    if (c == '^') {
      if (read_char(in) < 0) return -2;
      continue;
    }
    if (c == '\n') ++line;
    if (c == quote) return first;
  }
}

int32_t single(ScannerState& s, int c) {
  // "%c" of a NUL ends the text at once; end of input shows as the byte 255.
  if (c == 0) {
    s.token_text.clear();
  } else {
    s.token_text.assign(1, static_cast<char>(c < 0 ? 0xFF : c));
  }
  return c;
}

// An operator that becomes `token` when `second` follows it.
int32_t pair(ScannerState& s, SourceReader& in, int first, int second, int32_t token,
             const char* text) {
  int c = read_char(in);
  if (c == second) {
    set_text(s, text);
    return token;
  }
  unread_char(in, c);
  return single(s, first);
}

// "<" or ">": doubled, with "=", or doubled with "=".
int32_t angle(ScannerState& s, SourceReader& in, int first) {
  bool less = first == '<';
  int c = read_char(in);
  if (c == '=') {
    set_text(s, less ? "<=" : ">=");
    return less ? LE : GE;
  }
  if (c == first) {
    int d = read_char(in);
    if (d == '=') {
      set_text(s, less ? "<<=" : ">>=");
      return less ? SHL_ASSIGN : SHR_ASSIGN;
    }
    unread_char(in, d);
    set_text(s, less ? "<<" : ">>");
    return less ? SHL : SHR;
  }
  unread_char(in, c);
  return single(s, first);
}

}  // namespace

int32_t scan_token(Run& run) {
  ScannerState& s = run.scanner;
  SourceReader& in = run.files.source;
  for (;;) {
    int c = read_char(in);
    while (c == ' ' || c == '\t' || c == '\n') {
      if (c == '\n') ++s.line_number;
      c = read_char(in);
    }
    if (is_letter(c) || c == '_') return scan_identifier(run, c);
    if (is_digit(c)) return scan_number(run, c);
    switch (c) {
      case '!': return pair(s, in, c, '=', NE, "!=");
      case '#': return pair(s, in, c, '=', HASH_ASSIGN, "#=");
      case '%': return pair(s, in, c, '=', MOD_ASSIGN, "%=");
      case '&': return pair(s, in, c, '=', AND_ASSIGN, "&=");
      case '*': return pair(s, in, c, '=', MUL_ASSIGN, "*=");
      case '+': return pair(s, in, c, '=', ADD_ASSIGN, "+=");
      case '-': return pair(s, in, c, '=', SUB_ASSIGN, "-=");
      case '=': return pair(s, in, c, '=', EQ, "==");
      case '|': return pair(s, in, c, '=', OR_ASSIGN, "|=");
      case '<':
      case '>': return angle(s, in, c);
      case '/': {
        int d = read_char(in);
        if (d == '*') {
          int64_t start = s.line_number;
          if (!skip_comment(run)) return report_unclosed(run, "Comment not closed. (line %s)\n", start);
          continue;
        }
        if (d == '=') {
          set_text(s, "/=");
          return DIV_ASSIGN;
        }
        unread_char(in, d);
        return single(s, c);
      }
      case '$': {
        uint16_t value = scan_radix_digits(in, 16);
        set_hex_text(s, "$", value);
        s.token_value = value;
        return NUMBER;
      }
      case '"': {
        int64_t start = s.line_number;
        if (skip_literal(run, '"') == -2) {
          return report_unclosed(run, "String not closed. (line %s)\n", start);
        }
        set_text(s, "\" (string) \"");
        return STRING;
      }
      case '\'': {
        int64_t start = s.line_number;
        int first = skip_literal(run, '\'');
        if (first == -2) {
          return report_unclosed(run, "Character constant not closed. (line %s)\n", start);
        }
        s.token_text.assign(1, '\'');
        if (first != 0) {
          s.token_text.push_back(static_cast<char>(first));
          s.token_text.push_back('\'');
        }
        return CHARACTER;
      }
      default: return single(s, c);
    }
  }
}

}  // namespace talint
