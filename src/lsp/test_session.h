// A server driven message by message, as a client would, with an analysis
// that a test makes by hand; and a small program with its cross-reference.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "src/lsp/json_rpc.h"
#include "src/lsp/server.h"

namespace talint::lsp::test {

struct TestSession {
  Server server;
  std::vector<json> sent;             // every message the server sent, in order
  std::vector<std::string> logs;      // what it logged
  std::vector<std::string> analysed;  // the texts the analysis was given
  int next_id = 1;

  // The analysis answers `analysis` for any text.
  explicit TestSession(Analysis analysis = {});

  // Sends the body as it is; returns what the server sent for it.
  std::vector<json> send(std::string_view body);
  // The answer to a request: its result, or the whole message when it is an error.
  json request(std::string_view method, json params);
  // The error code of a request's answer, 0 for a result.
  int error_of(std::string_view method, json params);
  std::vector<json> notify(std::string_view method, json params);

  // initialize, offering these position encodings, then initialized.
  json initialize(std::vector<std::string> encodings = {},
                  json text_document_capabilities = json::object());
  void open(std::string_view uri, std::string_view text, int version = 1);
};

inline constexpr std::string_view kUri = "file:///work/prog.src";

json position(int64_t line, int64_t character);
json at(int64_t line, int64_t character);  // textDocument and position params for kUri
json range(int64_t line, int64_t start, int64_t end_line, int64_t end);

SourceRange span(int64_t line, int64_t begin, int64_t end);  // within one line, columns from 1
NameUse use_of(int32_t name, int32_t declaration, bool library, bool call, const SourceRange& r,
               int32_t scope);

// The grammar's example program, and what the checker knows of it.
std::string_view sample_text();
Analysis sample_analysis();

// Declaration indices in sample_analysis().
enum SampleDeclaration : int32_t {
  kSize,
  kTotal,
  kTable,
  kTwicePrototype,
  kTwice,
  kN,
  kR,
  kMain,
};

}  // namespace talint::lsp::test
