// A name's class follows the constant and function lists as they change,
// though the scanner remembers it between changes.
#include "src/scanner/classify.h"

#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "src/scanner/keywords.h"
#include "src/scanner/library_names.h"
#include "src/scanner/token.h"

namespace talint {
namespace {

// A name scans as the declarations so far made it: any spelling of it, from
// the next time it is read.
TEST(ClassifyTest, TheClassFollowsTheDeclarations) {
  NamePool names;
  ScannerState s;
  s.names = &names;
  EXPECT_EQ(classify_identifier(s, "size"), IDENTIFIER);
  const int32_t size = s.token_value;
  EXPECT_EQ(classify_identifier(s, "Size"), IDENTIFIER);
  EXPECT_EQ(s.token_value, size);

  declare_name_class(names, size, NUMBER);
  EXPECT_EQ(classify_identifier(s, "SIZE"), NUMBER);
  EXPECT_EQ(s.token_value, size);
  declare_name_class(names, size, FUNCTION_NAME);  // a constant's class comes first
  EXPECT_EQ(classify_identifier(s, "size"), NUMBER);

  EXPECT_EQ(classify_identifier(s, "twice"), IDENTIFIER);
  declare_name_class(names, s.token_value, FUNCTION_NAME);
  EXPECT_EQ(classify_identifier(s, "TWICE"), FUNCTION_NAME);

  // A library name stays one.
  EXPECT_EQ(classify_identifier(s, "puts"), LIBRARY_NAME);
  declare_name_class(names, s.token_value, FUNCTION_NAME);
  EXPECT_EQ(classify_identifier(s, "Puts"), LIBRARY_NAME);
}

// The library lookup against the table searched in order, as names_equal
// defines equality, for every library name in three letter cases and for the
// near misses made from each: every prefix, the name with one more
// character or one character changed, a name of more than 16 characters
// that begins with it, and texts that are no names.
TEST(ClassifyTest, LibraryLookupAgreesWithASearchOfTheTable) {
  auto searched = [](std::string_view name) {
    for (int32_t i = 0; i < library_count; ++i) {
      if (names_equal(name, LIBRARY_NAMES[i]) == 0) return i;
    }
    return -1;
  };
  int found = 0;
  for (const char* library_name : LIBRARY_NAMES) {
    const std::string upper = library_name;
    std::string lower = upper;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::vector<std::string> texts = {upper,
                                      lower,
                                      lower.substr(0, 1) + upper.substr(1),
                                      upper + "X",
                                      upper + "1",
                                      upper + "_",
                                      upper + "_PADDED_PAST_16",
                                      upper + " ",
                                      ""};
    for (std::size_t n = 0; n < upper.size(); ++n) {
      texts.push_back(upper.substr(0, n));
      std::string changed = upper;
      changed[n] = changed[n] == 'Q' ? '@' : 'Q';
      texts.push_back(changed);
    }
    for (const std::string& text : texts) {
      EXPECT_EQ(library_index(text), searched(text)) << text;
      found += searched(text) >= 0;
    }
  }
  EXPECT_GE(found, 3 * library_count);
}

}  // namespace
}  // namespace talint
