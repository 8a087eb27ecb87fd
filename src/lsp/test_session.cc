/*
 * Drives a server in process: each request or notification becomes JSON-RPC text, goes through
 * handle_message, and what the server sends back is parsed and kept in the session. The analysis
 * callback gives a fixed result, so what the server learns of a text does not depend on that text.
 * The free functions build params, ranges and a cross-reference whose positions are counted by
 * hand from the sample program, so the two must change together.
 */
#include "src/lsp/test_session.h"

#include <utility>

namespace talint::lsp::test {

// Both callbacks capture this, so the session must stay where it was made: in a copy they would
// still write to the first one.
TestSession::TestSession(Analysis analysis) {
  server.analyze = [this, analysis = std::move(analysis)](std::string_view text, std::string_view,
                                                          Analysis) {
    analysed.emplace_back(text);
    // The lambda is not mutable, so this returns a copy and later calls get the same analysis.
    return analysis;
  };
  server.log = [this](std::string_view text) { logs.emplace_back(text); };
}

std::vector<json> TestSession::send(std::string_view body) {
  std::vector<std::string> out;
  handle_message(server, body, out);
  std::vector<json> messages;
  for (const std::string& m : out) messages.push_back(json::parse(m));
  sent.insert(sent.end(), messages.begin(), messages.end());
  return messages;
}

json TestSession::request(std::string_view method, json params) {
  const int id = next_id++;
  const std::vector<json> answers = send(
      to_text({{"jsonrpc", "2.0"}, {"id", id}, {"method", method}, {"params", std::move(params)}}));
  // The server may send other messages along with the answer, so it is picked by its id.
  for (const json& a : answers) {
    if (a.contains("id") && a["id"] == id) return a.contains("error") ? a : a["result"];
  }
  return "no answer";
}

int TestSession::error_of(std::string_view method, json params) {
  const json answer = request(method, std::move(params));
  // An unanswered request also gives 0, since the string that stands for it is not an object.
  return answer.is_object() && answer.contains("error") ? answer["error"]["code"].get<int>() : 0;
}

std::vector<json> TestSession::notify(std::string_view method, json params) {
  return send(to_text({{"jsonrpc", "2.0"}, {"method", method}, {"params", std::move(params)}}));
}

json TestSession::initialize(std::vector<std::string> encodings, json text_document_capabilities) {
  json capabilities = {{"textDocument", std::move(text_document_capabilities)}};
  // With no encodings the key is left out, so the client offers none rather than an empty list.
  if (!encodings.empty()) capabilities["general"] = {{"positionEncodings", encodings}};
  json result = request("initialize", {{"processId", nullptr}, {"capabilities", capabilities}});
  notify("initialized", json::object());
  return result;
}

void TestSession::open(std::string_view uri, std::string_view text, int version) {
  notify("textDocument/didOpen",
         {{"textDocument",
           {{"uri", uri}, {"languageId", "talon"}, {"version", version}, {"text", text}}}});
}

NameUse use_of(int32_t name, int32_t declaration, bool library, bool call, const SourceRange& r,
               int32_t scope) {
  NameUse u;
  u.name = name;
  u.declaration = declaration;
  u.library = library;
  u.call = call;
  u.set_range(r);
  u.scope = scope;
  return u;
}

json position(int64_t line, int64_t character) {
  return {{"line", line}, {"character", character}};
}

json at(int64_t line, int64_t character) {
  return {{"textDocument", {{"uri", kUri}}}, {"position", position(line, character)}};
}

json range(int64_t line, int64_t start, int64_t end_line, int64_t end) {
  return {{"start", position(line, start)}, {"end", position(end_line, end)}};
}

// The end is one past the last character. Protocol positions count from 0, so SIZE on the first
// line is span(1, 7, 11) here but range(0, 6, 0, 10) there.
SourceRange span(int64_t line, int64_t begin, int64_t end) { return {{line, begin}, {line, end}}; }

std::string_view sample_text() {
  return "const SIZE 4;\n"
         "int total, table[SIZE];\n"
         "proto int twice:\n"
         "func int twice(int n): int r; {\n"
         "  r = n * 2;\n"
         "  return r + total;\n"
         "}\n"
         "{\n"
         "  total = twice(SIZE);\n"
         "  puts(\"done\");\n"
         "}\n";
}

Analysis sample_analysis() {
  Analysis a;
  CrossReference& x = a.cross_reference;
  x.names = {"SIZE", "total", "table", "twice", "n", "r", "puts"};
  auto declare = [&](int32_t name, DeclarationKind kind, std::string_view type, bool array,
                     bool used, SourceRange name_range, SourceRange whole, int32_t scope) {
    x.declarations.push_back({name, kind, type, array, used, name_range, whole, scope});
  };
  using K = DeclarationKind;
  // These calls must keep the order of SampleDeclaration, whose values index the declarations.
  declare(0, K::constant, "", false, true, span(1, 7, 11), span(1, 1, 14), -1);
  declare(1, K::global, "int", false, true, span(2, 5, 10), span(2, 5, 10), -1);
  declare(2, K::global, "int", true, false, span(2, 12, 17), span(2, 12, 23), -1);
  // Shares name 3 and scope -1 with the function below, which makes the two one entity.
  declare(3, K::prototype, "int", false, true, span(3, 11, 16), span(3, 1, 17), -1);
  declare(3, K::function, "int", false, true, span(4, 10, 15), {{4, 1}, {7, 2}}, -1);
  declare(4, K::parameter, "int", false, true, span(4, 20, 21), span(4, 16, 21), kTwice);
  declare(5, K::local, "int", false, true, span(4, 28, 29), span(4, 24, 29), kTwice);
  // The main body has no name, hence -1 and an empty name range.
  declare(-1, K::main_body, "", false, true, {}, {{8, 1}, {11, 2}}, -1);
  auto use = [&](int32_t name, int32_t declaration, SourceRange r, int32_t scope,
                 bool library = false, bool call = false) {
    x.uses.push_back(use_of(name, declaration, library, call, r, scope));
  };
  use(0, kSize, span(2, 18, 22), -1);
  use(5, kR, span(5, 3, 4), kTwice);
  use(4, kN, span(5, 7, 8), kTwice);
  use(5, kR, span(6, 10, 11), kTwice);
  use(1, kTotal, span(6, 14, 19), kTwice);
  use(1, kTotal, span(9, 3, 8), kMain);
  // The call refers to the function, not its prototype, so the prototype has no uses of its own.
  use(3, kTwice, span(9, 11, 16), kMain, false, true);
  use(0, kSize, span(9, 17, 21), kMain);
  // A library name has no declaration here, so its index is -1.
  use(6, -1, span(10, 3, 7), kMain, true, true);
  return a;
}

}  // namespace talint::lsp::test
