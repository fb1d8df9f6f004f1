#pragma once

#include <string_view>

#include "api/api_answers.hpp"
#include "api/api_query.hpp"
#include "batch/subcommands.hpp"

namespace pyrelkin {

// The query keys each subcommand's answer takes.
inline constexpr std::string_view kQualifyKeys[] = {"programme", "format"};
inline constexpr std::string_view kClosingKeys[] = {"format"};

// The subcommand's answer for a JSON buyer file: its output for the file as the command line
// writes it (format json or text), or the figures beside their report texts (report); 422 for
// a buyer the entry screens refuse, 400 for a fault of JSON syntax or of the query, 503 for an
// office file missing or unreadable.
ApiAnswer answerBuyerFile(Subcommand subcommand, const QueryPairs& query, std::string_view body,
                          const ApiSettings& settings);

// 503: an office data file missing or unreadable, with the stop screen's message.
ApiAnswer officeErrorAnswer(const OfficeFileError& failed);

}  // namespace pyrelkin
