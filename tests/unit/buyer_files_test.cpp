// The subcommands' runs over buyer files, in process: whole runs against the printed copies,
// the refusals of the entry screens and of the runs, and how a faulty file stops the run.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "batch/buyer_fields.hpp"
#include "batch/subcommands.hpp"
#include "tests/support/temporary_folder.hpp"

namespace pyrelkin {
namespace {

using test_support::readFile;
using test_support::TemporaryFolder;
using test_support::writeFile;

// An office whose limits the expectations below are worked out from: the VA no-down-payment
// maximum 100,000 with ratio 41; FHA maxima 90,000 to 120,000 for 1 to 4 families, ratios 31
// and 43; every county a price limit of 150,000, income limits 40,000 / 50,000 / 60,000 and
// ratios 33 and 43; the fixed fees attorney 450, appraisal 275, credit report 45, fuel oil
// 150, lender 300, documents 125, recording 60.
void writeOffice(const TemporaryFolder& folder) {
  writeFile(folder.file("VALIMITS.SEQ"), "100000,41\r\n");
  writeFile(folder.file("FHALIMIT.SEQ"), "90000,100000,110000,120000,31,43\r\n");
  std::string counties;
  for (int county = 1; county <= 8; ++county) counties += "150000,40000,50000,60000,33,43\r\n";
  writeFile(folder.file("CFHARRAY.SEQ"), counties);
  writeFile(folder.file("CLOSINGS.SEQ"), "450,275,45,150,300,125,60\r\n");
}

struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

enum class Command { qualify, closing };

// A buyer file of a run, by its name in the run's folder.
struct BuyerFile {
  std::string name;
  std::string content;
};

// The run over the files batch.files names: those given here by their name in the run's
// folder, "-" as standard input with the content given, any other as it stands.
Outcome runFiles(Command command, BatchRun batch, const std::vector<BuyerFile>& files,
                 std::string_view standardInput = "", bool withOffice = true) {
  TemporaryFolder folder;
  if (withOffice) writeOffice(folder);
  batch.office = folder.path().string();
  for (const BuyerFile& file : files) {
    writeFile(folder.file(file.name), file.content);
    for (std::string& named : batch.files) {
      if (named == file.name) named = folder.file(file.name).string();
    }
  }
  int input[2];
  EXPECT_EQ(::pipe2(input, O_CLOEXEC), 0);
  EXPECT_EQ(::write(input[1], standardInput.data(), standardInput.size()),
            static_cast<ssize_t>(standardInput.size()));
  ::close(input[1]);
  const std::string outPath = folder.file("out").string();
  const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  char* errText = nullptr;
  std::size_t errSize = 0;
  std::FILE* err = open_memstream(&errText, &errSize);
  Outcome outcome;
  outcome.status = command == Command::qualify ? runQualify(batch, input[0], out, err)
                                               : runClosing(batch, input[0], out, err);
  std::fclose(err);
  ::close(input[0]);
  outcome.err.assign(errText, errSize);
  std::free(errText);
  // The temporary folder's names, as the messages below expect them.
  std::vector<std::pair<std::string, std::string>> names;
  for (const BuyerFile& file : files)
    names.emplace_back(folder.file(file.name).string(), file.name);
  names.emplace_back(folder.path().string(), "OFFICE");
  for (const auto& [path, name] : names) {
    for (auto at = outcome.err.find(path); at != std::string::npos; at = outcome.err.find(path)) {
      outcome.err.replace(at, path.size(), name);
    }
  }
  ::close(out);
  outcome.out = readFile(outPath);
  return outcome;
}

// The run over one file, "buyers", unless batch names others.
Outcome run(Command command, BatchRun batch, std::string_view content, bool withOffice = true) {
  if (batch.files == std::vector<std::string>{"-"}) batch.files = {"buyers"};
  return runFiles(command, batch, {{"buyers", std::string(content)}}, "", withOffice);
}

BatchRun programmes(std::vector<LoanType> types, OutputFormat format = OutputFormat::text) {
  BatchRun batch;
  batch.programmes = std::move(types);
  batch.format = format;
  batch.comparison = batch.programmes.size() == kMenuProgrammeCount && format == OutputFormat::text;
  batch.defaultSet = batch.programmes.size() == kMenuProgrammeCount;
  return batch;
}

const std::vector<LoanType> kAll = {LoanType::conv, LoanType::va, LoanType::fha, LoanType::chfa};

// The worked example's buyer: 45,000 a year, 4 members, taxes 1,800 (150 a month), insurance
// 480 (40 a month), 30 years, one family; each programme with a debt of 200; CHFA in Hartford.
struct TestBuyer {
  std::string id = "B1";
  BuyerProfile buyer = [] {
    BuyerProfile b;
    b.annualSalary = 45000;
    b.familyMembers = 4;
    b.annualTaxes = 1800;
    b.annualInsurance = 480;
    b.paymentYears = 30;
    b.familiesInHome = 1;
    return b;
  }();
  // Every programme's terms, so that a programme added to the table has whole terms here too
  // (a group in a file must be whole): a debt of 200 at 9.5 %, the conventional 10 % down with
  // ratios 28 and 36 at 10 %, CHFA at 9 %.
  std::array<LoanTerms, kLoanTypeCount> terms = [] {
    std::array<LoanTerms, kLoanTypeCount> all{};
    all.fill({.monthlyDebt = 200,
              .downPaymentPercent = 10,
              .lowestRatio = 28,
              .highestRatio = 36,
              .interestRate = 9.5});
    all[static_cast<std::size_t>(LoanType::conv)].interestRate = 10;
    all[static_cast<std::size_t>(LoanType::chfa)].interestRate = 9;
    return all;
  }();
  int chfaCounty = 2;
};

// A field's text in place of the buyer's value, as the file holds it (a JSON value with its
// quotes), or the field left out.
struct Change {
  std::string_view field;  // dotted: "fha.interestRate"
  std::optional<std::string> text;
};
using Changes = std::vector<Change>;

// The fields of the buyer and of the programmes' terms, in the field table's order (without the
// marks of an unfinished entry).
std::vector<std::size_t> buyerAndTermsFields() {
  std::vector<std::size_t> fields;
  for (std::size_t f = 0; f < kBuyerFields.size(); ++f) {
    if (kBuyerFields[f].group != FieldGroup::closing &&
        kBuyerFields[f].kind != FieldKind::unfinished) {
      fields.push_back(f);
    }
  }
  return fields;
}

std::string figureText(float value) {
  char text[64];
  const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed).ptr;
  return std::string(text, end);
}

// The buyer's value of a field, as a CSV cell (a JSON value but for the id's quotes).
std::string valueText(const TestBuyer& b, std::size_t f) {
  const FieldGroup group = kBuyerFields[f].group;
  if (group == FieldGroup::record) return b.id;
  if (group == FieldGroup::buyer) {
    return figureText(b.buyer.*kBuyerItems[f - firstFieldOf(FieldGroup::buyer)].field);
  }
  const std::size_t type =
      static_cast<std::size_t>(group) - static_cast<std::size_t>(FieldGroup::firstProgramme);
  const AskedTerm& asked = kLoanProgrammes[type].terms[f - firstFieldOf(group)];
  if (asked.term->field == nullptr) return std::to_string(b.chfaCounty);
  return figureText(b.terms[type].*asked.term->field);
}

// A change's text for the field, if the changes hold one; a change must name a field.
const std::optional<std::string>* changeOf(const Changes& changes, std::size_t f) {
  for (const Change& change : changes) {
    EXPECT_TRUE(buyerFieldNamed(change.field)) << change.field;
    if (change.field == dottedName(kBuyerFields[f])) return &change.text;
  }
  return nullptr;
}

std::string csvHeader() {
  std::string header;
  for (const std::size_t f : buyerAndTermsFields()) {
    if (!header.empty()) header += ',';
    header += dottedName(kBuyerFields[f]);
  }
  return header + "\n";
}

// A CSV row of the buyer: a field left out is an empty cell.
std::string csvRow(const Changes& changes = {}, const TestBuyer& b = {}) {
  std::string row;
  bool first = true;
  for (const std::size_t f : buyerAndTermsFields()) {
    if (!first) row += ',';
    first = false;
    const auto* change = changeOf(changes, f);
    row += change != nullptr ? change->value_or("") : valueText(b, f);
  }
  return row + "\n";
}

std::string csvBuyer(const Changes& changes = {}) { return csvHeader() + csvRow(changes); }

// The buyer as one JSON object, each programme's terms in its object.
std::string jsonBuyer(const Changes& changes = {}, const TestBuyer& b = {}) {
  std::string json = "{";
  std::string_view object;  // the object open, "" at the top
  for (const std::size_t f : buyerAndTermsFields()) {
    const BuyerField& field = kBuyerFields[f];
    const auto* change = changeOf(changes, f);
    if (change != nullptr && !*change) continue;
    const std::string_view group = groupName(field.group);
    if (group != object && !object.empty()) json += '}';
    if (json.size() > 1) json += ',';
    if (group != object) {
      json += '"' + std::string(group) + "\":{";
      object = group;
    }
    json += '"' + std::string(field.name) + "\":";
    if (change != nullptr) {
      json += **change;
    } else if (field.kind == FieldKind::id) {
      json += '"' + valueText(b, f) + '"';
    } else {
      json += valueText(b, f);
    }
  }
  return json + (object.empty() ? "}" : "}}");
}

// The results-only copies of the worked example's buyer, as the printer gets them.
// CONV: 28 % of 3,750 = 1,050 (36 % less the debt is 1,150), less 150 + 40 + 25 = 835 of
// principal and interest; 8.78 a thousand at 10 % for 30 years: 95,102.51.
const std::string kConvCopy =
    "   $835 10      30   CONV       EITHER B/S      10 %              $95,103 MORT \r\n"
    "                                                                RATIOS 28 & 36 \r\n";
// VA: 41 % of 3,750 less 200 = 1,337.50, less 190 = 1,147.50; 8.41 at 9.5 %: 136,444.72,
// which is 36,444.72 above the no-down-payment maximum.
const std::string kVaCopy =
    " $1,148 9.5     30   VA         2     VARIES       $36,445       $136,445 MORT \r\n"
    "                                                                RATIO 41 %\r\n";
// FHA: 31 % of 3,750 = 1,162.50, less 150 + 40 + 40 = 932.50; 8.41: 110,879.91, above the
// one-family maximum of 90,000.
const std::string kFhaCopy =
    "   $933 9.5     30   FHA        EITHER B/S      3.00 % (APPR.)    $90,000 MORT \r\n"
    "                                                                RATIOS 31 & 43 \r\n";
// CHFA, Hartford: 33 % of 3,750 = 1,237.50, less 230 = 1,007.50; 8.05 at 9 %: 125,155.27,
// within the price limit; the salary is within the 60,000 for 3 members or more.
const std::string kChfaCopy =
    " $1,008 9       30   CHFA       EITHER B/S      3.00 % (APPR.)   $125,155 MORT \r\n"
    "                                                                RATIOS 33 & 43 \r\n";
// The comparison: the payment on the FHA maximum is 90,000 x 8.41 / 1000 = 756.90.
const std::string kComparison =
    "\r\n"
    "PROGRAMME QUALIFIES FOR    MONTHLY P&I   RATIO    DECIDED BY\r\n"
    "--------- ---------------- ------------- -------- -----------------------------\r\n"
    "CONV        $95,103 MORT       $835.00    28 %    LOWEST RATIO\r\n"
    "VA         $136,445 MORT     $1,147.50    41 %    VA RATIO, DOWN PAYMENT\r\n"
    "FHA         $90,000 MORT       $756.90    31 %    FHA MAXIMUM\r\n"
    "CHFA       $125,155 MORT     $1,007.50    33 %    LOWEST RATIO\r\n"
    "\r\n";

struct WholeRun {
  const char* name;
  std::string content;
  std::vector<LoanType> types;
  std::string expected;
};

void PrintTo(const WholeRun& c, std::ostream* out) { *out << c.name; }

class WholeRuns : public ::testing::TestWithParam<WholeRun> {};

TEST_P(WholeRuns, GiveThePrintedCopies) {
  const WholeRun& c = GetParam();
  const Outcome outcome = run(Command::qualify, programmes(c.types), c.content);
  EXPECT_EQ(outcome.err, "");
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.out, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    BuyerFiles, WholeRuns,
    ::testing::Values(WholeRun{"JsonObjectAllFour", jsonBuyer(), kAll,
                               kConvCopy + kVaCopy + kFhaCopy + kChfaCopy + kComparison},
                      WholeRun{"JsonArrayOfTwo",
                               "[\n  " + jsonBuyer() + ",\n  " + jsonBuyer() + "\n]\n",
                               {LoanType::conv},
                               "BUYER 1: B1\r\n" + kConvCopy + "\fBUYER 2: B1\r\n" + kConvCopy},
                      WholeRun{"JsonLines",
                               jsonBuyer() + "\n" + jsonBuyer() + "\n",
                               {LoanType::va},
                               "BUYER 1: B1\r\n" + kVaCopy + "\fBUYER 2: B1\r\n" + kVaCopy},
                      WholeRun{"CsvWithCrLf",
                               csvHeader() + csvRow() + csvRow(),
                               {LoanType::fha, LoanType::chfa},
                               "BUYER 1: B1\r\n" + kFhaCopy + kChfaCopy + "\fBUYER 2: B1\r\n" +
                                   kFhaCopy + kChfaCopy},
                      // The buyer as a spreadsheet saves it, under the fields' documented names.
                      WholeRun{"CsvAllFour",
                               "id,annualSalary,familyMembers,childCareMonthly,annualTaxes,"
                               "annualInsurance,paymentYears,familiesInHome,conv.monthlyDebt,"
                               "conv.downPaymentPercent,conv.lowestRatio,conv.highestRatio,"
                               "conv.interestRate,va.monthlyDebt,va.interestRate,fha.monthlyDebt,"
                               "fha.interestRate,chfa.county,chfa.monthlyDebt,chfa.interestRate\n"
                               "B1,45000,4,0,1800,480,30,1,200,10,28,36,10,200,9.5,200,9.5,2,200,"
                               "9\n",
                               kAll, kConvCopy + kVaCopy + kFhaCopy + kChfaCopy + kComparison}),
    [](const auto& run) { return run.param.name; });

TEST(BuyerFileOutputs, JsonAndCsvCarryEveryFigureAsHeld) {
  const Outcome json =
      run(Command::qualify, programmes({LoanType::conv}, OutputFormat::json), jsonBuyer());
  EXPECT_EQ(json.out,
            R"({"id":"B1","programme":"conv","refusal":null,"lowRatioPayment":1050,)"
            R"("highRatioPayment":1150,"allowedPayment":1050,"mortgageInsurance":25,)"
            R"("principalAndInterest":835,"paymentFactor":8.78,"allowableMortgage":95102.51,)"
            R"("totalMonthlyExpenses":415,"qualifyingAmount":95102.51,"aboveLimit":false})"
            "\n");
  const Outcome csv =
      run(Command::qualify, programmes({LoanType::fha}, OutputFormat::csv), csvHeader() + csvRow());
  EXPECT_EQ(csv.out,
            "id,programme,lowRatioPayment,highRatioPayment,allowedPayment,mortgageInsurance,"
            "principalAndInterest,paymentFactor,allowableMortgage,totalMonthlyExpenses,"
            "qualifyingAmount,aboveLimit,refusal\n"
            "B1,fha,1162.5,1412.5,1162.5,40,932.5,8.41,110879.91,430,90000,true,\n");
}

// The refusals of a run are results: that buyer's row carries them, and the run goes on.
TEST(BuyerFileOutputs, RunRefusalsAreCarriedInTheBuyersRows) {
  // Five families: no FHA or CHFA. 70,000 a year is above Hartford's 60,000 for 4 members.
  const std::string rows = csvHeader() + csvRow({{"id", "five"}, {"familiesInHome", "5"}}) +
                           csvRow({{"id", "rich"}, {"annualSalary", "70000"}}) +
                           // A term no rate forms a payment factor with, even 1 %.
                           csvRow({{"id", "long"}, {"paymentYears", "1e30"}});
  const Outcome csv =
      run(Command::qualify, programmes({LoanType::fha, LoanType::chfa}, OutputFormat::csv), rows);
  EXPECT_EQ(csv.status, 0);
  EXPECT_NE(csv.out.find("\nfive,fha,,,,,,,,,,,FHA LOANS ONLY AVAILABLE FOR UP TO 4 FAMILIES\n"
                         "five,chfa,,,,,,,,,,,CFHA LOANS ONLY AVAILABLE FOR UP TO 4 FAMILIES\n"
                         "rich,fha,"),
            std::string::npos)
      << csv.out;
  EXPECT_NE(
      csv.out.find("\nrich,chfa,,,,,,,,,,,MONTHLY INCOME EXCEEDS LIMIT FOR Hartford COUNTY\n"),
      std::string::npos)
      << csv.out;
  // In the text output the refusal stands where the copy would, on the buyer's page.
  const Outcome text = run(Command::qualify, programmes({LoanType::fha}), rows);
  EXPECT_EQ(
      text.out.substr(0, 78),
      "BUYER 1: five\r\nFHA LOANS ONLY AVAILABLE FOR UP TO 4 FAMILIES\r\n\fBUYER 2: rich\r\n");
}

std::string jsonWith(std::string_view from, std::string_view to) {
  std::string json = jsonBuyer();
  const auto at = json.find(from);
  return json.replace(at, from.size(), to);
}

// Terms kept of a run that was not finished: the default set computes the others and refuses
// that programme with what is missing; named alone, the programme is a fault of the file; a run
// of another programme leaves the group as it stands.
TEST(BuyerFileOutputs, UnfinishedTermsAreRefusedInTheDefaultSetAndAFaultByName) {
  const std::string countyOnly =
      jsonBuyer({{"chfa.monthlyDebt", std::nullopt}, {"chfa.interestRate", std::nullopt}});
  std::string marked = jsonBuyer();
  marked.replace(marked.find("\"interestRate\":10}"), 18,
                 "\"interestRate\":10,\"unfinished\":true}");
  struct Case {
    const char* name;
    std::string content;
    std::vector<LoanType> types;
    int status;
    std::string found;  // in the output, or the message
  };
  // A session that ran some of the programmes keeps no object for the others.
  const std::string withoutVa = jsonWith("\"va\":{\"monthlyDebt\":200,\"interestRate\":9.5},", "");
  const Case cases[] = {
      {"CountyOnlyInTheDefaultSet", countyOnly, kAll, 0,
       "\nB1,chfa,,,,,,,,,,,chfa.monthlyDebt: missing\n"},
      {"ObjectMissingInTheDefaultSet", withoutVa, kAll, 0,
       "\nB1,va,,,,,,,,,,,va: missing\nB1,fha,1162.5,"},
      {"ObjectMissingByName",
       withoutVa,
       {LoanType::va},
       65,
       "pyrelkin qualify: buyers:1: va: missing\n"},
      {"MarkedInTheDefaultSet", marked, kAll, 0, "\nB1,conv,,,,,,,,,,,conv: unfinished\nB1,va,"},
      {"CountyOnlyByName",
       countyOnly,
       {LoanType::chfa},
       65,
       "pyrelkin qualify: buyers:1: chfa.monthlyDebt: missing\n"},
      {"MarkedByName",
       marked,
       {LoanType::conv},
       65,
       "pyrelkin qualify: buyers:1: conv: unfinished: its entry was not completed\n"},
      {"CountyOnlyBesideAnother", countyOnly, {LoanType::fha}, 0, "\nB1,fha,1162.5,"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome outcome =
        run(Command::qualify, programmes(c.types, OutputFormat::csv), c.content);
    EXPECT_EQ(outcome.status, c.status) << outcome.err;
    EXPECT_NE((c.status == 0 ? outcome.out : outcome.err).find(c.found), std::string::npos)
        << outcome.out << outcome.err;
  }
  // The table of the four programmes carries the refusal in its row too.
  const Outcome table = run(Command::qualify, programmes(kAll), countyOnly);
  EXPECT_EQ(table.status, 0) << table.err;
  EXPECT_NE(table.out.find("chfa.monthlyDebt: missing"), std::string::npos) << table.out;
}

struct Fault {
  const char* name;
  std::string content;
  std::string message;  // after the file's name
};

void PrintTo(const Fault& c, std::ostream* out) { *out << c.name; }

class Faults : public ::testing::TestWithParam<Fault> {};

// Each value the entry screens refuse, with their words, naming the line and the field.
TEST_P(Faults, StopTheRunWithStatus65) {
  const Fault& c = GetParam();
  const Outcome outcome = run(Command::qualify, programmes(kAll), c.content);
  EXPECT_EQ(outcome.status, 65);
  EXPECT_EQ(outcome.out, "");
  EXPECT_EQ(outcome.err, "pyrelkin qualify: buyers" + c.message + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    BuyerFiles, Faults,
    ::testing::Values(
        Fault{"SalaryZero", csvBuyer({{"annualSalary", "0"}}),
              ":2: annualSalary: \"0\": ANNUAL SALARY CANNOT BE 0"},
        Fault{"MembersNegative", jsonBuyer({{"familyMembers", "-1"}}),
              ":1: familyMembers: \"-1\": NUMBER OF FAMILY MEMBERS CANNOT BE 0"},
        Fault{"Taxes099", jsonBuyer({{"annualTaxes", "0.99"}}),
              ":1: annualTaxes: \"0.99\": ANNUAL REAL ESTATE TAXES CANNOT BE LESS THAN 1.00"},
        Fault{"InsuranceZero", jsonBuyer({{"annualInsurance", "0"}}),
              ":1: annualInsurance: \"0\": ANNUAL COST OF H.O INS. CANNOT BE LESS THAN 1.00"},
        Fault{"HalfAYear", jsonBuyer({{"paymentYears", "0.5"}}),
              ":1: paymentYears: \"0.5\": MORGAGE PAYMENT YEARS CANNOT BE LESS THAN 1.00"},
        Fault{"NoFamilies", jsonBuyer({{"familiesInHome", "0"}}),
              ":1: familiesInHome: \"0\": NUMBER OF FAMILIES CANNOT BE 0"},
        Fault{"DownPayment", jsonBuyer({{"conv.downPaymentPercent", "0.99"}}),
              ":1: conv.downPaymentPercent: \"0.99\": CONV. DOWN PAYMENT CANNOT BE LESS THAN 1.00"},
        Fault{"LowestRatio", jsonBuyer({{"conv.lowestRatio", "0"}}),
              ":1: conv.lowestRatio: \"0\": CONV. LOWEST QUALIFICATION RATIO CANNOT BE LESS THAN "
              "1.00"},
        Fault{"HighestRatio", jsonBuyer({{"conv.highestRatio", "0"}}),
              ":1: conv.highestRatio: \"0\": CONV. HIGHEST QUALIFICATION RATIO CANNOT BE LESS THAN "
              "1.00"},
        Fault{"RateBelowOne", csvBuyer({{"fha.interestRate", "0.99"}}),
              ":2: fha.interestRate: \"0.99\": INTEREST RATE CANNOT BE LESS THAN 1.00"},
        // (1 + 5000 / 1200) ^ 360 is far beyond single precision.
        Fault{"RateTooHigh", jsonBuyer({{"va.interestRate", "5000"}}),
              ":1: va.interestRate: \"5000\": INTEREST RATE TOO HIGH"},
        Fault{"CountyNine", jsonBuyer({{"chfa.county", "9"}}),
              ":1: chfa.county: \"9\": CHOOSE FROM 1 TO 8 ONLY"},
        Fault{"CountyUnknown", jsonBuyer({{"chfa.county", "\"Gotham\""}}),
              ":1: chfa.county: \"Gotham\": CHOOSE FROM 1 TO 8 ONLY"},
        Fault{"NotANumberCell", csvBuyer({{"annualSalary", "45k"}}),
              ":2: annualSalary: \"45k\": Redo from start (not a number: digits with an optional "
              "point and sign, no thousands separator, no $ or %)"},
        // A thousands separator in a quoted cell.
        Fault{"ThousandsSeparator", csvBuyer({{"annualSalary", "\"45,000\""}}),
              ":2: annualSalary: \"45,000\": Redo from start (not a number: digits with an "
              "optional point and sign, no thousands separator, no $ or %)"},
        // A value longer than a message needs is cut after 60 characters.
        Fault{"LongValue", jsonBuyer({{"chfa.county", "\"" + std::string(70, 'x') + "\""}}),
              ":1: chfa.county: \"" + std::string(60, 'x') + "...\": CHOOSE FROM 1 TO 8 ONLY"},
        Fault{"MissingField", jsonBuyer({{"childCareMonthly", std::nullopt}}),
              ":1: childCareMonthly: missing"},
        Fault{"EmptyCell", csvBuyer({{"childCareMonthly", ""}}), ":2: childCareMonthly: missing"},
        // A record without any of the buyer's items names the first of them.
        Fault{"NoBuyerItems", "{\"id\":\"B1\"}", ":1: annualSalary: missing"},
        Fault{"UnknownField", jsonWith("\"interestRate\":10}", "\"intrestRate\":10}"),
              ":1: conv.intrestRate: unknown field"},
        Fault{"UnknownColumn", "id,anualSalary\nB,1\n", ":1: anualSalary: unknown field"},
        Fault{"WrongType", jsonBuyer({{"annualSalary", "\"45000\""}}),
              ":1: annualSalary: \"45000\": wrong type: a number is expected, not a string"},
        Fault{"GroupNotAnObject",
              jsonWith("\"fha\":{\"monthlyDebt\":200,\"interestRate\":9.5}", "\"fha\":3"),
              ":1: fha: wrong type: an object is expected"},
        Fault{"GivenTwice", jsonWith("\"id\":\"B1\",", "\"annualSalary\":1,"),
              ":1: annualSalary: given twice"},
        Fault{"EmptyFile", "  \n", ": empty file"},
        Fault{"TooFewColumns", "id,annualSalary,familyMembers\nB,45000\n",
              ":2: too few columns: 2 where the header has 3"},
        // A fault of syntax is placed at its line and column.
        Fault{"NotJson", "{\"annualSalary\":45000,}",
              ":1:23: not valid JSON: syntax error while parsing object key - unexpected '}'; "
              "expected string literal"},
        Fault{"RecordNotClosed", "{\"annualSalary\":45000,\n", ":1:1: the record is not closed"},
        // A name read from the file never reaches the terminal with its control bytes.
        Fault{"ControlBytesInAName", "id,x\x1b[2J\n", ":1: x?[2J: unknown field"}),
    [](const auto& run) { return run.param.name; });

// In the table of the four programmes a figure of $10,000,000 or more, in the '%' form, keeps a
// blank before the next column. 3,000,000 a year is 250,000 a month: VA 41 % is 102,500, less
// the debt of 200 and 190 of taxes and insurance, 102,110 of principal and interest, which at
// 8.41 a thousand carries 12,141,498.22 (the single 12,141,498): 12 characters from column 11
// and " MORT" end at column 27, so one blank comes before the payment instead of none.
TEST(BuyerFileOutputs, WideFiguresKeepTheComparisonsColumnsApart) {
  const Outcome outcome =
      run(Command::qualify, programmes(kAll), jsonBuyer({{"annualSalary", "3000000"}}));
  EXPECT_NE(outcome.out.find(
                "\r\nVA        %$12,141,498 MORT $102,110.00   41 %    VA RATIO, DOWN PAYMENT\r\n"),
            std::string::npos)
      << outcome.out;
}

// Only the first buyer of a file, the rest faulty: its copies stand as printed, with no title.
TEST(BuyerFileOutputs, AListOfOneBuyerIsThePrintedCopy) {
  const Outcome one =
      run(Command::qualify, programmes({LoanType::conv}), jsonBuyer({{"id", std::nullopt}}));
  EXPECT_EQ(one.out, kConvCopy);
}

// A figure a programme's rules do not compute is no number, not 0: VA has one ratio, so no low
// or high ratio payment. A refused run keeps every field, none of them a number. A salary of
// 3E38 gives monthly figures beyond single precision: no number either, in both formats.
TEST(BuyerFileOutputs, FiguresNotComputedAreNullOrEmpty) {
  const Outcome va =
      run(Command::qualify, programmes({LoanType::va}, OutputFormat::json), jsonBuyer());
  EXPECT_EQ(va.out.substr(0, 114),
            R"({"id":"B1","programme":"va","refusal":null,"lowRatioPayment":null,)"
            R"("highRatioPayment":null,"allowedPayment":1337.5,)");
  const std::string fiveFamilies = jsonBuyer({{"familiesInHome", "5"}});
  const Outcome refusedJson =
      run(Command::qualify, programmes({LoanType::fha}, OutputFormat::json), fiveFamilies);
  EXPECT_EQ(refusedJson.out,
            R"({"id":"B1","programme":"fha","refusal":"FHA LOANS ONLY AVAILABLE FOR UP TO 4 )"
            R"(FAMILIES","lowRatioPayment":null,"highRatioPayment":null,"allowedPayment":null,)"
            R"("mortgageInsurance":null,"principalAndInterest":null,"paymentFactor":null,)"
            R"("allowableMortgage":null,"totalMonthlyExpenses":null,"qualifyingAmount":null,)"
            R"("aboveLimit":null})"
            "\n");
  const std::string huge = jsonBuyer({{"annualSalary", "3E38"}});
  const Outcome hugeJson =
      run(Command::qualify, programmes({LoanType::conv}, OutputFormat::json), huge);
  const Outcome hugeCsv =
      run(Command::qualify, programmes({LoanType::conv}, OutputFormat::csv), huge);
  EXPECT_EQ(hugeCsv.status, 0) << hugeCsv.err;
  // 28 % of 3E38 / 12 is 7E36, a single; 36 % of it less 200 too; the mortgage on it is not.
  EXPECT_NE(hugeJson.out.find(R"("refusal":null,)"), std::string::npos) << hugeJson.out;
  EXPECT_NE(hugeJson.out.find(R"("allowableMortgage":null,)"), std::string::npos) << hugeJson.out;
  EXPECT_EQ(hugeCsv.out.find("inf"), std::string::npos) << hugeCsv.out;
  EXPECT_NE(hugeCsv.out.find(",8.78,,"), std::string::npos) << hugeCsv.out;
}

// --delimiter: the same list with ';' or a tab between its cells reads the same, and the CSV
// output is written with it; a text holding the delimiter is quoted, a comma then is not.
TEST(BuyerFileOutputs, TheDelimiterIsReadAndWritten) {
  struct Case {
    char delimiter;
    std::string id;   // the id cell, as written in and out
    std::string row;  // the output's row after it
  };
  const Case cases[] = {
      {';', "\"B;1,x\"", ";fha;1162.5;1412.5;1162.5;40;932.5;8.41;110879.91;430;90000;true;\n"},
      {'\t', "B;1,x",
       "\tfha\t1162.5\t1412.5\t1162.5\t40\t932.5\t8.41\t110879.91\t430\t90000\ttrue\t\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    auto separated = [&](std::string_view text) {
      std::string cells(text);
      for (char& cell : cells) cell = cell == ',' ? c.delimiter : cell;
      return cells;
    };
    BatchRun batch = programmes({LoanType::fha}, OutputFormat::csv);
    batch.delimiter = c.delimiter;
    // The id cell as written, delimiter and all, before the other cells.
    const std::string row = csvRow();
    const Outcome outcome =
        run(Command::qualify, batch,
            separated(csvHeader()) + c.id + separated(row.substr(row.find(','))));
    EXPECT_EQ(outcome.err, "");
    EXPECT_EQ(outcome.out.substr(0, 13), separated("id,programme,"));
    EXPECT_EQ(outcome.out.substr(outcome.out.find('\n') + 1), c.id + c.row);
  }
}

// A faulty record stops the run after the whole records before it, never inside a line.
TEST(BuyerFileFaults, OnlyWholeRecordsComeBeforeTheStop) {
  const std::string rows =
      csvHeader() + csvRow() + csvRow({{"id", "B2"}, {"chfa.interestRate", "0"}});
  const Outcome text = run(Command::qualify, programmes(kAll), rows);
  EXPECT_EQ(text.status, 65);
  EXPECT_EQ(text.out, kConvCopy + kVaCopy + kFhaCopy + kChfaCopy + kComparison);
  EXPECT_EQ(text.err,
            "pyrelkin qualify: buyers:3: chfa.interestRate: \"0\": INTEREST RATE CANNOT BE LESS "
            "THAN 1.00\n");
}

// A fault of JSON syntax is named at its own line and column, not at its record's start: here
// the second record starts on line 3 and lacks a comma on line 5 (the parser stops at the end
// of the string it did not expect); a record that starts inside a line counts its columns from
// there.
TEST(BuyerFileFaults, AJsonSyntaxFaultIsPlacedAtItsLineAndColumn) {
  const std::pair<std::string, std::string> cases[] = {
      {"[\n" + jsonBuyer() +
           ",\n{\"id\":\"B2\",\n   \"annualSalary\": 45000\n   \"familyMembers\": 4}\n]",
       "buyers:5:18: not valid JSON: syntax error while parsing object - unexpected string "
       "literal; expected '}'"},
      {"\n  [ {\"annualSalary\":45000,}]",
       "buyers:2:27: not valid JSON: syntax error while parsing object key - unexpected '}'; "
       "expected string literal"},
      {"[" + jsonBuyer() + "\n   " + jsonBuyer() + "]",
       "buyers:2:4: a comma or ']' is expected after a record"},
      // Columns count characters, as an editor shows them: the four letters of "Żółć" take
      // eight bytes.
      {"{\"id\":\"\u017B\u00F3\u0142\u0107\" \"annualSalary\":1}",
       "buyers:1:27: not valid JSON: syntax error while parsing object - unexpected string "
       "literal; expected '}'"},
      {"{\n \"id\": \"\u017B\u00F3\u0142\u0107\" \"annualSalary\": 1}",
       "buyers:2:28: not valid JSON: syntax error while parsing object - unexpected string "
       "literal; expected '}'"},
      // After a record whose id "Łó" is as many characters as "B1" (and two bytes
      // more), the next record starts at column 1 + that record's characters + 3.
      {"[" + jsonBuyer({{"id", "\"\u0141\u00F3\""}}) + ", {\"annualSalary\":45000,}]",
       "buyers:1:" + std::to_string(jsonBuyer().size() + 26) +
           ": not valid JSON: syntax error while parsing object key - unexpected '}'; expected "
           "string literal"},
  };
  for (const auto& [content, message] : cases) {
    const Outcome outcome = run(Command::qualify, programmes({LoanType::conv}), content);
    EXPECT_EQ(outcome.status, 65);
    EXPECT_EQ(outcome.err, "pyrelkin qualify: " + message + "\n");
  }
}

// A header row of one cell that another delimiter would split says which --delimiter reads it.
TEST(BuyerFileFaults, AHeaderSplitByAnotherDelimiterNamesIt) {
  struct Case {
    char delimiter;
    std::string header;
    std::string message;  // after the line
  };
  const Case cases[] = {
      {',', "id;annualSalary;familyMembers\n",
       "id;annualSalary;familyMembers: unknown field: the header row splits on ';', not on ',': "
       "try --delimiter ';'"},
      {',', "id\tannualSalary\n",
       "id?annualSalary: unknown field: the header row splits on tabs, not on ',': try "
       "--delimiter tab"},
      {';', "id,annualSalary\n",
       "id,annualSalary: unknown field: the header row splits on ',', not on ';': try "
       "--delimiter ','"},
      // One unknown name alone: no other delimiter to name.
      {',', "anualSalary\n", "anualSalary: unknown field"},
      // Names in quotes, as spreadsheets may save them.
      {',', "\"id\";\"annualSalary\"\n",
       "text after a quoted cell's closing quote: the header row splits on ';', not on ',': try "
       "--delimiter ';'"},
  };
  for (const Case& c : cases) {
    BatchRun batch = programmes({LoanType::conv});
    batch.delimiter = c.delimiter;
    const Outcome outcome = run(Command::qualify, batch, c.header + "B1;45000\n");
    EXPECT_EQ(outcome.status, 65);
    EXPECT_EQ(outcome.err, "pyrelkin qualify: buyers:1: " + c.message + "\n");
  }
}

// Several files, standard input among them, are one list in their order: each is JSON or CSV
// on its own, the pages and their numbers go on from one file to the next, a CSV output has
// one header, and a fault stops the run naming its own file after the records before it.
TEST(SeveralFiles, AreReadInOrderAsOneList) {
  const std::vector<BuyerFile> files = {
      {"a.json", "[" + jsonBuyer({{"id", "\"A1\""}}) + ",\n" + jsonBuyer({{"id", "\"A2\""}}) + "]"},
      {"b.csv", csvHeader() + csvRow({{"id", "B1"}})},
      {"bad.csv", csvHeader() + csvRow({{"id", "C1"}}) + csvRow({{"annualSalary", "0"}})},
  };
  const std::string standardInput = jsonBuyer({{"id", "\"S1\""}});
  auto qualify = [&](std::vector<std::string> names, OutputFormat format = OutputFormat::text) {
    BatchRun batch = programmes({LoanType::fha}, format);
    batch.files = std::move(names);
    return runFiles(Command::qualify, batch, files, standardInput);
  };

  const Outcome text = qualify({"a.json", "-", "b.csv"});
  EXPECT_EQ(text.status, 0) << text.err;
  EXPECT_EQ(text.out, "BUYER 1: A1\r\n" + kFhaCopy + "\fBUYER 2: A2\r\n" + kFhaCopy +
                          "\fBUYER 3: S1\r\n" + kFhaCopy + "\fBUYER 4: B1\r\n" + kFhaCopy);

  // One buyer in each of two files is a list of two.
  const Outcome csv = qualify({"b.csv", "-"}, OutputFormat::csv);
  const std::string row = "fha,1162.5,1412.5,1162.5,40,932.5,8.41,110879.91,430,90000,true,\n";
  EXPECT_EQ(csv.out,
            "id,programme,lowRatioPayment,highRatioPayment,allowedPayment,mortgageInsurance,"
            "principalAndInterest,paymentFactor,allowableMortgage,totalMonthlyExpenses,"
            "qualifyingAmount,aboveLimit,refusal\nB1," +
                row + "S1," + row);

  const Outcome bad = qualify({"b.csv", "bad.csv", "a.json"});
  EXPECT_EQ(bad.status, 65);
  EXPECT_EQ(bad.out, "BUYER 1: B1\r\n" + kFhaCopy + "\fBUYER 2: C1\r\n" + kFhaCopy);
  EXPECT_EQ(bad.err,
            "pyrelkin qualify: bad.csv:3: annualSalary: \"0\": ANNUAL SALARY CANNOT BE 0\n");

  const Outcome missing = qualify({"b.csv", "nobody.csv", "a.json"});
  EXPECT_EQ(missing.status, 66);
  EXPECT_EQ(missing.out, kFhaCopy);
  EXPECT_EQ(missing.err, "pyrelkin qualify: nobody.csv: No such file or directory\n");

  BatchRun batch = programmes({LoanType::fha});
  batch.files = {"b.csv", "-"};
  const Outcome notClosed = runFiles(Command::qualify, batch, files, "\n {");
  EXPECT_EQ(notClosed.status, 65);
  EXPECT_EQ(notClosed.out, kFhaCopy);
  EXPECT_EQ(notClosed.err, "pyrelkin qualify: stdin:2:2: the record is not closed\n");
}

TEST(BuyerFileFaults, AMissingOfficeFileIsStatus66BeforeAnyOutput) {
  const Outcome outcome =
      run(Command::qualify, programmes({LoanType::va}), jsonBuyer(), /*withOffice=*/false);
  EXPECT_EQ(outcome.status, 66);
  EXPECT_EQ(outcome.out, "");
  // The file by its place, with the stop screen's words.
  EXPECT_EQ(outcome.err,
            "pyrelkin qualify: OFFICE/VALIMITS.SEQ: File not found in module PYRELKIN at address "
            "2B00:0110\n");
}

// One buyer's closing costs for a loan type, read back from the CSV output.
std::string closingCsv(std::string_view closing) {
  const Outcome outcome = run(Command::closing, programmes({}, OutputFormat::csv),
                              R"({"id":"C","closing":{)" + std::string(closing) + "}}");
  EXPECT_EQ(outcome.err, "");
  return outcome.out.substr(outcome.out.find('\n') + 1);
}

constexpr std::string_view kClosingJson =
    R"("salesPrice":100000,"annualTaxes":1200,"annualInsurance":360,"heatingSystem":"N",)"
    R"("requesterName":"","todaysDate":"","paymentYears":30,"interestRate":10,)"
    R"("sellerPoints":0,)";

// The columns: monthly taxes and insurance, down payment, mortgage amount, the four payment
// figures, principal and interest, mortgage insurance, PITI, the FHA limit, the five FHA/CHFA
// maximum figures and rates, the premiums, mortgage and down payment with premium, PITI with
// premium, points, interest a day and for 15 days, title insurance, prepaid tax, fuel oil and
// the total.
TEST(ClosingCosts, EachLoanTypeAsTheRulesGiveIt) {
  // CONV, 10 % down, 2 points: 90,000 lent; 789.81 + 100 + 30 + 28.125 = 947.94; points
  // 1,800, a day's interest 24.66, 15 days 369.90, title 247; total 1,800 + 1,255 (the six
  // fees) + 369.90 + 247 + 600 + 360 = 4,631.90.
  EXPECT_EQ(closingCsv(std::string(R"("mortgageType":"conv",)") + std::string(kClosingJson) +
                       R"("buyerPoints":2,"downPaymentPercent":10,"familiesInHome":1)"),
            "C,conv,100,30,10000,90000,0.008333334,360,0.1653117,18.837402,8.775716,789.81445,"
            "28.125,947.94,,,,,,,,,,,,,1800,24.66,369.9,247,600,0,4631.9,\n");
  // VA one dollar above the maximum: exactly the maximum is lent, one dollar down.
  EXPECT_EQ(closingCsv(std::string(R"("mortgageType":"VA",)") +
                       R"("salesPrice":100001,"annualTaxes":1200,"annualInsurance":360,)"
                       R"("heatingSystem":"OH","requesterName":"","todaysDate":"",)"
                       R"("paymentYears":30,"interestRate":10,"sellerPoints":0,)"
                       R"("buyerPoints":0,"downPaymentPercent":10,"familiesInHome":1)")
                .substr(0, 27),
            "C,va,100,30,1,100000,0.0083");
  // CHFA at 100,000 with 3 % down: no FHA family limit (empty); the FHA maximum rule (97,300)
  // leaves 97,000 lent, with the
  // CHFA premiums 2.344 % (2,273.68) and 2.4 % (2,328); no family limit. 3,000 + 2,273.68 lies
  // halfway between two singles and is stored as the even one, 5,273.6796875.
  const std::string chfa = closingCsv(
      std::string(R"("mortgageType":"CHFA","county":"windham",)") + std::string(kClosingJson) +
      R"("buyerPoints":0,"downPaymentPercent":3,"familiesInHome":4)");
  EXPECT_NE(
      chfa.find(",981.24,,1930,101930,97300,2700,0.024,0.02344,2273.68,2328,99328,5273.6797,"),
      std::string::npos)
      << chfa;
  EXPECT_EQ(chfa.substr(0, 21), "C,chfa,100,30,3000,97");
}

// Item E as a buyer file gives it: the keyboard's answer or the review screen's text, in either
// case and with blanks around it. With oil heat the sample office's fuel oil adjustment of 150
// joins the CONV total of 4,631.90.
TEST(ClosingCosts, HeatingSystemTakesTheAnswerOrTheReviewText) {
  struct Case {
    const char* given;
    const char* fuelAndTotal;
  };
  for (const Case& c : {Case{"Y", ",600,150,4781.9,"}, Case{" oh ", ",600,150,4781.9,"},
                        Case{"OH", ",600,150,4781.9,"}, Case{"n", ",600,0,4631.9,"},
                        Case{"No Oil Heat", ",600,0,4631.9,"}}) {
    const std::string csv = closingCsv(
        std::string(R"("mortgageType":"conv","heatingSystem":")") + c.given +
        R"(","salesPrice":100000,"annualTaxes":1200,"annualInsurance":360,)"
        R"("requesterName":"","todaysDate":"","paymentYears":30,"interestRate":10,)"
        R"("sellerPoints":0,"buyerPoints":2,"downPaymentPercent":10,"familiesInHome":1)");
    EXPECT_NE(csv.find(c.fuelAndTotal), std::string::npos) << c.given << ": " << csv;
  }
}

