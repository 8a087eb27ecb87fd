// Runs the language server's message loop on arbitrary bytes and traps when
// an answer is not a whole JSON-RPC message. Documents are analysed into a
// cross-reference, tokens and records made up from their words, with ranges
// and indices that may lead nowhere, so every feature meets hostile data too.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>

#include "src/lsp/framing.h"
#include "src/lsp/json_rpc.h"
#include "src/lsp/message_loop.h"
#include "src/scanner/token.h"

namespace {

using talint::lsp::json;

void require(bool holds, const char* property) {
  if (!holds) {
    std::fprintf(stderr, "property violated: %s\n", property);
    std::abort();
  }
}

bool is_name_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Each word's first occurrence declares it, the others use it; the byte after
// a word picks the kind, the scope and at times a wrong index or range.
talint::lsp::Analysis made_up_analysis(std::string_view text, std::string_view,
                                       talint::lsp::Analysis) {
  using namespace talint;
  lsp::Analysis a;
  CrossReference& x = a.cross_reference;
  std::map<std::string, int32_t> first;  // word to its declaration
  int64_t line = 1, column = 1;
  for (std::size_t i = 0; i < text.size();) {
    if (!is_name_char(text[i])) {
      // Every other byte but a blank is a token of its own, as brackets are.
      if (text[i] != ' ' && text[i] != '\n' && text[i] != '\r') {
        const SourcePosition at{line, column};
        a.tokens.push_back(
            scanned_token(static_cast<unsigned char>(text[i]), 0, {at, {line, column + 1}}));
      }
      if (text[i] == '\n') ++line, column = 0;
      if (text[i] != '\r') ++column;
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < text.size() && is_name_char(text[end])) ++end;
    const std::string word(text.substr(i, end - i));
    const auto pick = static_cast<uint8_t>(end < text.size() ? text[end] : 0);
    SourceRange r{{line, column}, {line, column + static_cast<int64_t>(end - i)}};
    if (pick % 13 == 0) std::swap(r.begin, r.end);
    if (pick % 17 == 0) r.end.line += 1000;
    const auto wild = static_cast<int32_t>(pick) - 128;
    // A name's token, of a kind and with a name index the byte picks.
    a.tokens.push_back(scanned_token(pick % 3 == 0   ? FUNCTION_NAME
                                     : pick % 3 == 1 ? IDENTIFIER
                                                     : FUNC,
                                     pick % 11 == 1 ? wild : static_cast<int32_t>(first.size()),
                                     r));
    const auto [found, fresh] = first.emplace(word, static_cast<int32_t>(x.declarations.size()));
    if (fresh) {
      x.names.push_back(word);
      Declaration d;
      d.name = pick % 11 == 0 ? wild : static_cast<int32_t>(x.names.size() - 1);
      d.kind = static_cast<DeclarationKind>(pick % 7);
      d.type = pick % 3 == 0 ? "" : "int";
      d.array = pick & 1;
      d.used = pick & 2;
      d.name_range = r;
      d.range = {{line, 1}, {line + pick % 4, 80}};
      d.scope = pick % 5 == 0   ? wild
                : pick % 2 == 0 ? -1
                                : static_cast<int32_t>(x.declarations.size()) - 1;
      x.declarations.push_back(d);
    } else {
      NameUse u;
      u.name = x.declarations[found->second].name;
      u.declaration = pick % 9 == 0 ? wild : found->second;
      u.library = pick % 6 == 0;
      u.call = pick & 4;
      u.set_range(r);
      u.scope = pick % 5 == 1 ? wild : x.declarations[found->second].scope;
      x.uses.push_back(u);
    }
    if (pick % 4 == 0) {
      DiagnosticRecord record;
      record.range = r;
      record.rule = pick & 8 ? (pick & 16 ? RuleId::unused_local : RuleId::unused_function)
                             : (pick & 16 ? RuleId::undefined : RuleId::syntax);
      record.message = "near " + word + std::string(1, static_cast<char>(pick));
      if (pick & 32) record.notes.push_back({"note", (pick & 64) != 0, r});
      a.records.push_back(record);
    }
    column += static_cast<int64_t>(end - i);
    i = end;
  }
  return a;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  talint::lsp::Server server;
  server.analyze = made_up_analysis;
  std::string written;
  std::size_t at = 0;
  // Pieces of 1 to 64 bytes, so that headers and bodies meet every read edge.
  const std::size_t piece = size > 0 ? 1 + data[size - 1] % 64 : 1;
  talint::lsp::Channel channel{[&](char* buffer, std::size_t room) {
                                 const std::size_t n = std::min({room, piece, size - at});
                                 input.copy(buffer, n, at);
                                 at += n;
                                 return n;
                               },
                               [&](std::string_view bytes) {
                                 written += bytes;
                                 return true;
                               }};
  const int status = talint::lsp::serve(server, channel);
  require(status == 0 || status == 1, "the exit status is 0 or 1");

  talint::lsp::FrameReader reader;
  talint::lsp::feed(reader, written);
  for (;;) {
    const talint::lsp::Frame f = talint::lsp::next_frame(reader);
    if (f.status == talint::lsp::FrameStatus::need_more) break;
    require(f.status == talint::lsp::FrameStatus::message, "every answer has a good header");
    const json m = json::parse(f.body, nullptr, false);
    require(m.is_object() && m.value("jsonrpc", "") == "2.0", "every answer is JSON-RPC 2.0");
    require(m.contains("id") != m.contains("method"), "an answer is a response or a notification");
  }
  require(!talint::lsp::inside_message(reader), "the answers end with a whole message");
  return 0;
}
