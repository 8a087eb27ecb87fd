// JSON-RPC 2.0 messages as the server writes them.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace talint::lsp {

using json = nlohmann::json;

namespace error_code {
inline constexpr int parse_error = -32700;
inline constexpr int invalid_request = -32600;
inline constexpr int method_not_found = -32601;
inline constexpr int invalid_params = -32602;
inline constexpr int internal_error = -32603;
inline constexpr int server_not_initialized = -32002;
inline constexpr int request_failed = -32803;
}  // namespace error_code

// Texts that are no valid UTF-8 (a stray byte in a message) are written with
// U+FFFD in their place, never refused.
std::string to_text(const json& value);

// `id` is a number, a string or null.
std::string result_message(const json& id, json result);
// The same, with the result already written as JSON text.
std::string result_text_message(const json& id, std::string_view result_text);
std::string error_message(const json& id, int code, std::string_view text);
std::string notification_message(std::string_view method, json params);

}  // namespace talint::lsp