// A down payment above 100 % lends a negative amount, on which there is no title insurance;
// 2.5 families take the FHA row of 2 (100,000).
TEST(ClosingCosts, TheMendedCases) {
  const std::string overpaid =
      closingCsv(std::string(R"("mortgageType":"CONV",)") + std::string(kClosingJson) +
                 R"("buyerPoints":0,"downPaymentPercent":110,"familiesInHome":1)");
  EXPECT_EQ(overpaid.substr(0, 22), "C,conv,100,30,110000,-");
  EXPECT_NE(overpaid.find(",0,600,0,"), std::string::npos) << overpaid;  // title, tax, oil
  const std::string halfFamily =
      closingCsv(std::string(R"("mortgageType":"FHA",)") + std::string(kClosingJson) +
                 R"("buyerPoints":0,"downPaymentPercent":3,"familiesInHome":2.5)");
  EXPECT_NE(halfFamily.find(",100000,1930,101930,97300,2700,"), std::string::npos) << halfFamily;
}

// The closing-cost copy as printed; the CHFA price refusal as the first entry words it.
TEST(ClosingCosts, TextIsThePrintedCopyAndThePriceRefusalIsAResult) {
  const Outcome fha =
      run(Command::closing, programmes({}),
          R"({"closing":{"mortgageType":"fha","salesPrice":100000,"annualTaxes":1200,)"
          R"("annualInsurance":360,"heatingSystem":"Y","requesterName":"J. SMITH",)"
          R"("todaysDate":"12/24/26","paymentYears":30,"interestRate":10,"buyerPoints":0,)"
          R"("sellerPoints":1,"downPaymentPercent":3,"familiesInHome":1}})"
          "\n"
          R"({"closing":{"mortgageType":"chfa","county":8,"salesPrice":150001,"annualTaxes":1200,)"
          R"("annualInsurance":360,"heatingSystem":"NO OIL HEAT","requesterName":"",)"
          R"("todaysDate":"","paymentYears":30,"interestRate":10,"buyerPoints":0,)"
          R"("sellerPoints":1,"downPaymentPercent":3,"familiesInHome":1}})");
  // 97,000 is above the one-family FHA maximum: 90,000 is lent, 10,000 down, both premiums on
  // 90,000 (3,294.90 and 3,420). Total: 1,255 + 369.90 + 247 + 150 + 600 + 360 = 2,981.90.
  EXPECT_EQ(fha.out,
            "BUYER 1\r\n"
            "=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-\r\n"
            "\r\n"
            "                        *** ESTIMATED CLOSING COSTS ***\r\n"
            "\r\n"
            "SALES PRICE= $100,000 :DOWN PAYMENT= $10,000 :MORTGAGE AMOUNT=  $90,000\r\n"
            "TYPE OF LOAN-*FHA * :INTEREST= 10 %:BUYER POINTS= 0 :SELLER POINTS= 1 \r\n"
            "      PITI=    $919.81 [MIP NOT FINANCED]     :PREPAID MIP=   $3,295\r\n"
            "   DOWN PAYMENT WITH MIP= $13,295   : FINANCED MIP=   $3,420\r\n"
            "MORTGAGE WITH MIP=  $93,420: PITI=    $949.83\r\n"
            "     APPRAISAL FEE-------------------------    275.00\r\n"
            "     CREDIT REPORT-------------------------     45.00\r\n"
            "     INTEREST FOR 15 DAYS------------------    369.90\r\n"
            "     DOCUMENT PREPARATION------------------    125.00\r\n"
            "     ATTORNEY FEE--------------------------    450.00\r\n"
            "     TITLE INSURANCE-----------------------    247.00\r\n"
            "     RECORDING FEE-------------------------     60.00\r\n"
            "     LENDER'S APPLICATION FEE--------------    300.00\r\n"
            "     FUEL OIL ADJUSTMENT-------------------    150.00\r\n"
            "     PREPAID 6 MONTH'S TAX-----------------    600.00\r\n"
            "     ESTIMATED HOME OWNERS INSURANCE-------    360.00\r\n"
            "                                           ----------\r\n"
            "         ESTIMATED CLOSING COSTS            $2,981.90\r\n"
            "\r\n"
            "           *** ALL INFORMATION DEEMED RELIABLE BUT NOT GUARANTEED ***\r\n"
            "================================================================================\r\n"
            "                THIS ILLUSTRATION REQUESTED BY J. SMITH ON 12/24/26\r\n"
            "\fBUYER 2\r\n"
            "SALES PRICE EXCEEDS LIMIT FOR Windham COUNTY\r\n");
  EXPECT_EQ(fha.status, 0);
}

