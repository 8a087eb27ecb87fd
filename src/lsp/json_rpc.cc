/*
 * Builds each outgoing message as one line of JSON text, through the library or, for a result
 * already serialized, by joining strings.
 */
#include "src/lsp/json_rpc.h"

#include <utility>

namespace talint::lsp {

std::string to_text(const json& value) {
  return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

std::string result_message(const json& id, json result) {
  return to_text({{"jsonrpc", "2.0"}, {"id", id}, {"result", std::move(result)}});
}

std::string result_text_message(const json& id, std::string_view result_text) {
  // Keys stand in the sorted order the library writes, so both result forms look alike.
  // `result_text` goes in unchecked and must be one complete JSON value.
  std::string message = "{\"id\":" + to_text(id) + ",\"jsonrpc\":\"2.0\",\"result\":";
  message += result_text;
  message += '}';
  return message;
}

std::string error_message(const json& id, int code, std::string_view text) {
  return to_text({{"jsonrpc", "2.0"}, {"id", id}, {"error", {{"code", code}, {"message", text}}}});
}

std::string notification_message(std::string_view method, json params) {
  return to_text({{"jsonrpc", "2.0"}, {"method", method}, {"params", std::move(params)}});
}

}  // namespace talint::lsp
