// Inputs no program would hold still give a complete run.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "tests/check_in_memory.h"

namespace {

// Builds extreme sources in memory, passes them to one shared helper and compares the printed
// messages and the listing with fixed text. The listing is expected in two parts, the sections of
// a source without declarations and the totals after them. A source that fails to parse is held to
// the same listing as a clean one, so an error must not cut it short. Random input has no
// predictable messages, so there only the closing parts are looked for.
constexpr const char* kTotalsHeading =
    "==================== total definitions =======================\n";
constexpr const char* kEmptySections =
    "Source file = \"h.src\"\n"
    "================== constant definitions ======================\n"
    "    no constants\n\n"
    "=============== global variable definitions ==================\n"
    "    no global variables\n\n"
    "================== prototype definitions =====================\n"
    "    no prototypes\n\n"
    "================== function definitions ======================\n"
    "function : <<<main>>>\n";

// `read_chunk` bytes at a time when it is set, so that every byte ends a buffer.
talint_test::Checked check(const std::string& text, std::size_t read_chunk = 0) {
  return talint_test::check_in_memory(
      {.source_name = "h.src", .text = text, .read_chunk = read_chunk});
}

const std::string kCleanListing =
    std::string(kEmptySections) + "\n" + kTotalsHeading + "    LIBRARY :\n";

std::string repeat(const std::string& piece, int n) {
  std::string text;
  // `n` must not be negative: the cast would turn it into a huge size. For 1,000,000 pieces of 8
  // bytes this reserves 8,000,000 bytes at once.
  text.reserve(piece.size() * static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) text += piece;
  return text;
}

// Whatever follows a comment, or the end of a buffer, is read in a loop: a
// call for each of them would overflow the stack long before a million.
TEST(HostileInputTest, AMillionCommentsInARowTakeNoStack) {
  talint_test::Checked o = check(repeat("/* c */\n", 1000000) + "{ }");
  EXPECT_EQ(o.out, "\n\tNo error detected.\n");
  EXPECT_EQ(o.listing, kCleanListing);
  o = check(repeat("/**/", 1000000) + "{ }");
  EXPECT_EQ(o.out, "\n\tNo error detected.\n");
}

TEST(HostileInputTest, AMillionBufferEndsInARowTakeNoStack) {
  talint_test::Checked o = check(repeat(" ", 1000000) + "{ }", 1);
  EXPECT_EQ(o.out, "\n\tNo error detected.\n");
  EXPECT_EQ(o.listing, kCleanListing);
}

TEST(HostileInputTest, NulBytesEndTheInputAtOnce) {
  // The count constructor keeps the NUL bytes; a string literal would stop at the first.
  talint_test::Checked o = check(std::string(1 << 20, '\0'));
  EXPECT_EQ(o.out, "Error h.src 1 : syntax error (near )\n\n\t1 Error detected.\n");
  EXPECT_EQ(o.listing, std::string(kEmptySections) + "\n" + kTotalsHeading + "    LIBRARY :\n");
}

TEST(HostileInputTest, DeepNestingOverflowsTheParserStackNotTheMachine) {
  // 1,048,576 braces exceed the parser stack's 1,000,000 places.
  talint_test::Checked o = check(std::string(1 << 20, '{'));
  EXPECT_EQ(o.out, "Error h.src 1 : parser stack overflow (near {)\n\n\t1 Error detected.\n");
  EXPECT_EQ(o.listing, std::string(kEmptySections) + "\n" + kTotalsHeading + "    LIBRARY :\n");
}

TEST(HostileInputTest, MegabyteNamesAreKeptWhole) {
  std::string name(1 << 20, 'n');
  talint_test::Checked o = check("int " + name + ";\n{ }\n");
  EXPECT_EQ(o.out,
            "Error h.src 3 : Global variable never used. (" + name + ")\n\n\t1 Error detected.\n");
  EXPECT_NE(o.listing.find("    GLOBAL : " + name + "\n"), std::string::npos);
}

TEST(HostileInputTest, RandomBytesGiveACompleteRun) {
  // The fixed seed gives the same bytes in every run, so a failure can be repeated.
  std::mt19937 random(20261220);
  for (int round = 0; round < 20; ++round) {
    std::string text(64 * 1024, '\0');
    for (char& c : text) c = static_cast<char>(random());
    talint_test::Checked o = check(text);
    // Clean and failing summaries both end this way.
    EXPECT_NE(o.out.find("detected.\n"), std::string::npos);
    EXPECT_NE(o.listing.find(kTotalsHeading), std::string::npos);
  }
}

}  // namespace
