#include "src/lsp/signature_help.h"

#include <string>
#include <vector>

#include "src/lsp/symbol_query.h"
#include "src/scanner/token.h"

namespace talint::lsp {
namespace {

// An open bracket before the cursor, and the commas read at its own depth.
struct Open {
  int32_t code;
  std::size_t token;  // index into the tokens
  int64_t commas = 0;
};

// The brackets still open where the cursor stands, innermost last. A ";"
// ends the parentheses of its statement, closed or not.
std::vector<Open> open_brackets(const std::vector<ScannedToken>& tokens, SourcePosition p) {
  std::vector<Open> open;
  auto close = [&](int32_t opener) {
    for (std::size_t k = open.size(); k > 0; --k) {
      if (open[k - 1].code == opener) {
        open.resize(k - 1);
        return;
      }
    }
  };
  for (std::size_t i = 0; i < tokens.size() && !(p < tokens[i].range().end); ++i) {
    switch (const int32_t code = tokens[i].code()) {
      case '(':
      case '[':
      case '{':
        open.push_back({code, i});
        break;
      case ')':
        close('(');
        break;
      case ']':
        close('[');
        break;
      case '}':
        close('{');
        break;
      case ',':
        if (!open.empty()) ++open.back().commas;
        break;
      case ';':
        while (!open.empty() && open.back().code == '(') open.pop_back();
        break;
      default:
        break;
    }
  }
  return open;
}

bool is_type(int32_t code) { return code == CHAR || code == INT || code == PNT; }

// The function definition of a name, else its prototype; -1 for none.
int32_t function_declared(const CrossReference& xref, int32_t name) {
  int32_t found = -1;
  for (std::size_t i = 0; i < xref.declarations.size(); ++i) {
    const Declaration& d = xref.declarations[i];
    if (d.name != name || d.scope != -1) continue;
    if (d.kind == DeclarationKind::function) return static_cast<int32_t>(i);
    if (d.kind == DeclarationKind::prototype && found < 0) found = static_cast<int32_t>(i);
  }
  return found;
}

}  // namespace

json signature_help(const Document& document, PositionEncoding encoding, LspPosition at,
                    bool label_offsets) {
  const DocumentText text = text_of(document, encoding);
  const std::vector<ScannedToken>& tokens = document.analysis.tokens;
  const CrossReference& xref = document.analysis.cross_reference;
  const std::vector<Open> open = open_brackets(tokens, to_source(text, at));
  // The innermost parenthesis that follows a function's name; a grouping
  // one inside the arguments leaves the call the cursor is in.
  for (std::size_t k = open.size(); k > 0; --k) {
    const Open& o = open[k - 1];
    if (o.code == '{') return nullptr;
    if (o.code != '(' || o.token == 0) continue;
    const std::size_t name_at = o.token - 1;
    const ScannedToken& name = tokens[name_at];
    if (name.code() == LIBRARY_NAME) return nullptr;
    if (name.code() != FUNCTION_NAME) continue;
    // A function head's parameter list is no call.
    if (name_at >= 2 && is_type(tokens[name_at - 1].code()) && tokens[name_at - 2].code() == FUNC) {
      return nullptr;
    }
    const int32_t function = function_declared(xref, name.value);
    if (function < 0) return nullptr;
    const Declaration& f = xref.declarations[function];
    // As the language writes a head, a group for each parameter: "int f(int a; char s[])".
    std::string label = std::string(f.type) + " " + std::string(spelling(xref, f.name));
    json parameters = json::array();
    for (std::size_t i = 0; i < xref.declarations.size(); ++i) {
      const Declaration& d = xref.declarations[i];
      if (d.kind != DeclarationKind::parameter || d.scope != function) continue;
      label += parameters.empty() ? "(" : "; ";
      const std::size_t begin = label.size();
      label +=
          std::string(d.type) + " " + std::string(spelling(xref, d.name)) + (d.array ? "[]" : "");
      parameters.push_back({{"label", label_offsets ? json::array({begin, label.size()})
                                                    : json(label.substr(begin))}});
    }
    if (!parameters.empty()) label += ")";
    return {{"signatures", json::array({{{"label", label},
                                         {"parameters", std::move(parameters)},
                                         {"activeParameter", o.commas}}})},
            {"activeSignature", 0},
            {"activeParameter", o.commas}};
  }
  return nullptr;
}

}  // namespace talint::lsp
