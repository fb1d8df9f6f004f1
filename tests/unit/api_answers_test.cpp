// The HTTP face's answers, in process: the subcommands' own bytes for the same buyer file, and
// the statuses and bodies of the requests it refuses.
#include "api/api_answers.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "batch/subcommands.hpp"
#include "tests/support/temporary_folder.hpp"

namespace pyrelkin {
namespace {

using test_support::readFile;
using test_support::TemporaryFolder;
using test_support::writeFile;

const std::string kOffice = PYRELKIN_OFFICE_DIR;

// readFile gives an empty text for a file it cannot read, so a wrong office folder shows up at the
// first search in the text, such as the one in buyerWith.
std::string officeBuyer() { return readFile(kOffice + "/buyer.json"); }

// The buyer of the sample office with one field's value changed: "from" replaced by "to".
std::string buyerWith(std::string_view from, std::string_view to) {
  std::string buyer = officeBuyer();
  // The first match is the one replaced. Callers put the field's name into "from" (as in
  // "annualSalary": 45000), so that the same number in another field is not hit.
  const std::size_t at = buyer.find(from);
  // EXPECT_NE records the failure but does not stop; the replace below then throws
  // std::out_of_range, so a "from" that is not in the sample cannot pass as an unchanged buyer.
  EXPECT_NE(at, std::string::npos) << from;
  return buyer.replace(at, from.size(), to);
}

// Posts as the tests mostly need it: JSON against the sample office, with keepsFigures on. Tests
// of a content type or of another office folder override the last two parameters.
ApiAnswer post(std::string_view path, std::string_view query, std::string_view body,
               std::string_view contentType = "application/json",
               const std::string& office = kOffice) {
  return answerApi(
      {.method = "POST", .path = path, .query = query, .contentType = contentType, .body = body},
      ApiSettings{.office = office, .keepsFigures = true});
}

// For requests without query, content type or body. The settings are passed whole, because the
// office tests vary both the folder and keepsFigures.
ApiAnswer request(std::string_view method, std::string_view path, const ApiSettings& settings) {
  return answerApi({.method = method, .path = path, .query = "", .contentType = "", .body = ""},
                   settings);
}

// What the subcommand writes to standard output for the file, run in process with the office.
std::string subcommandOutput(Subcommand subcommand, BatchRun run, const std::string& file) {
  // The run goes through real files: the buyers are written to a fresh folder, the output is
  // written to a file there through a descriptor, and that file is read back before the folder's
  // destructor removes it.
  TemporaryFolder folder;
  writeFile(folder.file("buyers.json"), file);
  // run is this function's own copy, so setting its office and files leaves the caller's BatchRun
  // as it was, and a caller can use one for several calls.
  run.office = kOffice;
  run.files = {folder.file("buyers.json").string()};
  const std::string outPath = folder.file("out").string();
  const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  std::FILE* err = std::tmpfile();
  // The -1 is in the place of standard input's descriptor: run.files names a real file and not
  // "-", so there is no input to hand over. Messages go to err, which is closed unread; the status
  // below tells whether the run succeeded.
  const int status = runSubcommand({subcommand, run}, -1, out, err);
  std::fclose(err);
  ::close(out);
  EXPECT_EQ(status, exit_status::kDone);
  return readFile(outPath);
}

// Builds the run a command line with this programme and format would give. The programme's name
// goes through chooseProgrammes, so "all" and the single names are resolved by the program's code
// and not by a list kept in the test.
BatchRun qualifyRun(std::string_view programme, OutputFormat format) {
  BatchRun run;
  run.format = format;
  EXPECT_TRUE(chooseProgrammes(programme, run));
  return run;
}

// Two buyers in an array: the sample buyer, and one whose salary is above the county's CHFA
// income limit and who buys with VA (a programme's refusal is a result, not a fault).
std::string twoBuyers() {
  std::string second = buyerWith("\"smith-2026-01\"", "\"jones\"");
  // Both replaced texts are five characters long: 45000, and FHA with its quotes. Each search
  // takes the first match, so the sample must keep the salary as the first 45000 in the file; a
  // text not found makes replace throw.
  second.replace(second.find("45000"), 5, "245000");
  second.replace(second.find("\"FHA\""), 5, "\"VA\"");
  return "[" + officeBuyer() + ",\n" + second + "]";
}

// Compares bytes, not parsed values, so spacing, number forms and line ends must agree as well.
// Two files, five programme choices and two formats make 20 qualify comparisons; closing adds two
// for each file.
TEST(ApiAnswers, QualifyAndClosingAnswerTheSubcommandsBytes) {
  const std::vector<std::string> files = {officeBuyer(), twoBuyers()};
  for (const std::string& file : files) {
    for (const std::string_view programme : {"all", "conv", "va", "fha", "chfa"}) {
      for (const auto& [format, type, name] :
           {std::tuple{OutputFormat::json, "application/x-ndjson", "json"},
            std::tuple{OutputFormat::text, "text/plain; charset=utf-8", "text"}}) {
        SCOPED_TRACE(std::string(programme) + " " + name);
        // The content type carries a charset parameter here, while post's default has none, so
        // both forms are shown to be accepted.
        const ApiAnswer answer =
            post("/api/qualify", "programme=" + std::string(programme) + "&format=" + name, file,
                 "application/json; charset=utf-8");
        EXPECT_EQ(answer.status, 200) << answer.body;
        EXPECT_EQ(answer.contentType, type);
        EXPECT_TRUE(answer.holdsFigures);
        EXPECT_EQ(answer.body,
                  subcommandOutput(Subcommand::qualify, qualifyRun(programme, format), file));
      }
    }
    BatchRun closing;
    closing.format = OutputFormat::text;
    EXPECT_EQ(post("/api/closing", "format=text", file).body,
              subcommandOutput(Subcommand::closing, closing, file));
    // The text format was asked for by name above; here the query is empty, so this comparison
    // also holds closing to JSON as its default format.
    closing.format = OutputFormat::json;
    EXPECT_EQ(post("/api/closing", "", file).body,
              subcommandOutput(Subcommand::closing, closing, file));
  }
}

// The last comparison sends %46HA, which decodes to FHA, without a format, and expects the bytes
// of fha with format=json: one check for the decoding, the letter case and the default format.
TEST(ApiAnswers, DefaultsAreEveryMenuProgrammeInJson) {
  const ApiAnswer answer = post("/api/qualify", "", officeBuyer());
  EXPECT_EQ(answer.contentType, "application/x-ndjson");
  // One line a programme, in the menu's order, the CHFA run refused by nothing here.
  std::vector<std::string> programmes;
  // Collects the programme of each line by text search. Starting again at at + 1 is enough to get
  // past the match just handled, and the loop ends when no further key is found.
  for (std::size_t at = answer.body.find("\"programme\":\""); at != std::string::npos;
       at = answer.body.find("\"programme\":\"", at + 1)) {
    // The searched key with its quotes, colon and opening quote is 13 characters, so the value
    // starts at at + 13 and runs to the next quote; for "programme":"conv" that cuts out conv.
    programmes.push_back(answer.body.substr(at + 13, answer.body.find('"', at + 13) - at - 13));
  }
  EXPECT_EQ(programmes, (std::vector<std::string>{"conv", "va", "fha", "chfa"}));
  // Percent-decoded, in any case, as --programme takes it.
  EXPECT_EQ(post("/api/qualify", "programme=%46HA", officeBuyer()).body,
            post("/api/qualify", "programme=fha&format=json", officeBuyer()).body);
}

TEST(ApiAnswers, ReportGivesEachFigureAsTheReportShowsIt) {
  // The conventional run of the sample buyer: 25 a month of private insurance (10 % down), the
  // expenses 150 + 40 + 25 + 200, the mortgage on the screen's whole-dollar picture, and the
  // monthly payment of the printed copy's scenario row, which has no words before it.
  const ApiAnswer conv = post("/api/qualify", "programme=conv&format=report", officeBuyer());
  EXPECT_EQ(conv.status, 200);
  EXPECT_EQ(conv.contentType, "application/x-ndjson");
  // The whole line is compared, so the order of the figures counts too. value keeps the cents
  // while text is the figure as shown: 95102.51 beside "$95,103".
  EXPECT_EQ(conv.body,
            R"({"id":"smith-2026-01","programme":"conv","refusal":null,"figures":[)"
            R"({"name":"mortgageInsurance","label":"ESTIMATED PRIVATE MORTGAGE INS.",)"
            R"("value":25,"text":"25.00"},)"
            R"({"name":"totalMonthlyExpenses","label":"TOTAL MONTHLY EXPENSES","value":415,)"
            R"("text":"$415.00"},)"
            R"({"name":"qualifyingAmount","label":"ALLOWABLE CONV. MORTGAGE AMOUNT",)"
            R"("value":95102.51,"text":"$95,103"},)"
            R"({"name":"principalAndInterest","label":"","value":835,"text":"$835"}]})"
            "\n");

  // One line per line of the JSON output: the refused CHFA run (its income limit) shows no
  // figure; VA has no private insurance line.
  const ApiAnswer all = post("/api/qualify", "format=report", twoBuyers());
  // The same request without format=report gives the JSON lines to count against: two buyers with
  // four programmes each make eight, and a refused run keeps its line.
  const std::string json = post("/api/qualify", "", twoBuyers()).body;
  EXPECT_EQ(std::count(all.body.begin(), all.body.end(), '\n'),
            std::count(json.begin(), json.end(), '\n'));
  // The searched text ends with the quote that opens the refusal's words. A run that was not
  // refused has null there, so it would not match.
  EXPECT_NE(all.body.find(R"({"id":"jones","programme":"chfa","refusal":")"), std::string::npos);
  EXPECT_NE(all.body.find(R"(,"figures":[]})"), std::string::npos);

  // A figure too wide for its picture shows the overflow form.
  const ApiAnswer wide = post("/api/qualify", "programme=va&format=report",
                              buyerWith("\"annualSalary\": 45000", "\"annualSalary\": 90000000"));
  // 90,000,000 a year is 7,500,000 a month, which drives the VA mortgage past the width of its
  // picture. The label is checked first, so that the figure's line is known to be in the answer.
  EXPECT_NE(wide.body.find(R"("label":"QUALIFIES FOR A MINIMAL DOWN PAYMENT VA MORTGAGE",)"),
            std::string::npos)
      << wide.body;
  // In the overflow form a '%' stands before the dollar sign, so the text begins with %$ instead
  // of $.
  EXPECT_NE(wide.body.find(R"("text":"%$)"), std::string::npos) << wide.body;
}

TEST(ApiAnswers, ClosingReportFollowsTheEstimatesLines) {
  // FHA with the government premium: its payment lines, then the cost lines (points of 2 %
  // on 97,000, the fuel oil line of a home heated by oil) and the total.
  const ApiAnswer answer = post("/api/closing", "format=report", officeBuyer());
  std::vector<std::string> names;
  for (std::size_t at = answer.body.find("\"name\":\""); at != std::string::npos;
       at = answer.body.find("\"name\":\"", at + 1)) {
    // The key "name":" is 8 characters with its quotes and colon, so the value starts at at + 8
    // and ends before the next quote.
    names.push_back(answer.body.substr(at + 8, answer.body.find('"', at + 8) - at - 8));
  }
  // The full list is compared, so a figure that is missing, added or moved fails the test. The
  // names with Mip belong to the government premium and stand between the plain payment lines and
  // the costs.
  EXPECT_EQ(names,
            (std::vector<std::string>{
                "downPayment", "mortgageAmount", "piti", "prepaidMip", "downPaymentWithMip",
                "financedMip", "mortgageWithMip", "pitiWithMip", "pointsCost", "interestFor15Days",
                "titleInsurance", "fuelOilCost", "prepaidTax", "totalClosingCosts"}));
  // 2 % of 97,000 is 1,940: a plain number in value, and with dollar sign, comma and cents in
  // text.
  EXPECT_NE(answer.body.find(R"({"name":"pointsCost","label":"POINTS","value":1940,)"
                             R"("text":"$1,940.00"})"),
            std::string::npos);
}

// One refused request and its whole expected answer. The cases below fill the members by position,
// so their order here must match the lists there.
struct RefusedRequest {
  const char* name;
  std::string method;
  std::string path;
  std::string query;
  std::string contentType;
  std::string body;
  int status;
  std::string answer;
  // Left empty by the cases that do not name it, so they also check that no allowed method is
  // given; the wrong-method case sets it to POST.
  std::string allow = "";
};

class ApiRefusals : public testing::TestWithParam<RefusedRequest> {};

// Calls answerApi directly, because method and content type vary by case. Many cases send {} as
// the body, which alone would be refused with 422 for a missing field; their 400 and 415 answers
// show that the query and the content type are judged before the buyer's fields. A refusal is
// application/json whatever format was asked for.
TEST_P(ApiRefusals, AnswerTheirStatusAndBody) {
  const RefusedRequest& asked = GetParam();
  const ApiAnswer answer = answerApi({.method = asked.method,
                                      .path = asked.path,
                                      .query = asked.query,
                                      .contentType = asked.contentType,
                                      .body = asked.body},
                                     ApiSettings{.office = kOffice});
  EXPECT_EQ(answer.status, asked.status);
  EXPECT_EQ(answer.contentType, "application/json");
  EXPECT_EQ(answer.body, asked.answer);
  EXPECT_EQ(answer.allow, asked.allow);
}

INSTANTIATE_TEST_SUITE_P(
    Requests, ApiRefusals,
    testing::Values(
        RefusedRequest{"RefusedValue", "POST", "/api/qualify", "programme=fha", "application/json",
                       buyerWith("\"fha\": {\"monthlyDebt\": 200, \"interestRate\": 9.5}",
                                 "\"fha\": {\"monthlyDebt\": 200, \"interestRate\": 0.5}"),
                       422,
                       R"({"line":1,"field":"fha.interestRate","value":"0.5",)"
                       R"("message":"INTEREST RATE CANNOT BE LESS THAN 1.00"})"},
        // The second buyer of an array refused: nothing of the first is answered.
        RefusedRequest{"SecondBuyerRefused", "POST", "/api/closing", "", "application/json",
                       "[" + officeBuyer() + ",\n" +
                           buyerWith("\"salesPrice\": 100000", "\"salesPrice\": \"abc\"") + "]",
                       422,
                       R"({"line":22,"field":"closing.salesPrice","value":"abc",)"
                       R"("message":"wrong type: a number is expected, not a string"})"},
        RefusedRequest{"MissingField", "POST", "/api/qualify", "", "application/json",
                       "{\"annualSalary\": 45000}", 422,
                       R"({"line":1,"field":"familyMembers","value":null,"message":"missing"})"},
        RefusedRequest{"EmptyBody", "POST", "/api/closing", "", "application/json", " \r\n", 422,
                       R"({"line":null,"field":"","value":null,"message":"empty file"})"},
        RefusedRequest{"MalformedJson", "POST", "/api/qualify", "", "application/json",
                       "{\n \"annualSalary\": 4\n \"x\": 1}", 400,
                       R"({"line":3,"column":4,"message":"not valid JSON: syntax error while )"
                       R"(parsing object - unexpected string literal; expected '}'"})"},
        // A CSV file is not taken for JSON.
        RefusedRequest{"NotJson", "POST", "/api/qualify", "", "application/json",
                       "id,annualSalary\n", 400,
                       R"({"line":1,"column":1,"message":"not valid JSON: syntax error while )"
                       R"(parsing value - invalid literal; last read: 'i'"})"},
        RefusedRequest{"OtherContentType", "POST", "/api/qualify", "", "text/csv", "{}", 415,
                       R"({"message":"the body must be JSON, sent as application/json"})"},
        RefusedRequest{"NoContentType", "POST", "/api/closing", "", "", "{}", 415,
                       R"({"message":"the body must be JSON, sent as application/json"})"},
        RefusedRequest{"WrongMethod", "GET", "/api/qualify", "", "", "", 405,
                       R"({"message":"/api/qualify takes POST only"})", "POST"},
        RefusedRequest{"UnknownKey", "POST", "/api/qualify", "format=json&program=fha",
                       "application/json", "{}", 400,
                       R"({"message":"unknown query key: program"})"},
        RefusedRequest{"KeyOfTheOtherCommand", "POST", "/api/closing", "programme=fha",
                       "application/json", "{}", 400,
                       R"({"message":"unknown query key: programme"})"},
        RefusedRequest{"UnknownProgramme", "POST", "/api/qualify", "programme=fhb",
                       "application/json", "{}", 400, R"({"message":"unknown programme: fhb"})"},
        RefusedRequest{"UnknownFormat", "POST", "/api/closing", "format=csv", "application/json",
                       "{}", 400, R"({"message":"unknown format: csv"})"},
        RefusedRequest{"KeyTwice", "POST", "/api/closing", "format=json&format=json",
                       "application/json", "{}", 400,
                       R"({"message":"query key given more than once: format"})"},
        RefusedRequest{"BrokenPercent", "POST", "/api/closing", "format=js%4", "application/json",
                       "{}", 400,
                       R"({"message":"the query holds a '%' that is not followed by two )"
                       R"(hexadecimal digits"})"},
        RefusedRequest{"UnknownPath", "GET", "/api/qualify/", "", "", "", 404,
                       R"({"message":"no such answer: /api/qualify/"})"}),
    [](const testing::TestParamInfo<RefusedRequest>& request) { return request.param.name; });

