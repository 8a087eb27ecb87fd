/*
 * Feeds the parsing engine from a source split at whitespace and records what the engine does with
 * it. The source is cut into words with their line numbers, then parse_program runs over the host,
 * which hands out one token per word and takes back reductions, actions and syntax errors. State
 * flows both ways: a name declared by an action changes the token that later words of the same
 * text become, so the order of scanning and reducing matters.
 */
#include "tests/parser_test_host.h"

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <sstream>

#include "src/parser/grammar.h"
#include "src/parser/parse_engine.h"
#include "src/scanner/token.h"

namespace talint::parser_test {

namespace {

// The keywords are the lower-case names of the tokens CONST to PNT.
std::map<std::string, int32_t, std::less<>> make_fixed_words() {
  std::map<std::string, int32_t, std::less<>> words = {
      {"+=", ADD_ASSIGN},  {"-=", SUB_ASSIGN},  {"*=", MUL_ASSIGN}, {"/=", DIV_ASSIGN},
      {"%=", MOD_ASSIGN},  {"&=", AND_ASSIGN},  {"|=", OR_ASSIGN},  {"#=", HASH_ASSIGN},
      {"<<=", SHL_ASSIGN}, {">>=", SHR_ASSIGN}, {"==", EQ},         {"<=", LE},
      {">=", GE},          {"!=", NE},          {"<<", SHL},        {">>", SHR},
  };
  for (int32_t code = CONST; code <= PNT; ++code) {
    std::string word = token_name(code);
    for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    words[word] = code;
  }
  return words;
}

const std::map<std::string, int32_t, std::less<>> fixed_words = make_fixed_words();

// Appends the text when it is new, so equal texts share one index and the indexes given out
// earlier stay good.
int32_t name_index(TestHost& host, const std::string& text) {
  for (std::size_t i = 0; i < host.names.size(); ++i) {
    if (host.names[i] == text) return static_cast<int32_t>(i);
  }
  host.names.push_back(text);
  return static_cast<int32_t>(host.names.size() - 1);
}

// The text for a bad index is static because the caller gets a reference, which must outlive the
// call.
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
  // next_word stays put here, so a further call gives END_OF_INPUT again; line keeps the last
  // word's line, or 1 if there was no word.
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
    // The index is stored before the word is classified, so a declared constant comes back as
    // NUMBER with its name index as the value.
    host.value = name_index(host, w);
    if (host.constants.count(w)) return NUMBER;
    if (w == "puts") return LIBRARY_NAME;
    if (host.functions.count(w)) return FUNCTION_NAME;
    return IDENTIFIER;
  }
  // A single character is its own token code; a longer unknown word fails the test but still
  // yields its first character.
  if (w.size() != 1) ADD_FAILURE() << "the test tokenizer does not know \"" << w << "\"";
  return first;
}

int32_t token_value(const TestHost& host) { return host.value; }

void run_action(TestHost& host, int rule, const ParseSlot* rhs) {
  const GrammarRule& r = grammar_rules[rule];
  std::string event = std::to_string(host.line) + ":" + host.near_text + " " +
                      std::to_string(rule) + " " +
                      rule_action_names[static_cast<std::size_t>(r.action)];
  // The operand counts the right side from 1, so 2 reads rhs[1]; with 0 the event carries no name.
  if (r.operand > 0) {
    const std::string& name = name_of(host, rhs[r.operand - 1].value);
    event += " " + name;
    // Only words scanned after this insert read as NUMBER; a lookahead token already taken keeps
    // its class.
    if (r.action == RuleAction::declare_constant) host.constants.insert(name);
    if (r.action == RuleAction::declare_prototype || r.action == RuleAction::define_function) {
      host.functions.insert(name);
    }
  }
  host.events.push_back(event);
}

void trace_reduce(TestHost& host, int rule) { host.reduced_rules.push_back(rule); }

// The same text goes into both lists, as events also keeps its place among the actions.
void report_syntax_error(TestHost& host, const char* message) {
  const std::string line =
      std::to_string(host.line) + " : " + message + " (" + host.near_text + ")";
  host.diagnostics.push_back(line);
  host.events.push_back(line);
}

}  // namespace talint::parser_test
