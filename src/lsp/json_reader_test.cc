/*
 * Holds read_json to three promises: valid documents read as nlohmann's own parser reads them,
 * malformed ones give no value, and broken text inside a string is repaired rather than refused.
 * Most cases go through `read`, which also checks that value and problem agree; the one that looks
 * at the wording of a problem calls read_json directly.
 */
#include "src/lsp/json_reader.h"

#include <gtest/gtest.h>

#include <string>

namespace talint::lsp {
namespace {

std::optional<json> read(std::string_view text) {
  std::string problem;
  std::optional<json> value = read_json(text, problem);
  // A problem must be reported exactly when there is no value, so each case read here also tests
  // that success leaves the message empty.
  EXPECT_EQ(value.has_value(), problem.empty()) << text;
  return value;
}

// Valid JSON reads as the library reads it, number types included.
TEST(JsonReaderTest, ReadsWhatTheLibraryReads) {
  const char* documents[] = {
      "{}",
      " [ ] ",
      "null",
      "\"\"",
      "[true,false,null]",
      "{\"a\":{\"b\":[1,-2,3.5,-0.25e-3,1E+2,18446744073709551615,-9223372036854775808]}}",
      "[18446744073709551616, -9223372036854775809, 0, -0]",
      "{\"k\":1,\"k\":2}",
      "\"\\\"\\\\\\/\\b\\f\\n\\r\\t\\u0000\\u00e9\\u20AC\\ud83d\\ude00 plain text over eight\"",
      "{\"jsonrpc\":\"2.0\",\"method\":\"m\",\"params\":{\"text\":\"\xC3\xA9\xF0\x9F\x98\x80\"}}",
      "\r\n\t[[[],{}],[{\"\":[]}]]\n",
  };
  for (const char* text : documents) {
    const std::optional<json> value = read(text);
    const json expected = json::parse(text);
    ASSERT_TRUE(value) << text;
    EXPECT_EQ(*value, expected) << text;
    // The library's == compares numbers by value, so 1 equals 1.0; the dumped text tells an
    // integer from a float.
    EXPECT_EQ(value->dump(), expected.dump()) << text;
  }
  // Signed and unsigned 5 compare equal and dump alike, so only the type itself shows which was
  // chosen.
  EXPECT_TRUE(read("5")->is_number_unsigned());
  EXPECT_TRUE(read("-5")->is_number_integer());
  EXPECT_TRUE(read("5.0")->is_number_float());
}

TEST(JsonReaderTest, RefusesWhatIsNoJson) {
  for (const char* text :
       {"",      "  ",     "{",       "[1,]",       "[1 2]",       "{\"a\" 1}",     "{\"a\":1,}",
        "{a:1}", "\"open", "\"\\x\"", "\"\\u12\"",  "\"\\u12g4\"", "\"tab\there\"", "01",
        "-",     "1.",     "1e",      "1e400",      "+1",          "tru",           "nul",
        "[1]x",  "{}{}",   "\xFF",    "[\"a\"\xFF]"}) {
    // Leniency ends at the quotes: \xFF is refused outside a string, though inside one it is
    // replaced. 1e400 is well-formed but too large for a double.
    EXPECT_FALSE(read(text)) << text;
  }
  std::string problem;
  read_json("[1, 2 3]", problem);
  // Bytes count from 0 and the blank is passed over: in "[1, 2 3]" the 3 stands at 6.
  EXPECT_EQ(problem, "an array element not followed by ',' or ']' at byte 6");
}

// A client's text holds what it holds: each lone surrogate and each invalid
// byte sequence (its longest start of a well-formed character) is one
// U+FFFD, and a surrogate pair is its character.
TEST(JsonReaderTest, ReadsLoneSurrogatesAndInvalidBytesAsReplacementCharacters) {
  const std::string r = "\xEF\xBF\xBD";
  struct Case {
    std::string literal;
    std::string text;
  };
  // E0 cannot be followed by 80, so "\xE0\x80" is two errors, while F0 9F 98 is a good start cut
  // short, and so one.
  const Case cases[] = {
      {"a\\ud800b", "a" + r + "b"},
      {"\\udc00", r},
      {"\\udc00\\ud800", r + r},
      {"\\ud800\\u0041", r + "A"},
      {"\\ud800\\ud800\\udc00", r + "\xF0\x90\x80\x80"},
      {"\\ud800", r},
      {"int y\xFFy;", "int y" + r + "y;"},
      {"\xC3", r},
      {"\xC3(", r + "("},
      {"\xE2(\xA1", r + "(" + r},
      {"\xE0\x80", r + r},
      {"\xF0\x9F\x98", r},
      {"\xED\xA0\x80", r + r + r},
      {"\xC0\xAF", r + r},
      {"\xF4\x90\x80\x80", r + r + r + r},
      {"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"},
  };
  for (const Case& c : cases) {
    const std::optional<json> value = read("{\"text\":\"" + c.literal + "\"}");
    ASSERT_TRUE(value) << c.literal;
    EXPECT_EQ((*value)["text"].get<std::string>(), c.text) << c.literal;
  }
}

TEST(JsonReaderTest, ReadsAnyDepthAndLength) {
  const std::size_t depth = 200000;
  // Only presence is tested, since comparing or dumping a value this deep would recurse once per
  // level.
  EXPECT_TRUE(read(std::string(depth, '[') + std::string(depth, ']')));
  std::string deep_objects;
  for (std::size_t i = 0; i < depth; ++i) deep_objects += "{\"a\":";
  EXPECT_TRUE(read(deep_objects + "1" + std::string(depth, '}')));
  std::string text(1 << 20, 'x');
  // The dump writes each line feed as an escape, so the reader must join many plain runs.
  for (std::size_t i = 0; i < text.size(); i += 1000) text[i] = '\n';
  const std::optional<json> value = read("[" + json(text).dump() + "]");
  ASSERT_TRUE(value);
  EXPECT_EQ((*value)[0].get<std::string>(), text);
}

}  // namespace
}  // namespace talint::lsp