TEST(ApiAnswers, MissingOfficeFileIsServiceUnavailableForWhatNeedsIt) {
  TemporaryFolder office;
  // Copies the files but for VALIMITS.SEQ, so that VA is the one programme of the default set that
  // cannot be computed.
  for (const char* file : {"FHALIMIT.SEQ", "CFHARRAY.SEQ", "CLOSINGS.SEQ"}) {
    std::filesystem::copy_file(kOffice + "/" + file, office.file(file));
  }
  const std::string folder = office.path().string();
  const ApiAnswer all = post("/api/qualify", "", officeBuyer(), "application/json", folder);
  EXPECT_EQ(all.status, 503);
  // The body is this one object: no lines of the programmes that could have been computed come
  // with it. The file is given by its bare name, without the office folder's path.
  EXPECT_EQ(all.body,
            R"({"file":"VALIMITS.SEQ","message":"File not found in module PYRELKIN at address )"
            R"(2B00:0110"})");
  // What does not need it is served.
  EXPECT_EQ(post("/api/qualify", "programme=fha", officeBuyer(), "application/json", folder).status,
            200);
  // The sample's closing is for an FHA mortgage, so it gets by without the VA limits.
  EXPECT_EQ(post("/api/closing", "", officeBuyer(), "application/json", folder).status, 200);
}

