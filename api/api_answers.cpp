/*
 * Answers one API request by finding its path in a table of endpoints and calling that row's
 * function. Each row also holds the method, query keys and body type to accept, so every path gets
 * the same checks in the same order: path, method, query, content type. The first check that fails
 * sets the status: 404, 405, 400 or 415. A request that passes them all reaches its answer
 * function as a TakenRequest.
 */
#include "api/api_answers.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <span>

#include "api/api_bodies.hpp"
#include "api/api_query.hpp"
#include "api/buyer_answers.hpp"
#include "api/check_answer.hpp"
#include "api/office_answer.hpp"
#include "batch/input_error.hpp"

namespace pyrelkin {

namespace {

constexpr std::string_view kApiPrefix = "/api/";

// The request as an endpoint reads it, once its method, query and body's type are taken.
struct TakenRequest {
  // A reference, like the settings, so a TakenRequest must not outlive the call that built it; the
  // query pairs are its own.
  const ApiRequest& request;
  QueryPairs query;
  const ApiSettings& settings;
};

ApiAnswer answerQualify(const TakenRequest& taken) {
  return answerBuyerFile(Subcommand::qualify, taken.query, taken.request.body, taken.settings);
}

ApiAnswer answerClosing(const TakenRequest& taken) {
  return answerBuyerFile(Subcommand::closing, taken.query, taken.request.body, taken.settings);
}

ApiAnswer answerCheckRequest(const TakenRequest& taken) {
  return answerCheck(taken.query, taken.request.body);
}

ApiAnswer answerOfficeRequest(const TakenRequest& taken) { return answerOffice(taken.settings); }

// What each path answers: its method, the query keys it takes, whether its body is JSON, and
// whether its answers hold a buyer's figures.
struct Endpoint {
  std::string_view path;
  std::string_view method;
  std::span<const std::string_view> keys;
  bool jsonBody;
  bool holdsFigures;
  ApiAnswer (*answer)(const TakenRequest&);
};

// An empty key list, as for "/api/office", makes parseQuery refuse any key with 400.
const std::array kEndpoints = {
    Endpoint{"/api/qualify", "POST", kQualifyKeys, true, true, answerQualify},
    Endpoint{"/api/closing", "POST", kClosingKeys, true, true, answerClosing},
    Endpoint{"/api/check", "POST", kCheckKeys, true, true, answerCheckRequest},
    Endpoint{"/api/office", "GET", {}, false, false, answerOfficeRequest},
};

// "application/json", in any case, with or without parameters ("; charset=utf-8").
bool isJsonType(std::string_view contentType) {
  // Without a ';' find gives npos, and min turns that into the whole length.
  const std::size_t end = std::min(contentType.find(';'), contentType.size());
  std::string_view type = contentType.substr(0, end);
  while (!type.empty() && (type.back() == ' ' || type.back() == '\t')) type.remove_suffix(1);
  while (!type.empty() && (type.front() == ' ' || type.front() == '\t')) type.remove_prefix(1);
  // The four-iterator form compares lengths too, so "application/json5" does not match. Only the
  // sent type is lowered: kJsonType must stay in lower case.
  return std::equal(
      type.begin(), type.end(), kJsonType.begin(), kJsonType.end(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == static_cast<unsigned char>(b);
      });
}

ApiAnswer answerEndpoint(const Endpoint& endpoint, const ApiRequest& request,
                         const ApiSettings& settings) {
  // An exact match: HEAD on "/api/office" is a 405 as well.
  if (request.method != endpoint.method) {
    ApiAnswer answer = messageAnswer(
        405, std::string(endpoint.path) + " takes " + std::string(endpoint.method) + " only");
    answer.allow = endpoint.method;
    return answer;
  }
  ParsedQuery query = parseQuery(request.query, endpoint.keys);
  if (!query.fault.empty()) return messageAnswer(400, query.fault);
  if (endpoint.jsonBody && !isJsonType(request.contentType)) {
    return messageAnswer(415, "the body must be JSON, sent as application/json");
  }
  return endpoint.answer(TakenRequest{request, std::move(query.pairs), settings});
}

}  // namespace

// substr shortens to what is there, so "/api" is compared whole and gives false, while "/api/"
// gives true and then a 404 from answerApi.
bool isApiPath(std::string_view path) { return path.substr(0, kApiPrefix.size()) == kApiPrefix; }

ApiAnswer answerApi(const ApiRequest& request, const ApiSettings& settings) {
  for (const Endpoint& endpoint : kEndpoints) {
    if (request.path != endpoint.path) continue;
    ApiAnswer answer = answerEndpoint(endpoint, request, settings);
    // Set after the endpoint has answered, so its refusals are marked too: a 422 can quote a
    // buyer's value.
    answer.holdsFigures = endpoint.holdsFigures;
    return answer;
  }
  return messageAnswer(404, "no such answer: " + shownText(request.path, kShownNameLength));
}

}  // namespace pyrelkin