// A name or a date from a file loses its leading and trailing blanks, as a typed answer does;
// a comma is part of the name (a file has its own quoting).
TEST(ClosingCosts, TextsAreTakenAsTheEntryLineTakesThem) {
  std::string items = R"({"closing":{"mortgageType":"conv",)" + std::string(kClosingJson) +
                      R"("buyerPoints":0,"downPaymentPercent":10,"familiesInHome":1}})";
  items.replace(items.find(R"("requesterName":"","todaysDate":"")"), 34,
                R"("requesterName":"  SMITH, JOHN  ","todaysDate":" 12/24/26 ")");
  const Outcome json = run(Command::closing, programmes({}), items);
  EXPECT_NE(json.out.find(" REQUESTED BY SMITH, JOHN ON 12/24/26\r\n"), std::string::npos)
      << json.out;
  const Outcome csv =
      run(Command::closing, programmes({}),
          "closing.mortgageType,closing.salesPrice,closing.annualTaxes,closing.annualInsurance,"
          "closing.heatingSystem,closing.requesterName,closing.todaysDate,closing.paymentYears,"
          "closing.interestRate,closing.buyerPoints,closing.sellerPoints,"
          "closing.downPaymentPercent,closing.familiesInHome\n"
          "conv,100000,1200,360,N,\"  SMITH, JOHN \", 12/24/26 ,30,10,0,0,10,1\n");
  EXPECT_EQ(csv.out, json.out);
}

