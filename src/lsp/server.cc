/*
 * Handles one JSON-RPC message at a time and appends the replies and notifications it causes to an
 * output list. handle_message parses and checks the message, then hands a request to request(),
 * which tests the phase and searches the route table, or a notification to notification(), which
 * opens, changes, closes and rechecks documents. What lasts between messages is kept in Server:
 * the phase, the encoding, the client's abilities, the rules, the open documents and the dropped
 * ones. initialize moves the phase from starting to running, shutdown to shutting_down and exit to
 * exited; document requests are answered only while running.
 */
#include "src/lsp/server.h"

#include <exception>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "src/lsp/code_actions.h"
#include "src/lsp/completion.h"
#include "src/lsp/document_changes.h"
#include "src/lsp/document_symbols.h"
#include "src/lsp/folding_ranges.h"
#include "src/lsp/hover.h"
#include "src/lsp/json_reader.h"
#include "src/lsp/json_rpc.h"
#include "src/lsp/navigation.h"
#include "src/lsp/params.h"
#include "src/lsp/publish_diagnostics.h"
#include "src/lsp/rename.h"
#include "src/lsp/semantic_tokens.h"
#include "src/lsp/settings.h"
#include "src/lsp/signature_help.h"

namespace talint::lsp {
namespace {

// One of three forms is sent, tested by handle_message in this order: the error when it is not 0,
// the text when it is not empty, else the json. A default Reply is therefore a success with a null
// result, which is how shutdown answers.
struct Reply {
  json result;
  std::string result_text;  // the result as JSON text instead, when not empty
  int error = 0;            // an error code instead of the result when not 0
  std::string message;
};

Reply answered(json result) {
  Reply reply;
  reply.result = std::move(result);
  return reply;
}

// The text must not be empty, or handle_message would take the json member instead and send null.
Reply answered(JsonText result) {
  Reply reply;
  reply.result_text = std::move(result.text);
  return reply;
}

Reply failure(int code, std::string message) {
  Reply reply;
  reply.error = code;
  reply.message = std::move(message);
  return reply;
}

Reply bad_params(std::string_view method) {
  return failure(error_code::invalid_params, "invalid params for " + std::string(method));
}

// Reads the encoding and the client's abilities from the server, so initialize has to store them
// before it calls this. A method added to routes() needs its provider here too, or clients will
// not know to ask for it.
json capabilities(const Server& server) {
  constexpr int kFullSync = 1;
  return {
      {"positionEncoding", server.encoding == PositionEncoding::utf8 ? "utf-8" : "utf-16"},
      {"textDocumentSync",
       {{"openClose", true}, {"change", kFullSync}, {"save", {{"includeText", false}}}}},
      {"documentSymbolProvider", true},
      {"definitionProvider", true},
      {"declarationProvider", true},
      {"referencesProvider", true},
      {"documentHighlightProvider", true},
      {"hoverProvider", true},
      {"completionProvider", {{"resolveProvider", false}}},
      {"signatureHelpProvider", {{"triggerCharacters", {"(", ","}}}},
      {"semanticTokensProvider", {{"legend", semantic_tokens_legend()}, {"full", true}}},
      {"foldingRangeProvider", true},
      {"codeActionProvider",
       {{"codeActionKinds", json::array({"quickfix", std::string(kFixAllKind)})}}},
      // Rename options are for clients that said they can prepare a rename.
      {"renameProvider",
       server.client.prepare_rename ? json{{"prepareProvider", true}} : json(true)},
  };
}

// Params that are no object are refused before anything is stored; the phase stays starting, so
// the client can send initialize again.
Reply initialize(Server& server, const json& params) {
  if (!params.is_object()) return bad_params("initialize");
  const json* capabilities_given = member(params, "capabilities");
  // Stands in for absent capabilities, so that the lookups below have a value to search. c may
  // refer to it, so it has to live as long as c.
  const json none;
  const json& c = capabilities_given != nullptr ? *capabilities_given : none;
  // UTF-16 is the protocol's default, which clients have to support, so it is the choice whenever
  // utf-8 is not offered. Positions in both directions depend on this value, and it does not
  // change after initialize.
  server.encoding = array_holds(c, {"general", "positionEncodings"}, "utf-8")
                        ? PositionEncoding::utf8
                        : PositionEncoding::utf16;
  const json* diagnostics = path(c, {"textDocument", "publishDiagnostics"});
  server.client.related_information =
      diagnostics != nullptr && bool_member(*diagnostics, "relatedInformation").value_or(false);
  const json* formats = path(c, {"textDocument", "hover", "contentFormat"});
  // A client that lists no formats gets markdown; one that does must name it, so ["plaintext"]
  // turns it off.
  server.client.markdown = formats == nullptr || !formats->is_array() ||
                           array_holds(c, {"textDocument", "hover", "contentFormat"}, "markdown");
  const json* rename_support = path(c, {"textDocument", "rename"});
  server.client.prepare_rename =
      rename_support != nullptr && bool_member(*rename_support, "prepareSupport").value_or(false);
  const json* symbols = path(c, {"textDocument", "documentSymbol"});
  server.client.hierarchical_symbols =
      symbols != nullptr &&
      bool_member(*symbols, "hierarchicalDocumentSymbolSupport").value_or(false);
  const json* folding = path(c, {"textDocument", "foldingRange"});
  const std::optional<int64_t> limit =
      folding == nullptr ? std::nullopt : count_member(*folding, "rangeLimit");
  // The test is for presence, not for the value: a limit of 0 stays 0, and an absent one becomes
  // SIZE_MAX, which is no limit in practice.
  server.client.folding_limit = limit ? static_cast<std::size_t>(*limit) : SIZE_MAX;
  const json* parameters =
      path(c, {"textDocument", "signatureHelp", "signatureInformation", "parameterInformation"});
  server.client.signature_label_offsets =
      parameters != nullptr && bool_member(*parameters, "labelOffsetSupport").value_or(false);
  const json* edits = path(c, {"workspace", "workspaceEdit"});
  server.client.document_changes =
      edits != nullptr && bool_member(*edits, "documentChanges").value_or(false);
  if (const json* options = member(params, "initializationOptions")) {
    std::string problems;
    // Problems in the options are logged but do not fail the request; the server starts with the
    // rules that reported_rules returned.
    server.rules = reported_rules(*options, problems);
    if (!problems.empty()) server.log("initializationOptions: " + problems);
  }
  // Set after the options have been read: an exception thrown above is answered as an internal
  // error and leaves the phase at starting, so initialize can be sent again.
  server.phase = Phase::running;
  Reply reply;
  reply.result = {{"capabilities", capabilities(server)},
                  {"serverInfo", {{"name", "talint-lsp"}, {"version", TALINT_VERSION}}}};
  return reply;
}

// The document a request names, its cross-reference indexed, or the error
// that answers it.
const Document* open_document(Server& server, std::string_view uri, Reply& reply) {
  const auto found = server.documents.find(uri);
  if (found != server.documents.end()) {
    // Done here because handlers get the document as const. This is also why the function takes a
    // Server it may change, while the handlers do not.
    index_when_needed(found->second);
    return &found->second;
  }
  // Tells a document the server gave up from one it does not know: the first is a failed request
  // that gives the reason, the second an error in the params. In both cases reply is filled and
  // the result is null.
  const auto dropped = server.dropped.find(uri);
  reply = dropped == server.dropped.end()
              ? failure(error_code::invalid_params, "no open document " + std::string(uri))
              : failure(error_code::request_failed, std::string(uri) + " was dropped after " +
                                                        dropped->second +
                                                        "; it is served again once it is opened");
  return nullptr;
}

// A refusal is an answer for the user, so its text goes out unchanged as the error message, under
// the code for a failed request rather than for bad params.
Reply answer_rename(RenameAnswer answer) {
  if (answer.refusal.empty()) return answered(std::move(answer.result));
  return failure(error_code::request_failed, std::move(answer.refusal));
}

// A request's route: its params decoded once into their type, answered
// InvalidParams here when they are not of it, and the document they name
// looked up here; the handler gets both.
struct Route {
  // A view, so the name must outlive the table; the string literals in routes() do.
  std::string_view method;
  std::function<Reply(Server&, const json& params)> answer;
};

// A plain function pointer, to which only lambdas without captures convert. Whatever a handler
// needs comes through its arguments, and the const Server keeps it from changing server state.
template <typename Params>
using DocumentHandler = Reply (*)(const Server&, const Document&, const Params&);

// Params has to be spelled out at the call, as it cannot be deduced from a lambda. The type needs
// a uri member and a decode() overload.
template <typename Params>
Route on_document(std::string_view method, DocumentHandler<Params> handler) {
  return {method, [method, handler](Server& server, const json& raw) {
            Params params;
            // Decoding comes first because the document is looked up by the decoded uri. When the
            // lookup fails, reply already holds the error and the handler is not called.
            if (!decode(raw, params)) return bad_params(method);
            Reply reply;
            const Document* document = open_document(server, params.uri, reply);
            return document == nullptr ? reply : handler(server, *document, params);
          }};
}

const std::vector<Route>& routes() {
  using P = PositionParams;
  // Built on the first call and kept for the life of the program. request() takes the first entry
  // whose name matches, so a second entry for the same method would never be reached.
  static const std::vector<Route> table = {
      on_document<P>("textDocument/definition",
                     [](const Server& s, const Document& d, const P& p) {
                       return answered(go_to(d, s.encoding, p.position, GoTo::definition));
                     }),
      on_document<P>("textDocument/declaration",
                     [](const Server& s, const Document& d, const P& p) {
                       return answered(go_to(d, s.encoding, p.position, GoTo::declaration));
                     }),
      on_document<ReferenceParams>(
          "textDocument/references",
          [](const Server& s, const Document& d, const ReferenceParams& p) {
            return answered(references(d, s.encoding, p.position, p.include_declaration));
          }),
      on_document<P>("textDocument/documentHighlight",
                     [](const Server& s, const Document& d, const P& p) {
                       return answered(highlights(d, s.encoding, p.position));
                     }),
      on_document<P>("textDocument/hover",
                     [](const Server& s, const Document& d, const P& p) {
                       return answered(hover(d, s.encoding, p.position, s.client.markdown));
                     }),
      on_document<P>("textDocument/completion",
                     [](const Server& s, const Document& d, const P& p) {
                       return answered(completion(d, s.encoding, p.position));
                     }),
      on_document<P>("textDocument/signatureHelp",
                     [](const Server& s, const Document& d, const P& p) {
                       return answered(signature_help(d, s.encoding, p.position,
                                                      s.client.signature_label_offsets));
                     }),
      on_document<P>("textDocument/prepareRename",
                     [](const Server& s, const Document& d, const P& p) {
                       return answer_rename(prepare_rename(d, s.encoding, p.position));
                     }),
      on_document<RenameParams>("textDocument/rename",
                                [](const Server& s, const Document& d, const RenameParams& p) {
                                  // Whether the edits carry the document's version follows from
                                  // the client's support for documentChanges.
                                  return answer_rename(rename(d, s.encoding, p.position, p.new_name,
                                                              s.client.document_changes));
                                }),
      on_document<DocumentParams>("textDocument/foldingRange",
                                  [](const Server& s, const Document& d, const DocumentParams&) {
                                    return answered(
                                        folding_ranges(d, s.encoding, s.client.folding_limit));
                                  }),
      on_document<DocumentParams>("textDocument/semanticTokens/full",
                                  [](const Server& s, const Document& d, const DocumentParams&) {
                                    // semantic_tokens returns JsonText, so this picks the overload
                                    // of answered() that passes the text on without building json
                                    // values.
                                    return answered(semantic_tokens(d, s.encoding));
                                  }),
      on_document<DocumentParams>("textDocument/documentSymbol",
                                  [](const Server& s, const Document& d, const DocumentParams&) {
                                    return answered(document_symbols(
                                        d, s.encoding, s.client.hierarchical_symbols));
                                  }),
      on_document<CodeActionParams>(
          "textDocument/codeAction",
          [](const Server& s, const Document& d, const CodeActionParams& p) {
            // An absent "only" is passed as a null pointer, which keeps it apart from a filter
            // that was given.
            return answered(
                code_actions(d, s.encoding, p.range, p.diagnostics, p.only ? &*p.only : nullptr,
                             {s.client.related_information, s.client.document_changes, s.rules}));
          }),
  };
  return table;
}

// The phase is tested before the method: before initialize even an unknown method is answered "not
// initialized", and after shutdown each request, a second shutdown included, is invalid.
Reply request(Server& server, std::string_view method, const json& params) {
  if (server.phase == Phase::starting) {
    if (method == "initialize") return initialize(server, params);
    return failure(error_code::server_not_initialized, "the server is not initialized yet");
  }
  if (server.phase != Phase::running) {
    return failure(error_code::invalid_request, "the server is shutting down");
  }
  if (method == "initialize") {
    return failure(error_code::invalid_request, "initialize may be sent only once");
  }
  if (method == "shutdown") {
    server.phase = Phase::shutting_down;
    return {};
  }
  for (const Route& route : routes()) {
    if (route.method == method) return route.answer(server, params);
  }
  return failure(error_code::method_not_found, "unknown method " + std::string(method));
}

// A client replaces its list for a URI with each such notification, so nothing has to be withdrawn
// first.
void publish(const Server& server, const Document& document, std::vector<std::string>& out) {
  out.push_back(notification_message(
      "textDocument/publishDiagnostics",
      diagnostics_params(document, server.encoding, server.client.related_information)));
}

constexpr int kMessageError = 1;

// Forgets a document whose copy is no longer the client's: its diagnostics
// are cleared and the client's log says why.
void drop(Server& server, std::string_view uri, const std::string& why,
          std::vector<std::string>& out) {
  // The uri must name an open document, since the result of find is erased untested. It is read
  // again below, so it must not be a view of the erased entry's own key.
  server.documents.erase(server.documents.find(uri));
  // Kept so that open_document can give the reason to later requests; didOpen and didClose remove
  // it.
  server.dropped[std::string(uri)] = why;
  const std::string text =
      "dropped " + std::string(uri) + " after " + why + ", until it is opened again";
  server.log(text);
  out.push_back(
      notification_message("window/logMessage", {{"type", kMessageError}, {"message", text}}));
  out.push_back(
      notification_message("textDocument/publishDiagnostics", cleared_diagnostics_params(uri)));
}

// An analyzer set on the server wins, as the tests use it. Otherwise the returned function holds a
// copy of the current rules, so it has to be fetched again after they change.
AnalyzeDocument analyzer(const Server& server) {
  if (server.analyze) return server.analyze;
  return [rules = server.rules](std::string_view text, std::string_view name, Analysis previous) {
    return check_document_reporting(text, name, rules, std::move(previous));
  };
}

constexpr int kMessageWarning = 2;

// New settings: the rules they choose, and every open document checked again
// and published when the choice changed.
void configure(Server& server, const json& params, std::vector<std::string>& out) {
  const json* settings = member(params, "settings");
  if (settings == nullptr) return;
  std::string problems;
  const RuleMask rules = reported_rules(*settings, problems);
  // Reported before the rules are compared, so that faulty settings reach the log and the client
  // even when the choice of rules stays the same.
  if (!problems.empty()) {
    server.log("workspace/didChangeConfiguration: " + problems);
    out.push_back(notification_message("window/logMessage",
                                       {{"type", kMessageWarning}, {"message", problems}}));
  }
  if (rules == server.rules) return;
  server.rules = rules;
  // Fetched after server.rules is assigned, because the analyzer copies the rules when it is made.
  const AnalyzeDocument analyze = analyzer(server);
  for (auto& [uri, document] : server.documents) {
    // The text stays the same; set_text serves here to run the analysis again. Passing a copy
    // leaves document.text whole while set_text works on the document.
    std::string text = document.text;
    set_text(document, std::move(text), analyze);
    out.push_back(notification_message(
        "textDocument/publishDiagnostics",
        diagnostics_params(document, server.encoding, server.client.related_information)));
  }
}

void notification(Server& server, std::string_view method, json& params,
                  std::vector<std::string>& out) {
  // Handled ahead of the phase test, so exit works in any phase. The status is 0 only after a
  // shutdown request; an exit while still running gives 1.
  if (method == "exit") {
    server.exit_status = server.phase == Phase::shutting_down ? 0 : 1;
    server.phase = Phase::exited;
    return;
  }
  if (server.phase != Phase::running) return;  // dropped, as the protocol says
  std::string problem;
  // The branches below leave their outcome in problem and changed, and the end of the function
  // publishes the one and logs the other. Branches that have already sent what is needed return
  // early.
  const Document* changed = nullptr;
  if (method == "textDocument/didOpen") {
    changed = open(server.documents, params, analyzer(server), problem);
    // A document that was dropped is served again from here on; if opening fails, the mark and its
    // reason stay.
    if (changed != nullptr) server.dropped.erase(changed->uri);
  } else if (method == "textDocument/didChange") {
    ChangeResult result = change(server.documents, params, server.encoding, analyzer(server));
    // After a change that could not be applied, the server's text no longer matches the client's,
    // and positions computed from it would be wrong, so the document is dropped instead of
    // published. Reading the URI untested relies on change() setting out_of_step only when params
    // name an open document.
    if (result.out_of_step) {
      drop(server, *document_uri(params), "a change that could not be applied: " + result.problem,
           out);
      return;
    }
    changed = result.document;
    problem = std::move(result.problem);
  } else if (method == "workspace/didChangeConfiguration") {
    return configure(server, params, out);
  } else if (method == "textDocument/didClose") {
    const std::optional<std::string_view> uri = document_uri(params);
    // A dropped document is no longer in server.documents and its diagnostics were cleared when it
    // was dropped, so closing it just removes the mark.
    const auto dropped = uri ? server.dropped.find(*uri) : server.dropped.end();
    if (dropped != server.dropped.end()) {
      server.dropped.erase(dropped);
      return;
    }
    const std::optional<std::string> closed = close(server.documents, params, problem);
    if (closed)
      out.push_back(notification_message("textDocument/publishDiagnostics",
                                         cleared_diagnostics_params(*closed)));
  }
  // didSave, initialized, $/cancelRequest (each request is answered before
  // the next message is read) and anything unknown need nothing.
  if (changed != nullptr) publish(server, *changed, out);
  if (!problem.empty()) server.log(std::string(method) + ": " + problem);
}

// A message that is no JSON at all may have been a change: an open document
// that it names in a didChange is out of step.
void drop_documents_changed_by(Server& server, std::string_view body,
                               std::vector<std::string>& out) {
  if (server.phase != Phase::running ||
      body.find("\"textDocument/didChange\"") == std::string_view::npos) {
    return;
  }
  // Collected before any is dropped, because drop erases from the map this loop walks. The copies
  // also keep each URI alive after its entry is gone.
  std::vector<std::string> named;
  for (const auto& [uri, document] : server.documents) {
    // Without parsed params the changed document cannot be singled out, so each open one whose URI
    // occurs in the body is taken.
    if (body.find(to_text(uri)) != std::string_view::npos) named.push_back(uri);
  }
  for (const std::string& uri : named) drop(server, uri, "a change that was no valid JSON", out);
}

// Null, fractions such as 1.5, and objects are refused; a message with such an id is answered with
// a null id.
bool is_valid_id(const json& id) { return id.is_string() || id.is_number_integer(); }

}  // namespace

// A request gets one reply, a valid notification none, though either may fail inside. Exceptions
// stop here, so that one message cannot end the server: a request then gets an internal error, and
// a notification is only logged, since it has no id to answer.
void handle_message(Server& server, std::string_view body, std::vector<std::string>& out) {
  std::string problem;
  std::optional<json> read = read_json(body, problem);
  if (!read) {
    server.log("a message that is no valid JSON: " + problem);
    // Nothing was parsed, so no id is known and the error carries null.
    out.push_back(error_message(nullptr, error_code::parse_error, "the message is no valid JSON"));
    drop_documents_changed_by(server, body, out);
    return;
  }
  json& message = *read;
  const json* id = member(message, "id");
  const json* method = member(message, "method");
  // reply_id may refer to this, so it is a named object rather than a temporary.
  const json null_id;
  const json& reply_id = id != nullptr && is_valid_id(*id) ? *id : null_id;
  // Tested before the validity check below, which would otherwise answer a response, having no
  // method, with an error.
  if (method == nullptr && id != nullptr &&
      (member(message, "result") != nullptr || member(message, "error") != nullptr)) {
    return;  // a response: the server sends no requests, so none is awaited
  }
  if (string_member(message, "jsonrpc") != "2.0" || method == nullptr || !method->is_string() ||
      (id != nullptr && !is_valid_id(*id))) {
    out.push_back(error_message(reply_id, error_code::invalid_request,
                                "the message is no JSON-RPC 2.0 request or notification"));
    return;
  }
  // name and params refer into message, which therefore has to stay alive and keep its method
  // until the end of the function.
  const std::string& name = method->get_ref<const std::string&>();
  // Absent params are passed as a null json, so the code behind has a value to test and no pointer
  // to check.
  json no_params;
  json& params = message.is_object() && message.contains("params") ? message["params"] : no_params;
  if (id == nullptr) {
    try {
      // Messages already added to out before an exception are still sent.
      notification(server, name, params, out);
    } catch (const std::exception& e) {
      server.log(name + ": " + e.what());
    }
    return;
  }
  Reply reply;
  try {
    reply = request(server, name, params);
  } catch (const std::exception& e) {
    reply = failure(error_code::internal_error, name + ": " + e.what());
  }
  // The error has to be tested first: a failure leaves the other two empty and would otherwise go
  // out as a success with a null result.
  if (reply.error != 0) {
    out.push_back(error_message(*id, reply.error, reply.message));
  } else if (!reply.result_text.empty()) {
    out.push_back(result_text_message(*id, reply.result_text));
  } else {
    out.push_back(result_message(*id, std::move(reply.result)));
  }
}

}  // namespace talint::lsp
