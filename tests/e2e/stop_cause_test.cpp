// After the stop screen, once the terminal is given back, one line on standard error says what
// stopped the program in words a person can act on; the manual lists every stop address.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "console/stop/error_places.hpp"
#include "state/data_files.hpp"
#include "tests/e2e/harness/program_walk.hpp"
#include "tests/e2e/harness/pty_session.hpp"

namespace pyrelkin::e2e {
namespace {

namespace fs = std::filesystem;

// A place as the stop screen writes it: "2B00:0110".
std::string address(ErrorPlace place) {
  char text[10];
  std::snprintf(text, sizeof text, "%04X:%04X", static_cast<unsigned>(place.segment),
                static_cast<unsigned>(place.offset));
  return text;
}

class StopCause : public ProgramTest {
 protected:
  // Menu choice keys typed at the options menu lead to the stop screen; a key after its pause
  // ends the program. Everything written after the program's last screen.
  std::string stoppedBy(const char* keys) {
    startAtMenu();
    PtySession& s = *session_;
    s.send(keys);
    EXPECT_TRUE(shows(s, "Hit any key to return to system"));
    std::optional<int> status;
    for (int i = 0; i < 15 && !status; ++i) {
      s.send("x");
      status = s.waitForExit(200ms);
    }
    EXPECT_EQ(status, 0);
    return s.output();
  }
};

TEST_F(StopCause, ADataFileStopNamesTheFileAndItsFolder) {
  const std::string office = office_.path().string();
  struct Case {
    const char* file;
    const char* keys;
    bool folderInItsPlace;
    std::string said;
  };
  const Case cases[] = {
      {"VALIMITS.SEQ", "c", false,
       "pyrelkin: VALIMITS.SEQ was not found in " + office + " (stop 2B00:0110)\r\n"},
      {"CLOSINGS.SEQ", "f", true,
       "pyrelkin: " + office + "/CLOSINGS.SEQ is not a plain file (stop 2B00:0410)\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    office_.removeFile(c.file);
    if (c.folderInItsPlace) fs::create_directory(office_.path() / c.file);
    const std::string output = stoppedBy(c.keys);
    const std::size_t said = output.find(c.said);
    ASSERT_NE(said, std::string::npos) << output;
    // Once the terminal is given back: nothing of the screen's follows it.
    EXPECT_EQ(said + c.said.size(), output.size()) << output;
  }
}

TEST_F(StopCause, TooFewValuesNameTheFile) {
  office_.writeFile("FHALIMIT.SEQ", "1,2,3\r\n");
  const std::string said = "pyrelkin: " + office_.path().string() +
                           "/FHALIMIT.SEQ holds too few values (empty, a group cut short, or a "
                           "blank line at its end) (stop 2B00:0218)\r\n";
  const std::string output = stoppedBy("d");
  EXPECT_NE(output.find(said), std::string::npos) << output;
}

#ifdef PYRELKIN_CONSOLE_DRIVER
// A printer's stop gives lp's own words.
TEST(StopCauseOfPrinter, ARefusedCopyGivesWhatLpSaid) {
  OfficeFolder office;
  SessionOptions options = office.sessionOptions();
  options.program = PYRELKIN_CONSOLE_DRIVER;
  options.arguments = {"print"};
  options.environment.emplace_back("PYRELKIN_TEST_LP_FAIL", "1");
  PtySession session(options);
  ASSERT_TRUE(session.waitForText("Hit any key to return to system")) << session.screenText();
  std::optional<int> status;
  for (int i = 0; i < 15 && !status; ++i) {
    session.send("x");
    status = session.waitForExit(200ms);
  }
  EXPECT_EQ(status, 0);
  EXPECT_NE(session.output().find("pyrelkin: lp refused the copy or gave no answer: lp: Error - "
                                  "No default destination. (stop 1A00:0070)\r\n"),
            std::string::npos)
      << session.output();
}
#endif

// The manual is the office's list of what each stop address means: it names every place the
// program can stop at (each device's, and each of a data file's block), and stays plain ASCII
// of at most 80 columns, as the pager and the printer show it.
TEST(StopAddresses, TheManualNamesEveryOne) {
  std::ifstream file(sourceDirectory() / "office" / "PYRELKIN.DOC", std::ios::binary);
  const std::string manual{std::istreambuf_iterator<char>(file), {}};
  ASSERT_FALSE(manual.empty());
  std::vector<ErrorPlace> stops(std::begin(places::kDevicePlaces), std::end(places::kDevicePlaces));
  for (const DataFile& data : kDataFiles) {
    for (const DataFileStop stop : kDataFileStops) {
      stops.push_back({places::kReferenceFilesSegment, stopPlace(data, stop)});
    }
  }
  for (const ErrorPlace place : stops) {
    EXPECT_NE(manual.find(address(place)), std::string::npos) << address(place);
  }

  std::size_t start = 0;
  int line = 1;
  for (std::size_t end; (end = manual.find('\n', start)) != std::string::npos;
       start = end + 1, ++line) {
    std::string text = manual.substr(start, end - start);
    if (!text.empty() && text.back() == '\r') text.pop_back();
    EXPECT_LE(text.size(), 80u) << "line " << line;
    for (const char c : text) {
      EXPECT_TRUE(c >= ' ' && c <= '~') << "line " << line << ": " << text;
    }
  }
}

}  // namespace
}  // namespace pyrelkin::e2e