// A county's number given as a JSON string is the number, as a CSV cell is.
TEST(BuyerFileOutputs, ACountysDigitsInAStringAreItsNumber) {
  const Outcome number =
      run(Command::qualify, programmes({LoanType::chfa}), jsonBuyer({{"chfa.county", "2"}}));
  EXPECT_EQ(number.out, kChfaCopy);
  const Outcome digits =
      run(Command::qualify, programmes({LoanType::chfa}), jsonBuyer({{"chfa.county", "\" 2 \""}}));
  EXPECT_EQ(digits.err, "");
  EXPECT_EQ(digits.out, kChfaCopy);
  const Outcome nine =
      run(Command::qualify, programmes({LoanType::chfa}), jsonBuyer({{"chfa.county", "\"9\""}}));
  EXPECT_EQ(nine.err, "pyrelkin qualify: buyers:1: chfa.county: \"9\": CHOOSE FROM 1 TO 8 ONLY\n");
}

struct ClosingFault {
  const char* name;
  std::string type;
  std::string from;  // in the items below, when not empty
  std::string to;
  std::string message;
};

void PrintTo(const ClosingFault& c, std::ostream* out) { *out << c.name; }

class ClosingFaults : public ::testing::TestWithParam<ClosingFault> {};

// Each refusal of the closing-cost entry once, with its words: the first entry's spelling of
// the years message (MORTGAGE), the FHA and CHFA four-family limit.
TEST_P(ClosingFaults, StopTheRunWithTheEntrysMessage) {
  const ClosingFault& c = GetParam();
  std::string items = R"({"closing":{"mortgageType":")" + c.type + "\"," +
                      std::string(kClosingJson) +
                      R"("buyerPoints":0,"downPaymentPercent":3,"familiesInHome":1}})";
  if (!c.from.empty()) items.replace(items.find(c.from), c.from.size(), c.to);
  const Outcome outcome = run(Command::closing, programmes({}), items);
  EXPECT_EQ(outcome.status, 65);
  EXPECT_EQ(outcome.out, "");
  EXPECT_EQ(outcome.err, "pyrelkin closing: buyers:1: " + c.message + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    BuyerFiles, ClosingFaults,
    ::testing::Values(
        ClosingFault{
            "NoType", "CONVENTIONAL", "", "",
            "closing.mortgageType: \"CONVENTIONAL\": MORTGAGE TYPE (ENTER CONV  VA  FHA OR CHFA)"},
        ClosingFault{"PriceZero", "conv", R"("salesPrice":100000)", R"("salesPrice":0)",
                     "closing.salesPrice: \"0\": SALES PRICE OF HOME CANNOT BE 0"},
        ClosingFault{
            "Taxes", "conv", R"("annualTaxes":1200)", R"("annualTaxes":0.99)",
            "closing.annualTaxes: \"0.99\": ANNUAL REAL ESTATE TAXES CANNOT BE LESS THAN 1.00"},
        ClosingFault{
            "Insurance", "conv", R"("annualInsurance":360)", R"("annualInsurance":0)",
            "closing.annualInsurance: \"0\": ANNUAL COST OF H.O INS. CANNOT BE LESS THAN 1.00"},
        ClosingFault{"Heating", "conv", R"("heatingSystem":"N")", R"("heatingSystem":"GAS")",
                     "closing.heatingSystem: \"GAS\": PRESS Y OR N"},
        ClosingFault{
            "Years", "conv", R"("paymentYears":30)", R"("paymentYears":0.5)",
            "closing.paymentYears: \"0.5\": MORTGAGE PAYMENT YEARS CANNOT BE LESS THAN 1.00"},
        ClosingFault{"Rate", "conv", R"("interestRate":10)", R"("interestRate":0)",
                     "closing.interestRate: \"0\": INTEREST RATE CANNOT BE LESS THAN 1.00"},
        ClosingFault{"NoFamilies", "conv", R"("familiesInHome":1)", R"("familiesInHome":0)",
                     "closing.familiesInHome: \"0\": NUMBER OF FAMILIES CANNOT BE 0"},
        ClosingFault{"FiveFamiliesFha", "FHA", R"("familiesInHome":1)", R"("familiesInHome":5)",
                     "closing.familiesInHome: \"5\": NUMBER OF FAMILIES CANNOT EXCEED 4"},
        ClosingFault{"ChfaWithoutCounty", "chfa", "", "", "closing.county: missing"},
        ClosingFault{"TextWhereANumberIs", "conv", R"("buyerPoints":0)", R"("buyerPoints":"2")",
                     "closing.buyerPoints: \"2\": wrong type: a number is expected, not a string"}),
    [](const auto& run) { return run.param.name; });