// One field to check: field is its dotted name for the query, body holds just the values the check
// needs, and answer is the whole expected reply.
struct CheckCase {
  const char* name;
  std::string field;
  std::string body;
  std::string answer;
};

class ApiCheck : public testing::TestWithParam<CheckCase> {};

// Whether the value is taken or refused, the status is 200, since the refusal is the answer that
// was asked for; /api/qualify gives 422 for the same value. refusal is null for a value that is
// taken.
TEST_P(ApiCheck, AnswersTheScreensRefusalOfTheField) {
  const CheckCase& asked = GetParam();
  const ApiAnswer answer = post("/api/check", "field=" + asked.field, asked.body);
  EXPECT_EQ(answer.status, 200) << answer.body;
  EXPECT_TRUE(answer.holdsFigures);
  EXPECT_EQ(answer.body, asked.answer);
}

// A rate is judged by the years of its own group. At 300 % a month's factor is 1 + 300 / 1200 =
// 1.25; over 38 years 1.25 ^ 456 is about 1.5E44, beyond single precision, while over 10 years
// 1.25 ^ 120 is about 4E11 and fits. ClosingRateAgainstItsYears gives the buyer 10 years and the
// closing 38, so its refusal shows that the closing's years were used. An empty body is taken here
// as a field not yet typed, and other missing fields do not matter.
INSTANTIATE_TEST_SUITE_P(
    Fields, ApiCheck,
    testing::Values(
        CheckCase{"Taken", "annualTaxes", R"({"annualTaxes": 1800})",
                  R"({"field":"annualTaxes","refusal":null})"},
        CheckCase{"BelowItsMinimum", "annualTaxes", R"({"annualTaxes": 0.5})",
                  R"({"field":"annualTaxes","refusal":"ANNUAL REAL ESTATE TAXES CANNOT BE LESS )"
                  R"(THAN 1.00"})"},
        CheckCase{
            "NotANumber", "annualSalary", R"({"annualSalary": "abc"})",
            R"({"field":"annualSalary","refusal":"wrong type: a number is expected, not a string"})"},
        CheckCase{"NotTyped", "annualSalary", "",
                  R"({"field":"annualSalary","refusal":"missing"})"},
        // 300 % fits no payment over 38 years; the same rate is not refused before the years
        // are typed, as the screens ask the years first.
        CheckCase{"RateAgainstTheBuyersYears", "conv.interestRate",
                  R"({"paymentYears": 38, "conv": {"interestRate": 300}})",
                  R"({"field":"conv.interestRate","refusal":"INTEREST RATE TOO HIGH"})"},
        CheckCase{"RateBeforeTheYears", "conv.interestRate", R"({"conv": {"interestRate": 300}})",
                  R"({"field":"conv.interestRate","refusal":null})"},
        CheckCase{"ClosingRateAgainstItsYears", "closing.interestRate",
                  R"({"paymentYears": 10, "closing": {"paymentYears": 38, "interestRate": 300}})",
                  R"({"field":"closing.interestRate","refusal":"INTEREST RATE TOO HIGH"})"},
        CheckCase{"FamiliesOfTheMortgageType", "closing.familiesInHome",
                  R"({"closing": {"mortgageType": "fha", "familiesInHome": 5}})",
                  R"({"field":"closing.familiesInHome","refusal":"NUMBER OF FAMILIES CANNOT )"
                  R"(EXCEED 4"})"},
        CheckCase{"FamiliesOfAnotherType", "closing.familiesInHome",
                  R"({"closing": {"mortgageType": "CONV", "familiesInHome": 5}})",
                  R"({"field":"closing.familiesInHome","refusal":null})"},
        CheckCase{"County", "chfa.county", R"({"chfa": {"county": "Atlantis"}})",
                  R"({"field":"chfa.county","refusal":"CHOOSE FROM 1 TO 8 ONLY"})"}),
    [](const testing::TestParamInfo<CheckCase>& check) { return check.param.name; });

