#include "src/parser/expected_tokens.h"

#include <initializer_list>
#include <vector>

#include "src/parser/parse_direct_tables.h"
#include "src/scanner/token.h"

namespace talint {

// A token as a learner reads it: a character or an operator in quotes, a
// keyword in quotes as it is written, a kind of token in words.
std::string spoken_token(int32_t code) {
  switch (code) {
    case IDENTIFIER:
      return "a name";
    case FUNCTION_NAME:
      return "a function name";
    case LIBRARY_NAME:
      return "a library function";
    case NUMBER:
      return "a number";
    case STRING:
      return "a string";
    case CHARACTER:
      return "a character constant";
    case ADD_ASSIGN:
      return "'+='";
    case SUB_ASSIGN:
      return "'-='";
    case MUL_ASSIGN:
      return "'*='";
    case DIV_ASSIGN:
      return "'/='";
    case MOD_ASSIGN:
      return "'%='";
    case AND_ASSIGN:
      return "'&='";
    case OR_ASSIGN:
      return "'|='";
    case HASH_ASSIGN:
      return "'#='";
    case SHL_ASSIGN:
      return "'<<='";
    case SHR_ASSIGN:
      return "'>>='";
    case EQ:
      return "'=='";
    case LE:
      return "'<='";
    case GE:
      return "'>='";
    case NE:
      return "'!='";
    case SHL:
      return "'<<'";
    case SHR:
      return "'>>'";
    default:
      break;
  }
  if (code <= 0) return "end of input";
  if (code < 256) return std::string("'") + static_cast<char>(code) + "'";
  // A keyword: its name in lower case, as programs write it.
  std::string word = token_name(code);
  for (char& c : word) c = static_cast<char>(c - 'A' + 'a');
  return "'" + word + "'";
}

namespace {

// Whether the configuration shifts each of `tokens` in turn (the last may
// also be accepted), with every reduction they call for done on a copy of the
// stack's top.
bool accepts_all(const ReadConfiguration& at, std::initializer_list<int32_t> tokens) {
  std::vector<uint8_t> top(at.window, at.window + at.window_size);
  std::size_t below = at.below_size;  // states of at.below still under `top`
  auto state_at_top = [&]() -> int {
    if (!top.empty()) return top.back();
    return below > 0 ? at.below[(below - 1) * at.below_stride] : -1;
  };
  auto pop = [&] {
    if (!top.empty()) {
      top.pop_back();
    } else if (below > 0) {
      --below;
    } else {
      return false;
    }
    return true;
  };
  auto token = tokens.begin();
  // Each step reduces or decides; a stack of states bounds the reductions.
  const std::size_t steps = 4 * (at.below_size + at.window_size) + 64 * tokens.size();
  for (std::size_t step = 0; step < steps; ++step) {
    const int state = state_at_top();
    if (state < 0) return false;
    DirectRule rule;
    if (state >= lookahead_state_count) {
      rule = direct_default[state - lookahead_state_count];
    } else {
      const int16_t action = direct_column(*token)[state];
      if (action == direct_accept) return token + 1 == tokens.end();
      if (action >= 0) {
        if (++token == tokens.end()) return true;
        top.push_back(static_cast<uint8_t>(action));
        continue;
      }
      if (action == direct_error) return false;
      if (action <= direct_quiet) {
        if (!pop()) return false;
        const int under = state_at_top();
        if (under < 0) return false;
        top.push_back(direct_goto[static_cast<std::size_t>(quiet_goto_row(action)) +
                                  static_cast<std::size_t>(under)]);
        continue;
      }
      rule = direct_rule[-action];
    }
    for (std::size_t k = rule.shape & shape_length; k > 0; --k) {
      if (!pop()) return false;
    }
    const int under = state_at_top();
    if (under < 0) return false;
    top.push_back(direct_goto[rule.goto_row + static_cast<std::size_t>(under)]);
  }
  return false;
}

bool accepts(const ReadConfiguration& at, int32_t token) { return accepts_all(at, {token}); }

// A token that stands for itself, as a missing one can: not a kind of token
// whose text is the program's own.
bool is_fixed_token(int32_t code) {
  switch (code) {
    case IDENTIFIER:
    case FUNCTION_NAME:
    case LIBRARY_NAME:
    case NUMBER:
    case STRING:
    case CHARACTER:
    case ERROR_TOKEN:
      return false;
    default:
      return code > 0;
  }
}

}  // namespace

std::vector<int32_t> accepted_tokens(const ReadConfiguration& at, std::size_t most) {
  std::vector<int32_t> accepted;
  for (int32_t code = 0; code <= kLastToken && accepted.size() <= most; ++code) {
    if (code != ERROR_TOKEN && accepts(at, code)) accepted.push_back(code);
  }
  return accepted;
}

std::string expected_tokens_hint(const ReadConfiguration& at, std::size_t most) {
  const std::vector<int32_t> accepted = accepted_tokens(at, most);
  if (accepted.empty() || accepted.size() > most) return {};
  std::string hint = "expected ";
  for (std::size_t i = 0; i < accepted.size(); ++i) {
    if (i > 0) hint += i + 1 == accepted.size() ? " or " : ", ";
    hint += spoken_token(accepted[i]);
  }
  return hint;
}

int32_t missing_token(const ReadConfiguration& at, int32_t next) {
  if (!at.window) return 0;
  int32_t found = 0;
  int candidates = 0;
  std::size_t accepted = 0;
  int32_t only = 0;
  for (int32_t code = 1; code <= kLastToken; ++code) {
    if (code == ERROR_TOKEN || !accepts(at, code)) continue;
    ++accepted;
    only = code;
    if (!is_fixed_token(code) || !accepts_all(at, {code, next})) continue;
    if (code == ';') return ';';
    found = code;
    ++candidates;
  }
  if (candidates == 1) return found;
  // One token is all the configuration takes: the lookahead cannot follow
  // it, but it is what is missing here.
  return accepted == 1 && is_fixed_token(only) && !accepts(at, 0) ? only : 0;
}

}  // namespace talint