// Hostile text in a buyer file and what every path that shows or writes it keeps of it: the
// filter of outside text, with control characters dropped where a text is carried into an
// output (the id, the requester's name) and shown as '?' where a message names something (a
// field, the file).
struct HostileText {
  const char* name;
  std::string raw;
  bool utf8;            // false: not UTF-8, which a JSON file cannot hold
  std::string dropped;  // in UTF-8
  std::string marked;
};

const HostileText kHostileTexts[] = {
    {"EscapeSequence", "\x1b[31mR", true, "[31mR", "?[31mR"},
    {"OscRetitle", "\x1b]0;T\x07X", true, "]0;TX", "?]0;T?X"},
    {"C1Csi",
     "\xc2\x9b"
     "2J\xc2\x9d"
     "0;T",
     true, "2J0;T", "?2J?0;T"},
    {"NulAndDel", std::string("N\0U\x7f", 4), true, "NU", "N?U?"},
    // Not UTF-8: code page 437, where 0x9B is ¢, 0x80 Ç and 0x82 é.
    {"LoneBytes",
     "\x9b"
     "1 \x80\x82",
     false,
     "\xc2\xa2"
     "1 \xc3\x87\xc3\xa9",
     "\xc2\xa2"
     "1 \xc3\x87\xc3\xa9"},
};

