// A buyer file written back keeps the bytes of what the session did not change, and lays out
// what it did as the file's own neighbours are laid out.

#include "app/written_back.hpp"

#include <gtest/gtest.h>

#include <string>

namespace pyrelkin {
namespace {

using Json = nlohmann::ordered_json;

// A file as an office might write it: a byte order mark, CR LF line ends, figures in forms of
// its own, an escaped letter, a group laid out on one line and a mark the program reads as if
// it were not there.
constexpr std::string_view kRead =
    "\xEF\xBB\xBF{\r\n"
    "    \"id\": \"\\u0141ukasz-7\",\r\n"
    "    \"annualSalary\": 45000.00,\r\n"
    "    \"familyMembers\": 4,\r\n"
    "    \"va\": {\"monthlyDebt\": 2e2, \"interestRate\": 9.50, \"unfinished\": false},\r\n"
    "    \"closing\": {\r\n"
    "        \"requesterName\": \"\xC5\x81ukasz \xC5\xBB\xC3\xB3\xC5\x82\xC4\x87\"\r\n"
    "    }\r\n"
    "}\r\n";

// The program's reading of kRead.
const Json kReadFields = Json::parse(R"({
  "id": "Łukasz-7", "annualSalary": 45000, "familyMembers": 4,
  "va": {"monthlyDebt": 200, "interestRate": 9.5},
  "closing": {"requesterName": "Łukasz Żółć"}})");

std::string writtenBack(std::string_view now) {
  return writtenBackText(kRead, kReadFields, Json::parse(now));
}

TEST(WrittenBack, WhatWasNotChangedKeepsItsBytes) {
  EXPECT_EQ(writtenBack(kReadFields.dump()), kRead);
}

TEST(WrittenBack, AChangedValueTakesTheProgramsFormInItsPlace) {
  EXPECT_EQ(writtenBack(R"({"id": "Łukasz-7", "annualSalary": 52000.5, "familyMembers": 4,
      "va": {"monthlyDebt": 200, "interestRate": 7},
      "closing": {"requesterName": "Łukasz Żółć"}})"),
            "\xEF\xBB\xBF{\r\n"
            "    \"id\": \"\\u0141ukasz-7\",\r\n"
            "    \"annualSalary\": 52000.5,\r\n"
            "    \"familyMembers\": 4,\r\n"
            "    \"va\": {\"monthlyDebt\": 2e2, \"interestRate\": 7, \"unfinished\": false},\r\n"
            "    \"closing\": {\r\n"
            "        \"requesterName\": \"\xC5\x81ukasz \xC5\xBB\xC3\xB3\xC5\x82\xC4\x87\"\r\n"
            "    }\r\n"
            "}\r\n");
}

// Fields the state no longer holds go, with their separators; the others stay as they lay.
TEST(WrittenBack, AFieldNoLongerHeldIsLeftOut) {
  const struct {
    const char* name;
    const char* now;
    std::string written;
  } cases[] = {
      {"the first, the last of a group and a whole group",
       R"({"annualSalary": 45000, "familyMembers": 4, "va": {"monthlyDebt": 200}})",
       "\xEF\xBB\xBF{\r\n"
       "    \"annualSalary\": 45000.00,\r\n"
       "    \"familyMembers\": 4,\r\n"
       "    \"va\": {\"monthlyDebt\": 2e2, \"unfinished\": false}\r\n"
       "}\r\n"},
      {"one in the middle, the first of a group",
       R"({"id": "Łukasz-7", "familyMembers": 4, "va": {"interestRate": 9.5},
           "closing": {"requesterName": "Łukasz Żółć"}})",
       "\xEF\xBB\xBF{\r\n"
       "    \"id\": \"\\u0141ukasz-7\",\r\n"
       "    \"familyMembers\": 4,\r\n"
       "    \"va\": {\"interestRate\": 9.50, \"unfinished\": false},\r\n"
       "    \"closing\": {\r\n"
       "        \"requesterName\": \"\xC5\x81ukasz \xC5\xBB\xC3\xB3\xC5\x82\xC4\x87\"\r\n"
       "    }\r\n"
       "}\r\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(writtenBack(c.now), c.written) << c.name;
  }
}

// A new field follows the one before it in the program's order, on a line of its own where its
// neighbours have one, in the line where they share one; a new group is indented as they are.
TEST(WrittenBack, ANewFieldIsPlacedAndLaidOutAsItsNeighbours) {
  EXPECT_EQ(writtenBack(R"({"id": "Łukasz-7", "annualSalary": 45000, "familyMembers": 4,
      "childCareMonthly": 0,
      "conv": {"monthlyDebt": 200, "interestRate": 10},
      "va": {"monthlyDebt": 200, "interestRate": 9.5, "unfinished": true},
      "closing": {"salesPrice": 100000, "requesterName": "Łukasz Żółć"}})"),
            "\xEF\xBB\xBF{\r\n"
            "    \"id\": \"\\u0141ukasz-7\",\r\n"
            "    \"annualSalary\": 45000.00,\r\n"
            "    \"familyMembers\": 4,\r\n"
            "    \"childCareMonthly\": 0,\r\n"
            "    \"conv\": {\r\n"
            "      \"monthlyDebt\": 200,\r\n"
            "      \"interestRate\": 10\r\n"
            "    },\r\n"
            "    \"va\": {\"monthlyDebt\": 2e2, \"interestRate\": 9.50, \"unfinished\": true},\r\n"
            "    \"closing\": {\r\n"
            "        \"salesPrice\": 100000,\r\n"
            "        \"requesterName\": \"\xC5\x81ukasz \xC5\xBB\xC3\xB3\xC5\x82\xC4\x87\"\r\n"
            "    }\r\n"
            "}\r\n");
}

TEST(WrittenBack, AFileOfFewFieldsTakesThemInItsLayout) {
  const struct {
    const char* name;
    std::string_view read;
    const char* readFields;
    const char* now;
    std::string written;
  } cases[] = {
      {"one field on one line", R"({"annualSalary": 45000.0})", R"({"annualSalary": 45000})",
       R"({"annualSalary": 45000, "conv": {"monthlyDebt": 200, "interestRate": 10}})",
       R"({"annualSalary": 45000.0, "conv": {"monthlyDebt": 200, "interestRate": 10}})"},
      {"one field on a line of its own", "{\n\t\"annualSalary\": 4.5e4\n}\n",
       R"({"annualSalary": 45000})", R"({"annualSalary": 45000, "familyMembers": 4})",
       "{\n\t\"annualSalary\": 4.5e4,\n\t\"familyMembers\": 4\n}\n"},
      {"a group given in two objects takes a new field in the first",
       R"({"conv": {"monthlyDebt": 200}, "conv": {"interestRate": 10}})",
       R"({"conv": {"monthlyDebt": 200, "interestRate": 10}})",
       R"({"conv": {"monthlyDebt": 200, "downPaymentPercent": 10, "interestRate": 10}})",
       R"({"conv": {"monthlyDebt": 200, "downPaymentPercent": 10}, "conv": {"interestRate": 10}})"},
      {"an empty object in the program's layout", " {} \n", "{}",
       R"({"annualSalary": 45000, "familyMembers": 4})",
       " {\n  \"annualSalary\": 45000,\n  \"familyMembers\": 4\n} \n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(writtenBackText(c.read, Json::parse(c.readFields), Json::parse(c.now)), c.written)
        << c.name;
  }
}

}  // namespace
}  // namespace pyrelkin