TEST(ApiAnswers, CheckRefusesWhatIsNotOneTypedField) {
  EXPECT_EQ(post("/api/check", "field=salary", "{}").body,
            R"({"message":"unknown field: salary"})");
  // conv.unfinished is a field of the buyer file, but it marks an entry that was not completed and
  // is not something a user types, so it cannot be checked.
  EXPECT_EQ(post("/api/check", "field=conv.unfinished", "{}").status, 400);
  EXPECT_EQ(post("/api/check", "", "{}").status, 400);
  // A check is about one buyer, so an array of two is refused even though it is valid JSON. The
  // line below has a record that is never closed, which is 400 too, unlike the empty body that
  // counts as a field not typed.
  EXPECT_EQ(post("/api/check", "field=annualSalary", "[{}, {}]").status, 400);
  EXPECT_EQ(post("/api/check", "field=annualSalary", "{\"annualSalary\": 1,").status, 400);
}

TEST(ApiAnswers, OfficeGivesTheTablesAndTheOfficesFiles) {
  // keepsFigures is switched off here, unlike in post, and must come back as false in the body.
  // The answer holds the office's own tables and no buyer's figures, hence holdsFigures is false.
  const ApiAnswer answer =
      request("GET", "/api/office", ApiSettings{.office = kOffice, .keepsFigures = false});
  EXPECT_EQ(answer.status, 200);
  EXPECT_FALSE(answer.holdsFigures);
  const std::string& body = answer.body;
  // Comparing the position with 0 makes this a check of how the body begins, not merely that the
  // text occurs in it.
  EXPECT_EQ(body.find(R"({"officeLines":["MAPLE LEAF REALTY, INC.","12 MAIN STREET",)"), 0u)
      << body;
  // The width of an item with a picture is the picture's length: $$###,### has 9 characters.
  EXPECT_NE(body.find(R"("keepsFigures":false,"buyerItems":[{"field":"annualSalary",)"
                      R"("prompt":"ANNUAL SALARY","picture":"$$###,###","width":9,)"
                      R"("optional":false},)"),
            std::string::npos);
  // An item without a picture has null there and the width 255. The piece with the prompt is
  // written as R"j(...)j" because the prompt ends in a parenthesis followed by a quote, which
  // would close a plain raw string too early.
  EXPECT_NE(body.find(R"({"key":"va","name":"VA","menuLetter":"C","title":"C.  VA   Mortgage )"
                      R"(Qualification","terms":[{"field":"va.monthlyDebt","prompt":"MONTHLY )"
                      R"j(DEBT THAT EXCEEDS 6 MONTHS (VA)","picture":null,"width":255,)j"
                      R"("optional":false,"kind":"number"},)"),
            std::string::npos);
  // The order matters: a county's number is its place in this list, counted from 1, so Hartford is
  // 2 and Windham 8.
  EXPECT_NE(body.find(R"("counties":["Fairfield","Hartford","Litchfield","Middlesex",)"
                      R"("New Haven","New London","Tolland","Windham"],)"),
            std::string::npos);
  // A field with a fixed set of answers has the kind "choice" and lists them; other items, such as
  // the sales price below, have the kind "number" and no choices.
  EXPECT_NE(body.find(R"({"field":"closing.mortgageType","prompt":"MORTGAGE TYPE (ENTER CONV  )"
                      R"j(VA  FHA OR CHFA)","picture":null,"width":255,"optional":false,)j"
                      R"("kind":"choice","choices":["CONV","VA","FHA","CHFA"]},)"),
            std::string::npos);
  EXPECT_NE(body.find(R"({"field":"closing.salesPrice","prompt":"SALES PRICE OF HOME",)"
                      R"("picture":"$$###,###","width":9,"optional":false,"kind":"number"})"),
            std::string::npos);

  // Without the county file there are no counties to offer; the rest is served.
  TemporaryFolder office;
  // The folder is empty, yet the status stays 200, where a qualify run that lacks a file it needs
  // answers 503.
  const ApiAnswer bare = request("GET", "/api/office", ApiSettings{.office = office.path()});
  EXPECT_EQ(bare.status, 200);
  EXPECT_NE(bare.body.find(R"("counties":[],)"), std::string::npos);
  // The path takes GET only, so a POST is told so in allow; the settings do not matter for that.
  EXPECT_EQ(request("POST", "/api/office", ApiSettings{}).allow, "GET");
}

