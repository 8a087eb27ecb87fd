#include "src/scanner/scanner.h"

#include <array>
#include <bit>
#include <cstdio>
#include <cstring>

#include "src/ground/diagnostics.h"
#include "src/scanner/char_class.h"
#include "src/scanner/classify.h"
#include "src/scanner/keywords.h"
#include "src/scanner/token.h"

// The scanner works on the source buffer in place: it keeps its position in a
// local index, and its loops over names, digits, blanks, comments and literals
// stop at the NUL bytes past the buffer's end without a bounds test. Only a
// token that reaches the end of the buffer takes a slower path that refills it.

namespace talint {

namespace {

constexpr const auto& kBits = kCharTables.bits;

// What the dispatch reads: the kind of each byte, every byte value as a
// one-character text, and the operators with "=". In one table, so that one
// base address serves them all.
struct DispatchTables {
  std::array<uint8_t, 256> kind{};
  std::array<char, 256> byte{};
  std::array<std::array<char, 2>, 256> with_equals{};
  std::array<int16_t, 256> with_equals_token{};
};

constexpr DispatchTables make_dispatch_tables() {
  DispatchTables t;
  t.kind = kCharTables.kind;
  for (int c = 0; c < 256; ++c) t.byte[c] = static_cast<char>(c);
  struct Pair {
    char c;
    Token token;
  };
  for (Pair p : {Pair{'!', NE}, Pair{'#', HASH_ASSIGN}, Pair{'%', MOD_ASSIGN},
                 Pair{'&', AND_ASSIGN}, Pair{'*', MUL_ASSIGN}, Pair{'+', ADD_ASSIGN},
                 Pair{'-', SUB_ASSIGN}, Pair{'=', EQ}, Pair{'|', OR_ASSIGN}}) {
    auto c = static_cast<unsigned char>(p.c);
    t.with_equals[c] = {p.c, '='};
    t.with_equals_token[c] = static_cast<int16_t>(p.token);
  }
  return t;
}

constexpr DispatchTables kDispatch = make_dispatch_tables();

// A token's text that is not where the token stands in the buffer.
inline void set_pending(ScannerState& s, const char* text, std::size_t size) {
  s.pending_start = ScannerState::kNotInBuffer;
  s.pending_text = text;
  s.pending_size = size;
}

// A token's text that is the buffer's bytes from `start` to the reader's
// position: one store, where the text elsewhere takes three.
inline void set_pending_in_buffer(ScannerState& s, std::size_t start) { s.pending_start = start; }

// A character other than NUL that is its own token. Its text's length is 1,
// not worked out from the character: 0.9% fewer instructions per source byte
// on the program, 0.5% on the declarations.
inline int32_t single(ScannerState& s, int c) {
  set_pending(s, &kDispatch.byte[static_cast<unsigned char>(c)], 1);
  return c;
}

// End of input shows as the byte 255.
inline int32_t end_of_input(ScannerState& s) {
  set_pending(s, &kDispatch.byte[255], 1);
  return END_OF_INPUT;
}

// The value of each byte as a hexadecimal digit, or -1.
constexpr std::array<int8_t, 256> make_hex_values() {
  std::array<int8_t, 256> v{};
  for (int c = 0; c < 256; ++c) v[c] = -1;
  for (int c = '0'; c <= '9'; ++c) v[c] = static_cast<int8_t>(c - '0');
  for (int c = 'A'; c <= 'F'; ++c) v[c] = static_cast<int8_t>(c - 'A' + 10);
  for (int c = 'a'; c <= 'f'; ++c) v[c] = static_cast<int8_t>(c - 'a' + 10);
  return v;
}
constexpr std::array<int8_t, 256> kHexValue = make_hex_values();

// A radix literal's text, "0x" or "$" and its value in hexadecimal, is made
// only when it is asked for (see settle_token_text): 1.8% fewer instructions
// per source byte on the declarations, 0.4% on the program.
inline void set_hex_pending(ScannerState& s, char prefix, uint16_t value) {
  s.formed[0] = prefix;
  s.formed_value = value;
  set_pending(s, s.formed, 0);
}

// The line and column of the character at `pos` of the buffer.
SourcePosition position_at(const ScannerState& s, std::size_t pos) {
  const uint64_t offset = s.source.consumed + pos;
  return {s.line_number, static_cast<int64_t>(offset - s.line_start) + 1};
}

// Ends the input at an unclosed comment or literal, naming where it began.
int32_t report_unclosed(ScannerState& s, MessageFormat<'d'> message, RuleId rule,
                        int64_t start_line) {
  s.token_text.assign("\xFF");
  s.pending_start = ScannerState::kNotInBuffer;
  s.pending_text = nullptr;
  // Where the construct began, as far as a scan that tracks positions knew.
  report_error(*s.diagnostics, s.line_number, message, start_line,
               {rule, {s.token_begin, position_at(s, s.source.pos)}});
  return END_OF_INPUT;
}

// A run of `bit` characters from `start` that reaches the end of the buffer:
// collects it into token_text across refills. Returns the position after it.
std::size_t collect_across_buffers(ScannerState& s, std::size_t start, uint8_t bit) {
  SourceReader& in = s.source;
  const unsigned char* buf = in.buffer.get();
  s.token_text.assign(reinterpret_cast<const char*>(buf + start), in.end - start);
  s.pending_start = ScannerState::kNotInBuffer;
  s.pending_text = nullptr;
  for (;;) {
    in.pos = in.end;
    if (!refill(in)) return 0;
    std::size_t pos = 0;
    while (kBits[buf[pos]] & bit) ++pos;
    s.token_text.append(reinterpret_cast<const char*>(buf), pos);
    if (pos < in.end) return pos;
  }
}

// Accumulates the digits of a radix literal from `pos` into `value`, kept in
// 16 bits, up to the first byte that is no digit: a NUL past the buffer's
// end stops the loops.
template <int kRadix>
uint16_t radix_run(const unsigned char* buf, std::size_t& pos, uint16_t value) {
  if constexpr (kRadix == 16) {
    for (int d; (d = kHexValue[buf[pos]]) >= 0; ++pos)
      value = static_cast<uint16_t>(value * 16 + d);
  } else {
    for (unsigned d; (d = buf[pos] - unsigned{'0'}) <= 1; ++pos)
      value = static_cast<uint16_t>(value * 2 + d);
  }
  return value;
}

// The same, going on across refills of the buffer.
template <int kRadix>
uint16_t radix_digits(SourceReader& in, std::size_t& pos, uint16_t value = 0) {
  value = radix_run<kRadix>(in.buffer.get(), pos, value);
  while (pos == in.end) {
    in.pos = pos;
    pos = 0;
    if (!refill(in)) break;
    value = radix_run<kRadix>(in.buffer.get(), pos, value);
  }
  return value;
}

inline int32_t radix_token(ScannerState& s, std::size_t pos, uint16_t value, char prefix) {
  s.source.pos = pos;
  set_hex_pending(s, prefix, value);
  s.token_value = value;
  return NUMBER;
}

// The digits of a radix literal after its prefix, whose first character is
// `prefix`.
template <int kRadix>
int32_t scan_radix(ScannerState& s, std::size_t pos, char prefix) {
  const uint16_t value = radix_digits<kRadix>(s.source, pos);
  return radix_token(s, pos, value, prefix);
}

// A name that reaches the end of the buffer and may go on in the next one.
// The rare paths of scan_name stay out of line, so that it needs no stack
// frame: 0.4% fewer instructions for this one, 2.7% and 3% for the next two.
[[gnu::noinline]] int32_t scan_long_name(ScannerState& s, std::size_t start) {
  s.source.pos = collect_across_buffers(s, start, kNameBit);
  return classify_identifier(s, s.token_text);
}

// A name of more than 16 characters: the pool's whole lookup, which adds the
// name when it is new.
[[gnu::noinline]] int32_t scan_name_in_full(ScannerState& s, std::size_t start, std::size_t n) {
  const unsigned char* p = s.source.buffer.get() + start;
  return classify_name(s, long_name_key(s.names->seed, p, n),
                       {reinterpret_cast<const char*>(p), n});
}

// The first n bytes of 16 kept: 16 bytes of ones, then 16 of zeros.
alignas(16) constexpr unsigned char kFirstBytes[32] = {
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

// The key of a short name that the pool does not hold yet, whose hash is
// `hash`, and its bytes as written, zero past its end, as one vector.
struct NewShortName {
  NameKey key;
  Bytes16 written;
};

inline NewShortName new_short_name(const ScannerState& s, std::size_t start, std::size_t n,
                                   uint32_t hash) {
  NewShortName name;
  name.written = load16(s.source.buffer.get() + start) & load16(kFirstBytes + 16 - n);
  const Bytes16 folded = name.written & 0xDF;
  name.key.size = n;
  std::memcpy(name.key.head, &folded, sizeof name.key.head);
  name.key.hash = hash;
  return name;
}

// scan_new_short_name when the pool must grow first.
[[gnu::noinline]] int32_t scan_new_short_name_growing(ScannerState& s, std::size_t start,
                                                      std::size_t n, uint32_t hash) {
  const NewShortName name = new_short_name(s, start, n, hash);
  unsigned char text[kShortName];
  std::memcpy(text, &name.written, sizeof text);
  s.token_value = add_short_name_growing(*s.names, name.key, text);
  return class_of_name(*s.names, s.token_value);
}

// A new short name goes to the pool. Its growing path stays out of line, so
// that this one needs no stack frame.
[[gnu::noinline]] int32_t scan_new_short_name(ScannerState& s, std::size_t start, std::size_t n,
                                              uint32_t hash) {
  NamePool& pool = *s.names;
  if (!has_room(pool)) [[unlikely]]
    return scan_new_short_name_growing(s, start, n, hash);
  const NewShortName name = new_short_name(s, start, n, hash);
  unsigned char text[kShortName];
  std::memcpy(text, &name.written, sizeof text);
  s.token_value = name_count(pool);  // the index the name is given
  return add_short_name_in_room(pool, name.key, text).token;
}

// A short name of n characters, whose first 16 bytes are `v`: its keyword,
// or its class from the pool, which adds it when it is new. Its folded words
// stay in one vector, as short_name_key makes them, and compare with an
// entry's at once: few enough values stay live for scan_name to need no
// frame, 2.7% fewer instructions per source byte on the program, 1.6% on the
// declarations.
inline int32_t short_name_token(ScannerState& s, std::size_t start, std::size_t n, Bytes16 v) {
  s.source.pos = start + n;
  set_pending_in_buffer(s, start);
  const Bytes16 folded = v & load16(kFirstBytes + 16 - n) & 0xDF;
  uint64_t head[2];
  std::memcpy(head, &folded, sizeof head);
  if (n - 2 <= 4) {  // keywords have 2 to 6 letters
    if (int32_t keyword = keyword_for_word(head[0])) {
      s.token_value = keyword;  // a declaration's type_name carries its keyword's code
      return keyword;
    }
  }
  const NamePool& pool = *s.names;
  const uint32_t hash = short_name_hash(pool.seed, head[0], head[1]);
  for (const NameEntry* e = first_in_chain(pool, hash); e; e = e->next) {
    const Bytes16 text = load16(reinterpret_cast<const unsigned char*>(e->text)) & 0xDF;
    if (mask16(reinterpret_cast<Flags16>(text == folded)) == 0xFFFF) {
      s.token_value = e->index;
      return e->token;
    }
  }
  return scan_new_short_name(s, start, n, hash);
}

// A name of 16 characters or more: its run goes on 16 bytes at a time.
[[gnu::noinline]] int32_t scan_longer_name(ScannerState& s, std::size_t start) {
  SourceReader& in = s.source;
  const unsigned char* buf = in.buffer.get();
  std::size_t pos = start + 16, run;
  while ((run = name_run16(buf + pos)) == 16) pos += 16;
  pos += run;
  if (pos == in.end) return scan_long_name(s, start);
  std::size_t n = pos - start;
  if (n > kShortName) {
    in.pos = pos;
    set_pending_in_buffer(s, start);
    return scan_name_in_full(s, start, n);
  }
  return short_name_token(s, start, n, load16(buf + start));
}

// Every other call is in tail position, so that the common path (a name of
// up to 15 characters that is in the pool) needs no stack frame.
int32_t scan_name(ScannerState& s, std::size_t start) {
  // The run's 16 bytes stay in the buffer: the buffer's end is followed by
  // NUL bytes, and a name begins before it.
  const Bytes16 v = load16(s.source.buffer.get() + start);
  const std::size_t n = name_run16(v);
  if (n == 16) [[unlikely]]
    return scan_longer_name(s, start);
  if (start + n == s.source.end) [[unlikely]]
    return scan_long_name(s, start);
  return short_name_token(s, start, n, v);
}

// A number whose digits reach the end of the buffer and may go on in the next one.
[[gnu::noinline]] int32_t scan_number_across(ScannerState& s, std::size_t start) {
  SourceReader& in = s.source;
  std::size_t pos = collect_across_buffers(s, start, kDigitBit);
  uint32_t value = 0;
  for (char d : s.token_text) value = value * 10 + static_cast<uint32_t>(d - '0');
  if (s.token_text == "0") {
    int next = peek_char(in, pos);  // may refill the buffer
    set_pending(s, &kDispatch.byte['0'], 1);
    if (next == 'x' || next == 'b') {
      ++pos;
      value = next == 'x' ? radix_digits<16>(in, pos) : radix_digits<2>(in, pos);
      set_hex_pending(s, '0', static_cast<uint16_t>(value));
    }
  }
  in.pos = pos;
  s.token_value = static_cast<uint16_t>(value);
  return NUMBER;
}

int32_t scan_number(ScannerState& s, std::size_t start, std::size_t pos) {
  SourceReader& in = s.source;
  const unsigned char* buf = in.buffer.get();
  uint32_t value = buf[start] - '0';
  while (kBits[buf[pos]] & kDigitBit) value = value * 10 + (buf[pos++] - '0');
  if (pos == in.end) [[unlikely]]
    return scan_number_across(s, start);
  if (pos - start == 1 && value == 0) {  // a lone "0", before "x" or "b" a prefix
    if (buf[pos] == 'x') return scan_radix<16>(s, pos + 1, '0');
    if (buf[pos] == 'b') return scan_radix<2>(s, pos + 1, '0');
  }
  set_pending_in_buffer(s, start);
  in.pos = pos;
  s.token_value = static_cast<uint16_t>(value);
  return NUMBER;
}

// Counts the line ends at the set bits of `lines`, which mark bytes from
// `pos` on, and starts the line after the last of them.
inline void count_lines(ScannerState& s, unsigned lines, std::size_t pos) {
  if (lines == 0) return;
  s.line_start = s.source.consumed + pos + static_cast<std::size_t>(32 - std::countl_zero(lines));
  do ++s.line_number;
  while ((lines &= lines - 1) != 0);
}

// The bits below the lowest set bit of `stops`, all 16 when it has none.
inline unsigned before_first(unsigned stops) { return ((stops & (0u - stops)) - 1) & 0xFFFFu; }

// Comments and literals are skipped 16 bytes at a time, counting the line
// ends on the way: 2.1% fewer instructions per source byte on the
// declarations, 0.6% on the program, than 8 bytes at a time to each stop.

// At a NUL that a comment or literal has reached: steps over a NUL of the text, or
// refills at the buffer's end. False when the input has ended.
inline bool pass_nul(SourceReader& in, std::size_t& pos) {
  if (pos < in.end) {
    ++pos;
    return true;
  }
  in.pos = pos;
  bool more = refill(in);
  pos = 0;
  return more;
}

// Skips a comment after its opening pair; false when the input ends inside it.
bool skip_comment(ScannerState& s, std::size_t& pos) {
  SourceReader& in = s.source;
  const unsigned char* buf = in.buffer.get();
  std::size_t from = pos;  // a "*" just before `from` opened the comment
  for (;;) {
    // The closing pair, or a NUL: the buffer's end or a NUL of the text. The
    // reads stay inside the buffer's slack, as pos never passes its end.
    const Bytes16 v = load16(buf + pos);
    const unsigned stops =
        mask16(reinterpret_cast<Flags16>((v == '*') & (load16(buf + pos + 1) == '/')) |
               reinterpret_cast<Flags16>(v == 0));
    count_lines(s, equal16(v, '\n') & before_first(stops), pos);
    if (stops == 0) {
      pos += 16;
      continue;
    }
    pos += static_cast<std::size_t>(std::countr_zero(stops));
    if (buf[pos] == '*') {
      pos += 2;
      return true;
    }
    // A "*" that ends the buffer closes the comment with a "/" after it.
    const bool star = pos == in.end && pos > from && buf[pos - 1] == '*';
    if (!pass_nul(in, pos)) return false;
    if (pos == 0) {  // refilled
      from = 0;
      if (star && buf[0] == '/') {
        pos = 1;
        return true;
      }
    }
  }
}

// Skips a literal after its opening quote up to its unescaped closing quote;
// "^" escapes the next character, which then neither closes the literal nor
// counts as a line end. False when the input ends inside the literal.
bool skip_literal(ScannerState& s, std::size_t& pos, unsigned char quote) {
  SourceReader& in = s.source;
  const unsigned char* buf = in.buffer.get();
  for (;;) {
    const Bytes16 v = load16(buf + pos);
    const unsigned stops = mask16(reinterpret_cast<Flags16>((v == quote) | (v == '^') | (v == 0)));
    count_lines(s, equal16(v, '\n') & before_first(stops), pos);
    if (stops == 0) {
      pos += 16;
      continue;
    }
    pos += static_cast<std::size_t>(std::countr_zero(stops));
    const unsigned c = buf[pos];
    if (c == quote) {
      ++pos;
      return true;
    }
    if (c == '^') {
      ++pos;
      if (peek_char(in, pos) < 0) return false;
      ++pos;
    } else if (!pass_nul(in, pos)) {
      return false;
    }
  }
}

constexpr char kStringText[] = "\" (string) \"";

// A string literal after its opening quote. Out of line, so that scan_token
// keeps no stack frame where g++ would inline it (the scan that tracks
// positions): 1.9-3.0 % fewer instructions for the other formats.
[[gnu::noinline]] int32_t scan_string(ScannerState& s, std::size_t pos) {
  int64_t start_line = s.line_number;
  if (!skip_literal(s, pos, '"')) {
    s.source.pos = pos;
    return report_unclosed(s, "String not closed. (line %d)\n", RuleId::unclosed_string,
                           start_line);
  }
  s.source.pos = pos;
  set_pending(s, kStringText, sizeof kStringText - 1);
  return STRING;
}

// The text is an apostrophe, the literal's first character and an apostrophe.
inline int32_t character_token(ScannerState& s, std::size_t pos, int first) {
  s.source.pos = pos;
  s.formed[0] = '\'';
  s.formed[1] = static_cast<char>(first);
  s.formed[2] = '\'';
  set_pending(s, s.formed, first == 0 ? 1 : 3);
  return CHARACTER;
}

// One character and the closing apostrophe, or an apostrophe alone.
int32_t scan_character(ScannerState& s, std::size_t pos) {
  int64_t start_line = s.line_number;
  int first = peek_char(s.source, pos);
  if (first < 0 || !skip_literal(s, pos, '\'')) {
    s.source.pos = pos;
    return report_unclosed(s, "Character constant not closed. (line %d)\n",
                           RuleId::unclosed_character, start_line);
  }
  return character_token(s, pos, first);
}

// "!" "#" "%" "&" "*" "+" "-" "=" "|", alone or with "=". This one and
// scan_dollar stay out of line, so that scan_token needs no stack frame:
// 4.7% fewer instructions each.
[[gnu::noinline]] int32_t scan_with_equals(ScannerState& s, unsigned c, std::size_t pos) {
  SourceReader& in = s.source;
  if (peek_char(in, pos) == '=') {
    in.pos = pos + 1;
    set_pending(s, kDispatch.with_equals[c].data(), 2);
    return kDispatch.with_equals_token[c];
  }
  in.pos = pos;
  return single(s, static_cast<int>(c));
}

// "<" or ">": alone, with "=", doubled, or doubled with "=".
int32_t scan_angle(ScannerState& s, unsigned c, std::size_t pos) {
  SourceReader& in = s.source;
  bool less = c == '<';
  int d = peek_char(in, pos);
  if (d == '=') {
    in.pos = pos + 1;
    set_pending(s, less ? "<=" : ">=", 2);
    return less ? LE : GE;
  }
  if (d == static_cast<int>(c)) {
    ++pos;
    if (peek_char(in, pos) == '=') {
      in.pos = pos + 1;
      set_pending(s, less ? "<<=" : ">>=", 3);
      return less ? SHL_ASSIGN : SHR_ASSIGN;
    }
    in.pos = pos;
    set_pending(s, less ? "<<" : ">>", 2);
    return less ? SHL : SHR;
  }
  in.pos = pos;
  return single(s, static_cast<int>(c));
}

// What scan_slash and scan_nul return when they have read no token: after a
// comment, or at the buffer's end once it is refilled. The scan goes on from
// the reader's position.
constexpr int32_t kNoToken = INT32_MIN;

// "/" alone, "/=", or a comment, which gives no token.
int32_t scan_slash(ScannerState& s, std::size_t pos) {
  SourceReader& in = s.source;
  int d = peek_char(in, pos);
  if (d == '*') {
    ++pos;
    int64_t start_line = s.line_number;
    bool closed = skip_comment(s, pos);
    in.pos = pos;
    if (!closed)
      return report_unclosed(s, "Comment not closed. (line %d)\n", RuleId::unclosed_comment,
                             start_line);
    return kNoToken;
  }
  if (d == '=') {
    in.pos = pos + 1;
    set_pending(s, "/=", 2);
    return DIV_ASSIGN;
  }
  in.pos = pos;
  return single(s, '/');
}

[[gnu::noinline]] int32_t scan_dollar(ScannerState& s, std::size_t pos) {
  return scan_radix<16>(s, pos, '$');
}

// A NUL byte: a token of its own inside the buffer, the buffer's end past it.
int32_t scan_nul(ScannerState& s, std::size_t pos) {
  SourceReader& in = s.source;
  if (pos < in.end) {
    in.pos = pos + 1;
    set_pending(s, &kDispatch.byte[0], 0);  // "%c" of a NUL ends the text at once
    return 0;
  }
  in.pos = pos;
  if (!refill(in)) return end_of_input(s);
  return kNoToken;
}

// Reads the next token from the reader's position. Blanks and newlines are
// skipped here; every token is finished by a call in tail position, so this
// loop keeps its state in registers.
//
// A comment, and a refill at the buffer's end, read no token. Where they come
// back to a loop decides whether the stack grows with the input: as
// scan_token, this function hands them to go_on_after, whose loop reads the
// token after them with the kStep form, which returns kNoToken for them
// instead. Either way the calls nest at most three deep, whether or not calls
// in tail position are compiled as jumps, and scan_token needs no stack frame
// (a loop around the calls here would give it one: 5% more instructions).
template <bool kStep, bool kTrackPositions>
int32_t next_token(ScannerState& s);

template <bool kTrackPositions>
int32_t go_on_after(ScannerState& s, int32_t token) {
  while (token == kNoToken) token = next_token<true, kTrackPositions>(s);
  return token;
}

// Out of line, so that scan_token needs no stack frame: 7% fewer instructions each.
template <bool kTrackPositions>
[[gnu::noinline]] int32_t slash_then_go_on(ScannerState& s, std::size_t pos) {
  return go_on_after<kTrackPositions>(s, scan_slash(s, pos));
}

template <bool kTrackPositions>
[[gnu::noinline]] int32_t nul_then_go_on(ScannerState& s, std::size_t pos) {
  return go_on_after<kTrackPositions>(s, scan_nul(s, pos));
}

template <bool kStep, bool kTrackPositions>
int32_t next_token(ScannerState& s) {
  const unsigned char* buf = s.source.buffer.get();
  std::size_t pos = s.source.pos;
  for (;;) {
    std::size_t c = buf[pos];
    // As wide as an index, so that it needs no widening for the tables. Blanks
    // skipped before the dispatch: 4.9% fewer instructions on the program.
    if (c == ' ') {
      do c = buf[++pos];
      while (c == ' ');
    }
    if constexpr (kTrackPositions) s.token_begin = position_at(s, pos);
    switch (static_cast<CharKind>(kDispatch.kind[c])) {
      case kBlank:
        ++pos;
        continue;
      case kNewline:
        ++s.line_number;
        ++pos;
        if constexpr (kTrackPositions) s.line_start = s.source.consumed + pos;
        continue;  // the blank loop above skips the indentation
      case kNameStart:
        return scan_name(s, pos);
      case kDigit:
        return scan_number(s, pos, pos + 1);
      case kWithEquals:
        // Inline unless at the buffer's end: 2.7% fewer instructions on the program.
        if (buf[pos + 1] == '=') {  // a NUL past the buffer's end is no "="
          s.source.pos = pos + 2;
          set_pending_in_buffer(s, pos);
          return kDispatch.with_equals_token[c];
        }
        if (pos + 1 < s.source.end) {
          s.source.pos = pos + 1;
          set_pending_in_buffer(s, pos);
          return static_cast<int32_t>(c);
        }
        return scan_with_equals(s, static_cast<unsigned>(c), pos + 1);
      case kAngle:
        return scan_angle(s, static_cast<unsigned>(c), pos + 1);
      case kSlash:
        // A division needs no loop after it: only a "*", here or after a refill, opens a comment.
        if (kStep || (buf[pos + 1] != '*' && pos + 1 < s.source.end)) return scan_slash(s, pos + 1);
        return slash_then_go_on<kTrackPositions>(s, pos + 1);
      case kDollar:
        return scan_dollar(s, pos + 1);
      case kQuote:
        return c == '"' ? scan_string(s, pos + 1) : scan_character(s, pos + 1);
      case kNul:
        return kStep ? scan_nul(s, pos) : nul_then_go_on<kTrackPositions>(s, pos);
      case kOther:
        s.source.pos = pos + 1;
        set_pending_in_buffer(s, pos);
        return static_cast<int32_t>(c);
    }
    __builtin_unreachable();  // the table holds only CharKind values
  }
}

}  // namespace

template <bool kTrackPositions>
int32_t scan_token(ScannerState& s) {
  return next_token<false, kTrackPositions>(s);
}
template int32_t scan_token<false>(ScannerState& s);
template int32_t scan_token<true>(ScannerState& s);

void form_hex_text(ScannerState& s) {
  const uint16_t value = s.formed_value;
  char* out = s.formed + 1;
  if (s.formed[0] == '0') *out++ = 'x';
  int shift = 12;
  while (shift > 0 && (value >> shift) == 0) shift -= 4;
  for (; shift >= 0; shift -= 4) *out++ = "0123456789ABCDEF"[(value >> shift) & 0xF];
  s.pending_size = static_cast<std::size_t>(out - s.formed);
}

}  // namespace talint