// A JSON string holding text: quotes, backslashes and C0 codes escaped, the rest as it is.
std::string jsonQuoted(std::string_view text) {
  std::string quoted = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      quoted += '\\';
      quoted += c;
    } else if (byte < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
      quoted += escaped;
    } else {
      quoted += c;
    }
  }
  return quoted + "\"";
}

TEST(HostileText, TheIdReachesJsonAndCsvWithoutControlCharacters) {
  for (const HostileText& c : kHostileTexts) {
    SCOPED_TRACE(c.name);
    // The buyer row with the hostile id in place of B1.
    const std::string row = csvBuyer({{"id", c.raw}});
    const Outcome csvToCsv =
        run(Command::qualify, programmes({LoanType::va}, OutputFormat::csv), row);
    const std::string csvRow = csvToCsv.out.substr(csvToCsv.out.find('\n') + 1);
    EXPECT_EQ(csvRow.substr(0, c.dropped.size() + 4), c.dropped + ",va,");
    const Outcome csvToJson =
        run(Command::qualify, programmes({LoanType::va}, OutputFormat::json), row);
    EXPECT_EQ(csvToJson.out.substr(0, c.dropped.size() + 26),
              "{\"id\":\"" + c.dropped + "\",\"programme\":\"va\",");
    if (!c.utf8) continue;
    const std::string json = jsonBuyer({{"id", jsonQuoted(c.raw)}});
    const Outcome jsonToJson =
        run(Command::qualify, programmes({LoanType::va}, OutputFormat::json), json);
    EXPECT_EQ(jsonToJson.out.substr(0, c.dropped.size() + 26),
              "{\"id\":\"" + c.dropped + "\",\"programme\":\"va\",");
    const Outcome jsonToCsv =
        run(Command::qualify, programmes({LoanType::va}, OutputFormat::csv), json);
    const std::string jsonRow = jsonToCsv.out.substr(jsonToCsv.out.find('\n') + 1);
    EXPECT_EQ(jsonRow.substr(0, c.dropped.size() + 4), c.dropped + ",va,");
  }
}

