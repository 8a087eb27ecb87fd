/*
 * Drives the parser with a simple tokenizer and a log of its actions, all kept in one TestHost.
 * The source is split into numbered words up front, scan_token turns the next word into a token
 * code, and run_action and report_syntax_error record reductions and errors as text. Control also
 * runs back from actions to scanning: a name that run_action puts among the constants or functions
 * can get another token code when it is next scanned.
 */
#include "src/parser/test_host.h"

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <sstream>

#include "src/parser/parse_engine.h"
#include "src/scanner/token.h"

namespace talint::parser_test {

namespace {

// Whole words matched exactly, case included, before any other test. A single character such as
// "<" is absent because scan_token returns its own character code.
const std::map<std::string, int32_t, std::less<>> fixed_words = {
    {"const", CONST},    {"proto", PROTO},   {"func", FUNC},      {"if", IF},
    {"else", ELSE},      {"while", WHILE},   {"do", DO},          {"until", UNTIL},
    {"inline", INLINE},  {"exit", EXIT},     {"return", RETURN},  {"break", BREAK},
    {"char", CHAR},      {"int", INT},       {"pnt", PNT},        {"+=", ADD_ASSIGN},
    {"-=", SUB_ASSIGN},  {"*=", MUL_ASSIGN}, {"/=", DIV_ASSIGN},  {"%=", MOD_ASSIGN},
    {"&=", AND_ASSIGN},  {"|=", OR_ASSIGN},  {"#=", HASH_ASSIGN}, {"<<=", SHL_ASSIGN},
    {">>=", SHR_ASSIGN}, {"==", EQ},         {"<=", LE},          {">=", GE},
    {"!=", NE},          {"<<", SHL},        {">>", SHR},
};

struct RoutedRule {
  const char* action;
  int argument;  // k of $k, 0 for none
};

// Rules missing here are still recorded by number but log no event. The argument counts from 1, so
// rule 27 with 3 reads rhs[2], which is taken as a name index.
const std::map<int, RoutedRule> routed_rules = {
    {2, {"end_constant_section", 0}},    {3, {"end_global_section", 0}},
    {4, {"end_prototype_section", 0}},   {5, {"begin_main", 0}},
    {8, {"declare_constant", 2}},        {19, {"declare_global", 1}},
    {20, {"declare_global", 1}},         {27, {"declare_prototype", 3}},
    {30, {"end_function", 0}},           {31, {"end_function", 0}},
    {32, {"define_function", 3}},        {33, {"define_function", 3}},
    {41, {"declare_parameter", 1}},      {42, {"declare_parameter", 1}},
    {49, {"declare_local_variable", 1}}, {50, {"declare_local_variable", 1}},
    {122, {"use_function", 1}},          {123, {"use_library", 1}},
    {129, {"use_variable", 1}},
};

int32_t name_index(TestHost& host, const std::string& text) {
  for (std::size_t i = 0; i < host.names.size(); ++i) {
    if (host.names[i] == text) return static_cast<int32_t>(i);
  }
  host.names.push_back(text);
  return static_cast<int32_t>(host.names.size() - 1);
}

// The fallback is static because the function returns a reference, which must outlive the call.
const std::string& name_of(const TestHost& host, int32_t index) {
  static const std::string bad = "<not a name>";
  return index >= 0 && static_cast<std::size_t>(index) < host.names.size() ? host.names[index]
                                                                           : bad;
}

}  // namespace

TestHost make_test_host(std::string_view source) {
  TestHost host;
  std::istringstream lines{std::string(source)};
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    // Only whitespace separates words, so "a += 1" gives three tokens while "a+=1" stays one word.
    std::istringstream words(line);
    for (std::string word; words >> word;) host.words.push_back({word, number});
  }
  return host;
}

TestHost parse_source(std::string_view source, int& result) {
  TestHost host = make_test_host(source);
  result = parse_program(host);
  return host;
}

int32_t scan_token(TestHost& host) {
  if (host.next_word == host.words.size()) {
    host.near_text = "EOF";
    return END_OF_INPUT;
  }
  const TestHost::Word& word = host.words[host.next_word++];
  const std::string& w = word.text;
  host.line = word.line;
  host.near_text = w;
  if (const auto it = fixed_words.find(w); it != fixed_words.end()) return it->second;
  const auto first = static_cast<unsigned char>(w[0]);
  if (std::isdigit(first)) {
    host.value = std::stoi(w);
    return NUMBER;
  }
  if (w.size() > 1 && w[0] == '"') return STRING;
  if (w.size() > 1 && w[0] == '\'') return CHARACTER;
  if (std::isalpha(first) || w[0] == '_') {
    // Set before the class is chosen, so a declared constant returns NUMBER with its name index as
    // the value, whereas the literal 12 returns NUMBER with 12.
    host.value = name_index(host, w);
    if (host.constants.count(w)) return NUMBER;
    if (w == "puts") return LIBRARY_NAME;
    if (host.functions.count(w)) return FUNCTION_NAME;
    return IDENTIFIER;
  }
  if (w.size() != 1) ADD_FAILURE() << "the test tokenizer does not know \"" << w << "\"";
  return first;
}

int32_t token_value(const TestHost& host) { return host.value; }

void run_action(TestHost& host, int rule, const int32_t* rhs) {
  host.reduced_rules.push_back(rule);
  const auto it = routed_rules.find(rule);
  if (it == routed_rules.end()) return;
  std::string event = std::to_string(host.line) + ":" + host.near_text + " " +
                      std::to_string(rule) + " " + it->second.action;
  if (it->second.argument > 0) {
    const std::string& name = name_of(host, rhs[it->second.argument - 1]);
    event += " " + name;
    if (rule == 8) host.constants.insert(name);
    if (rule == 27 || rule == 32 || rule == 33) host.functions.insert(name);
  }
  host.events.push_back(event);
}

void report_syntax_error(TestHost& host, const char* message) {
  const std::string line =
      std::to_string(host.line) + " : " + message + " (" + host.near_text + ")";
  host.diagnostics.push_back(line);
  host.events.push_back(line);
}

}  // namespace talint::parser_test