TEST(ApiAnswers, AnEditedOrRemovedLimitsFileCountsAtOnce) {
  TemporaryFolder office;
  const std::string folder = office.path().string();
  // Gives one text to compare in either case: the qualifyingAmount member up to its comma, or the
  // status number when the request failed. The status is tested before the cut, because a failed
  // answer has no such member and at would then be npos.
  auto vaMortgage = [&] {
    const ApiAnswer answer =
        post("/api/qualify", "programme=va", officeBuyer(), "application/json", folder);
    const std::size_t at = answer.body.find("\"qualifyingAmount\":");
    return answer.status == 200 ? answer.body.substr(at, answer.body.find(',', at) - at)
                                : std::to_string(answer.status);
  };
  // VA qualifies on its one ratio, 41 % of 3,750 a month less the debt of 200: 1,337.50 with
  // the expenses of 190 leaves 1,147.50 at 8.41 a thousand; at 30 % 925 leaves 735.
  writeFile(office.file("VALIMITS.SEQ"), "806500,41\r\n");
  EXPECT_EQ(vaMortgage(), "\"qualifyingAmount\":136444.72");
  writeFile(office.file("VALIMITS.SEQ"), "806500,30.0\r\n");
  // 735 / 8.41 x 1000 = 87,395.96. The file was rewritten between two answers of the same process,
  // so limits kept from the first answer would give 136444.72 again.
  EXPECT_EQ(vaMortgage(), "\"qualifyingAmount\":87395.96");
  std::filesystem::remove(office.file("VALIMITS.SEQ"));
  // Once the file is gone the limits read before must not be used either; the lambda then returns
  // the status as text.
  EXPECT_EQ(vaMortgage(), "503");
}

