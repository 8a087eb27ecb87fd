// The parser's stack of 200 places bounds how much a block, a program and an
// expression can hold. Each case builds the largest source that still checks
// and the smallest one that overflows, and pins both: these are the limits
// that the README and the manual page state.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "src/driver/check.h"

namespace {

std::string check_text(const std::string& text) {
  std::string out, listing;
  talint::TextSink out_sink = talint::sink_to_memory(out);
  talint::TextSink listing_sink = talint::sink_to_memory(listing);
  talint::check_source({"t.src", nullptr, text}, out_sink, listing_sink);
  return out;
}

std::string repeat(int n, const std::function<std::string(int)>& piece) {
  std::string text;
  for (int i = 0; i < n; ++i) text += piece(i);
  return text;
}

struct Limit {
  const char* what;
  int largest;  // the most that still checks
  std::function<std::string(int)> source;
  const char* overflow;  // the diagnostic for one more
};

const Limit kLimits[] = {
    {"statements x; in the main body", 97,
     [](int n) { return "int x; {" + repeat(n, [](int) { return " x;"; }) + " }"; },
     "Error t.src 1 : parser stack overflow (near x)\n"},
    {"statements x = 1; in the main body", 96,
     [](int n) { return "int x; {" + repeat(n, [](int) { return " x = 1;"; }) + " }"; },
     "Error t.src 1 : parser stack overflow (near 1)\n"},
    {"statements x = y + 1; in the main body", 95,
     [](int n) { return "int x, y; {" + repeat(n, [](int) { return " x = y + 1;"; }) + " }"; },
     "Error t.src 1 : parser stack overflow (near 1)\n"},
    {"statements x; in a block inside the main body", 96,
     [](int n) { return "int x; { {" + repeat(n, [](int) { return " x;"; }) + " }; }"; },
     "Error t.src 1 : parser stack overflow (near ;)\n"},
    {"statements x; in a function body after local declarations", 96,
     [](int n) {
       return "func int f: int x; {" + repeat(n, [](int) { return " x;"; }) + " } { f; }";
     },
     "Error t.src 1 : parser stack overflow (near x)\n"},
    {"function definitions without parameters", 192,
     [](int n) {
       return repeat(n, [](int i) { return "func int f" + std::to_string(i) + ": { } "; }) + "{ }";
     },
     "Error t.src 1 : parser stack overflow (near :)\n"},
    {"function definitions with one parameter", 191,
     [](int n) {
       return repeat(n,
                     [](int i) {
                       return "func int f" + std::to_string(i) + "(int a): { return a; } ";
                     }) +
              "{ }";
     },
     "Error t.src 1 : parser stack overflow (near a)\n"},
    {"prototypes", 194,
     [](int n) {
       return repeat(n, [](int i) { return "proto int f" + std::to_string(i) + ": "; }) + "{ }";
     },
     "Error t.src 1 : parser stack overflow (near :)\n"},
    {"nested parentheses in x = (...);", 190,
     [](int n) {
       return "int x; { x = " + repeat(n, [](int) { return "("; }) + "1" +
              repeat(n, [](int) { return ")"; }) + "; }";
     },
     "Error t.src 1 : parser stack overflow (near ))\n"},
    {"blocks nested in the main body", 193,
     [](int n) {
       return "int x; " + repeat(n, [](int) { return "{ "; }) + "x;" +
              repeat(n - 1, [](int) { return " };"; }) + " }";
     },
     "Error t.src 1 : parser stack overflow (near ;)\n"},
};

TEST(LimitsTest, LargestSourceChecksAndOneMoreOverflows) {
  for (const Limit& limit : kLimits) {
    std::string fits = check_text(limit.source(limit.largest));
    EXPECT_EQ(fits.find("parser stack overflow"), std::string::npos)
        << limit.what << " at " << limit.largest << ":\n"
        << fits;
    EXPECT_EQ(fits.find("syntax error"), std::string::npos) << limit.what << ":\n" << fits;

    std::string overflows = check_text(limit.source(limit.largest + 1));
    std::size_t line = overflows.find("parser stack overflow");
    if (line == std::string::npos) {
      ADD_FAILURE() << limit.what << " at " << limit.largest + 1 << " does not overflow";
      continue;
    }
    line = overflows.rfind("Error ", line);
    EXPECT_EQ(overflows.substr(line, overflows.find('\n', line) + 1 - line), limit.overflow)
        << limit.what;
  }
}

}  // namespace