TEST(HostileText, TheRequestersNameReachesTheCopyWithoutControlCharacters) {
  const std::string items =
      "closing.mortgageType,closing.salesPrice,closing.annualTaxes,closing.annualInsurance,"
      "closing.heatingSystem,closing.requesterName,closing.todaysDate,closing.paymentYears,"
      "closing.interestRate,closing.buyerPoints,closing.sellerPoints,"
      "closing.downPaymentPercent,closing.familiesInHome\n";
  for (const HostileText& c : kHostileTexts) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> files = {items + "conv,100000,1200,360,N," + c.raw +
                                      ",12/24/26,30,10,0,0,10,1\n"};
    if (c.utf8) {
      files.push_back(R"({"closing":{"mortgageType":"conv",)" + std::string(kClosingJson) +
                      R"("buyerPoints":0,"downPaymentPercent":10,"familiesInHome":1}})");
      files.back().replace(files.back().find(R"("requesterName":"")"), 18,
                           "\"requesterName\":" + jsonQuoted(c.raw));
    }
    for (const std::string& file : files) {
      const Outcome text = run(Command::closing, programmes({}), file);
      EXPECT_EQ(text.status, 0) << text.err;
      EXPECT_NE(text.out.find(" REQUESTED BY " + c.dropped + " ON "), std::string::npos)
          << text.out.substr(text.out.rfind("REQUESTED"));
    }
  }
}