// Four threads ask for the same answer 50 times each, 200 requests in all, so that state shared
// between requests would have a chance to show up as a differing answer.
TEST(ApiAnswers, ThreadsAnswerAtOnceAsOneDoes) {
  const std::string file = twoBuyers();
  const std::string expected = post("/api/qualify", "format=text", file).body;
  // Sized before the threads start and not changed in size later, so the reference each thread
  // holds stays valid. Each thread writes its own element, which is why no lock is needed.
  std::vector<std::string> answers(4);
  std::vector<std::thread> threads;
  for (std::string& answer : answers) {
    threads.emplace_back([&] {
      // Each answer replaces the one before it, so what is compared at the end is the thread's
      // last.
      for (int i = 0; i < 50; ++i) answer = post("/api/qualify", "format=text", file).body;
    });
  }
  // All threads are joined before answers is read, as the reads would otherwise race with the
  // writes; a std::thread destroyed while still joinable would also end the program.
  for (std::thread& thread : threads) thread.join();
  for (const std::string& answer : answers) EXPECT_EQ(answer, expected);
}

// The slash after api is part of the test, so "/api" alone is not an API path. "/api/" is one
// although it names no answer: the check looks at the prefix, and an unknown path below it is left
// to answerApi, which gives 404.
TEST(ApiAnswers, ApiPathsAreThoseUnderApi) {
  EXPECT_TRUE(isApiPath("/api/qualify"));
  EXPECT_TRUE(isApiPath("/api/"));
  EXPECT_FALSE(isApiPath("/api"));
  EXPECT_FALSE(isApiPath("/index.html"));
}

}  // namespace
}  // namespace pyrelkin
