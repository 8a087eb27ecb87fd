// A stand-in for the scanner and the actions, for the engine's tests.
//
// Tokens are separated by whitespace: keywords, operators, numbers, "..."
// strings and '...' characters, single characters, and identifiers, which
// are classified when they are read, as the real scanner does: a declared
// constant reads as NUMBER, "puts" as LIBRARY_NAME, a prototyped or defined
// function as FUNCTION_NAME. The host records every reduction that the
// engine makes, and for each action and each diagnostic a line of `events`:
//   "<line>:<near> <rule> <action> [<name>]"   at a reduction with an action
//   "<line> : <message> (<near>)"              at a diagnostic
// where line and near describe the last token read.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "src/parser/parse_slot.h"

namespace talint::parser_test {

struct TestHost {
  struct Word {
    std::string text;
    int line;
  };
  std::vector<Word> words;
  std::size_t next_word = 0;
  int line = 1;
  std::string near_text;
  int32_t value = 0;

  std::vector<std::string> names;  // name index -> text
  std::set<std::string> constants;
  std::set<std::string> functions;

  std::vector<int> reduced_rules;  // quiet reductions are folded away
  std::vector<std::string> diagnostics;
  std::vector<std::string> events;
};

TestHost make_test_host(std::string_view source);

// Runs the engine over `source`; the result is in `result`.
TestHost parse_source(std::string_view source, int& result);

int32_t scan_token(TestHost& host);
int32_t token_value(const TestHost& host);
void run_action(TestHost& host, int rule, const ParseSlot* rhs);
void report_syntax_error(TestHost& host, const char* message);
void trace_reduce(TestHost& host, int rule);

}  // namespace talint::parser_test
