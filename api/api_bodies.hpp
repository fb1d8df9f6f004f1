#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "api/api_answers.hpp"

namespace pyrelkin {

inline constexpr std::string_view kJsonType = "application/json";
inline constexpr std::string_view kJsonLinesType = "application/x-ndjson";
inline constexpr std::string_view kTextType = "text/plain; charset=utf-8";

// A JSON document as one line of UTF-8 (text that is not UTF-8 cannot reach it: it is
// replaced).
inline std::string jsonText(const nlohmann::ordered_json& document) {
  return document.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

inline ApiAnswer jsonAnswer(int status, const nlohmann::ordered_json& document) {
  ApiAnswer answer;
  answer.status = status;
  answer.contentType = kJsonType;
  answer.body = jsonText(document);
  return answer;
}

// A refused request: {"message": ...}.
inline ApiAnswer messageAnswer(int status, std::string_view message) {
  return jsonAnswer(status, nlohmann::ordered_json{{"message", message}});
}

}  // namespace pyrelkin
