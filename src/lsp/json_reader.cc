#include "src/lsp/json_reader.h"

#include <charconv>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "src/ground/utf8.h"

namespace talint::lsp {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD
constexpr std::size_t kLongString = std::size_t{64} << 10;

struct Reader {
  const char* begin;
  const char* at;
  const char* end;
  std::string problem;

  bool fail(std::string_view what) {
    problem = std::string(what) + " at byte " + std::to_string(at - begin);
    return false;
  }
  bool more() const { return at < end; }
};

void skip_blanks(Reader& r) {
  while (r.more() && (*r.at == ' ' || *r.at == '\n' || *r.at == '\r' || *r.at == '\t')) ++r.at;
}

// True when a byte of the eight is a quote, a backslash, a control character
// or no ASCII: the bytes a string cannot copy as they are.
bool needs_care(uint64_t w) {
  constexpr uint64_t kOnes = 0x0101010101010101;
  constexpr uint64_t kHighs = 0x8080808080808080;
  const auto below = [](uint64_t x, uint64_t n) { return (x - kOnes * n) & ~x & kHighs; };
  return ((w & kHighs) | below(w, 0x20) | below(w ^ (kOnes * '"'), 1) |
          below(w ^ (kOnes * '\\'), 1)) != 0;
}

bool is_plain(char c) {
  const auto b = static_cast<unsigned char>(c);
  return b >= 0x20 && b < 0x80 && c != '"' && c != '\\';
}

void append_utf8(std::string& out, uint32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// The code unit of the four hex digits at `p`, or -1.
int32_t hex_unit(const char* p) {
  int32_t unit = 0;
  for (int i = 0; i < 4; ++i) {
    const char c = p[i];
    int digit = -1;
    if (c >= '0' && c <= '9') digit = c - '0';
    if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    if (digit < 0) return -1;
    unit = unit * 16 + digit;
  }
  return unit;
}

// After "\u": a character, a surrogate pair, or U+FFFD for a lone surrogate.
bool read_unicode_escape(Reader& r, std::string& out) {
  const int32_t unit = r.end - r.at >= 4 ? hex_unit(r.at) : -1;
  if (unit < 0) return r.fail("a \\u escape without four hex digits");
  r.at += 4;
  if (unit >= 0xDC00 && unit <= 0xDFFF) {
    out += kReplacement;
  } else if (unit >= 0xD800 && unit <= 0xDBFF) {
    const int32_t low =
        r.end - r.at >= 6 && r.at[0] == '\\' && r.at[1] == 'u' ? hex_unit(r.at + 2) : -1;
    if (low >= 0xDC00 && low <= 0xDFFF) {
      append_utf8(out, 0x10000 + ((static_cast<uint32_t>(unit) - 0xD800) << 10) +
                           (static_cast<uint32_t>(low) - 0xDC00));
      r.at += 6;
    } else {
      out += kReplacement;  // what follows is read on its own
    }
  } else {
    append_utf8(out, static_cast<uint32_t>(unit));
  }
  return true;
}

bool read_escape(Reader& r, std::string& out) {
  if (!r.more()) return r.fail("a string without its closing quote");
  const char e = *r.at++;
  switch (e) {
    case '"':
    case '\\':
    case '/':
      out += e;
      return true;
    case 'b':
      out += '\b';
      return true;
    case 'f':
      out += '\f';
      return true;
    case 'n':
      out += '\n';
      return true;
    case 'r':
      out += '\r';
      return true;
    case 't':
      out += '\t';
      return true;
    case 'u':
      return read_unicode_escape(r, out);
    default:
      --r.at;
      return r.fail("an unknown escape in a string");
  }
}

// At the opening quote: the string's text into `out`.
bool read_string(Reader& r, std::string& out) {
  out.clear();
  ++r.at;
  for (;;) {
    const char* run = r.at;
    for (uint64_t w; r.end - r.at >= 8; r.at += 8) {
      std::memcpy(&w, r.at, sizeof w);
      if (needs_care(w)) break;
    }
    while (r.more() && is_plain(*r.at)) ++r.at;
    // A long string (a document's text) gets its block once: what is left
    // of the message bounds it, where doubling would copy it and leave the
    // smaller blocks behind in the heap.
    const auto left = static_cast<std::size_t>(r.end - run);
    if (out.size() >= kLongString && out.capacity() < out.size() + left) {
      out.reserve(out.size() + left);
    }
    out.append(run, r.at);
    if (!r.more()) return r.fail("a string without its closing quote");
    const auto c = static_cast<unsigned char>(*r.at);
    if (c == '"') {
      ++r.at;
      return true;
    }
    if (c == '\\') {
      ++r.at;
      if (!read_escape(r, out)) return false;
      continue;
    }
    if (c < 0x20) return r.fail("a control character in a string");
    const Utf8Sequence sequence =
        utf8_sequence(std::string_view(r.at, static_cast<std::size_t>(r.end - r.at)), 0);
    if (sequence.valid) {
      out.append(r.at, sequence.length);
    } else {
      out += kReplacement;
    }
    r.at += sequence.length;
  }
}

bool is_digit(const Reader& r) { return r.more() && *r.at >= '0' && *r.at <= '9'; }

bool skip_digits(Reader& r) {
  if (!is_digit(r)) return false;
  while (is_digit(r)) ++r.at;
  return true;
}

// A whole number is signed when negative, unsigned otherwise, and a double
// when it has a fraction or an exponent or fits neither.
bool read_number(Reader& r, json& value) {
  const char* start = r.at;
  if (*r.at == '-') ++r.at;
  if (r.more() && *r.at == '0') {
    ++r.at;
  } else if (!skip_digits(r)) {
    return r.fail("a number without digits");
  }
  bool whole = true;
  if (r.more() && *r.at == '.') {
    ++r.at;
    whole = false;
    if (!skip_digits(r)) return r.fail("a fraction without digits");
  }
  if (r.more() && (*r.at == 'e' || *r.at == 'E')) {
    ++r.at;
    whole = false;
    if (r.more() && (*r.at == '+' || *r.at == '-')) ++r.at;
    if (!skip_digits(r)) return r.fail("an exponent without digits");
  }
  if (whole && *start == '-') {
    int64_t n = 0;
    if (std::from_chars(start, r.at, n).ec == std::errc()) {
      value = n;
      return true;
    }
  } else if (whole) {
    uint64_t n = 0;
    if (std::from_chars(start, r.at, n).ec == std::errc()) {
      value = n;
      return true;
    }
  }
  double d = 0;
  if (std::from_chars(start, r.at, d).ec != std::errc()) return r.fail("a number out of range");
  value = d;
  return true;
}

bool read_word(Reader& r, std::string_view word, json literal, json& value) {
  if (static_cast<std::size_t>(r.end - r.at) < word.size() ||
      std::string_view(r.at, word.size()) != word) {
    return r.fail("no JSON value");
  }
  r.at += word.size();
  value = std::move(literal);
  return true;
}

// An object's member name and its colon, blanks around them.
bool read_key(Reader& r, std::string& key) {
  skip_blanks(r);
  if (!r.more() || *r.at != '"') return r.fail("an object member without a quoted name");
  if (!read_string(r, key)) return false;
  skip_blanks(r);
  if (!r.more() || *r.at != ':') return r.fail("a member name without a colon");
  ++r.at;
  return true;
}

// The arrays and objects not yet closed, the innermost last. Each points
// into its parent, which takes nothing new while it is open.
struct Open {
  std::vector<json*> containers;
  std::string key;  // the member name of the innermost object's next value
  json root;

  json& place(json value) {
    if (containers.empty()) {
      root = std::move(value);
      return root;
    }
    json& parent = *containers.back();
    if (parent.is_array()) {
      parent.push_back(std::move(value));
      return parent.back();
    }
    json& slot = parent[std::move(key)];  // a repeated name keeps its last value
    slot = std::move(value);
    return slot;
  }
};

// One value. An array or object with members to come stays open, its
// first member read; the caller reads the rest.
bool read_value(Reader& r, Open& open, std::string& scratch) {
  for (;;) {
    skip_blanks(r);
    if (!r.more()) return r.fail("the end where a value was expected");
    json value;
    switch (*r.at) {
      case '{':
      case '[': {
        const bool object = *r.at == '{';
        ++r.at;
        json& container = open.place(object ? json::object() : json::array());
        skip_blanks(r);
        if (r.more() && *r.at == (object ? '}' : ']')) {
          ++r.at;
          return true;
        }
        open.containers.push_back(&container);
        if (object && !read_key(r, open.key)) return false;
        continue;
      }
      case '"':
        if (!read_string(r, scratch)) return false;
        open.place(std::move(scratch));
        return true;
      case 't':
        if (!read_word(r, "true", true, value)) return false;
        break;
      case 'f':
        if (!read_word(r, "false", false, value)) return false;
        break;
      case 'n':
        if (!read_word(r, "null", nullptr, value)) return false;
        break;
      default:
        if (*r.at != '-' && !is_digit(r)) return r.fail("no JSON value");
        if (!read_number(r, value)) return false;
    }
    open.place(std::move(value));
    return true;
  }
}

}  // namespace

std::optional<json> read_json(std::string_view text, std::string& problem) {
  Reader r{text.data(), text.data(), text.data() + text.size(), {}};
  Open open;
  std::string scratch;
  bool ok = read_value(r, open, scratch);
  while (ok && !open.containers.empty()) {
    skip_blanks(r);
    const bool object = open.containers.back()->is_object();
    if (r.more() && *r.at == (object ? '}' : ']')) {
      ++r.at;
      open.containers.pop_back();
    } else if (r.more() && *r.at == ',') {
      ++r.at;
      ok = (!object || read_key(r, open.key)) && read_value(r, open, scratch);
    } else {
      ok = r.fail(object ? "an object member not followed by ',' or '}'"
                         : "an array element not followed by ',' or ']'");
    }
  }
  if (ok) {
    skip_blanks(r);
    if (r.more()) ok = r.fail("more text after the value");
  }
  if (!ok) {
    problem = std::move(r.problem);
    return std::nullopt;
  }
  return std::move(open.root);
}

}  // namespace talint::lsp