TEST(HostileText, AnUnknownFieldsNameIsShownWithItsControlCharactersMarked) {
  for (const HostileText& c : kHostileTexts) {
    SCOPED_TRACE(c.name);
    const Outcome csv = run(Command::qualify, programmes(kAll), "id,x" + c.raw + "\nB,1\n");
    EXPECT_EQ(csv.err, "pyrelkin qualify: buyers:1: x" + c.marked + ": unknown field\n");
    if (!c.utf8) continue;
    const Outcome json =
        run(Command::qualify, programmes(kAll), "{" + jsonQuoted("x" + c.raw) + ":1}");
    EXPECT_EQ(json.err, "pyrelkin qualify: buyers:1: x" + c.marked + ": unknown field\n");
  }
}

TEST(HostileText, ARefusedValueIsShownWithItsControlCharactersMarked) {
  for (const HostileText& c : kHostileTexts) {
    SCOPED_TRACE(c.name);
    const Outcome csv = run(Command::qualify, programmes(kAll), csvBuyer({{"chfa.county", c.raw}}));
    EXPECT_EQ(csv.err, "pyrelkin qualify: buyers:2: chfa.county: \"" + c.marked +
                           "\": CHOOSE FROM 1 TO 8 ONLY\n");
  }
}

// A folder named as the buyer file cannot be opened as one: status 66, as a missing file.
TEST(BuyerFileFaults, AFolderForTheBuyerFileIsStatus66) {
  BatchRun batch = programmes(kAll);
  batch.files = {"/"};
  const Outcome outcome = run(Command::closing, batch, "");
  EXPECT_EQ(outcome.status, 66);
  EXPECT_EQ(outcome.err, "pyrelkin closing: /: Is a directory\n");
}

TEST(HostileText, TheFilesNameIsShownWithItsControlCharactersMarked) {
  for (const HostileText& c : kHostileTexts) {
    SCOPED_TRACE(c.name);
    BatchRun batch = programmes(kAll);
    batch.files = {"/nonexistent/" + c.raw};
    const Outcome outcome = run(Command::qualify, batch, "");
    EXPECT_EQ(outcome.status, 66);
    EXPECT_EQ(outcome.err,
              "pyrelkin qualify: /nonexistent/" + c.marked + ": No such file or directory\n");
  }
}

}  // namespace
}  // namespace pyrelkin
