// Faults the program must live through, end to end: the terminal shrunk below its size and
// enlarged again in the middle of an entry, a long burst of keys of every kind, long idle
// waits, data files that cannot be read as files, and a thousand printed copies in one run.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/harness/pty_session.hpp"
#include "tests/e2e/process_probe.hpp"

namespace pyrelkin::e2e {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kYourChoice = "                        ***** Y O U R  C H O I C E *****";
constexpr std::string_view kLimitsTitle =
    "  ***  VERIFY OR CHANGE VA, FHA, CHFA LIMITS OR FIXED CLOSING COST VALUES  ***";

class FaultSurvival : public ::testing::Test {
 protected:
  void start(std::vector<std::pair<std::string, std::string>> environment = {}) {
    SessionOptions options = office_.sessionOptions();
    options.environment.emplace_back("PAGER", (office_.binDir() / "pager").string());
    for (auto& variable : environment) options.environment.push_back(std::move(variable));
    session_ = std::make_unique<PtySession>(options);
    ASSERT_TRUE(session_->waitForText("Press the enter or return key to continue."))
        << session_->screenText();
    session_->send("\r");
    waitForMenu();
  }

  void waitForMenu() {
    ASSERT_TRUE(session_->waitForRow(23, kYourChoice)) << session_->screenText();
  }

  void answer(std::string_view prompt, std::string_view text) {
    ASSERT_TRUE(session_->waitForText(prompt)) << session_->screenText();
    session_->send(text);
    session_->send("\r");
  }

  OfficeFolder office_;
  std::unique_ptr<PtySession> session_;
};

// ---------------------------------------------------------------------------------------------
// A terminal made too small and large again while a figure is being typed.

TEST_F(FaultSurvival, ShrinkingTheTerminalMidEntryLosesNoTypedText) {
  start();
  PtySession& s = *session_;
  s.send("a");
  ASSERT_TRUE(s.waitForText("    ANNUAL SALARY?")) << s.screenText();
  s.send("45");
  ASSERT_TRUE(s.waitForRow(5, "    ANNUAL SALARY? 45")) << s.screenText();
  s.settle();
  const std::string before = s.screenText();
  const std::pair<int, int> cursor = s.cursor();

  s.resize(20, 60);
  ASSERT_TRUE(s.waitFor([&] { return s.screenText().find("ANNUAL SALARY") == std::string::npos; }))
      << s.screenText();
  s.settle();
  // A key typed while the screen is hidden is refused aloud, not taken unseen.
  s.send("9");
  ASSERT_TRUE(s.waitForBells(1)) << s.screenText();
  s.resize(25, 80);
  ASSERT_TRUE(s.waitForRow(5, "    ANNUAL SALARY? 45")) << s.screenText();
  s.settle();
  EXPECT_EQ(s.screenText(), before);  // the screen whole again
  EXPECT_EQ(s.cursor(), cursor);
  EXPECT_EQ(s.look(5, 5), (CellLook{15, 4}));

  // A storm of resizes, too small and large enough in turn, without waiting for a frame in
  // between: the last size counts, and the screen is whole again, also when the last size is
  // the one the program knew before (a terminal cut the screen down in between).
  const std::pair<int, int> sizes[] = {{20, 60}, {24, 80}, {10, 30}, {40, 132}, {23, 80}, {25, 79}};
  for (int round = 0; round < 5; ++round) {
    for (const auto& [rows, columns] : sizes) s.resize(rows, columns);
  }
  s.resize(25, 80);
  ASSERT_TRUE(s.waitForRow(5, "    ANNUAL SALARY? 45")) << s.screenText();
  s.settle();
  EXPECT_EQ(s.screenText(), before);
  EXPECT_EQ(s.cursor(), cursor);
  s.resize(10, 30);
  s.resize(25, 80);
  ASSERT_TRUE(s.waitForRow(5, "    ANNUAL SALARY? 45")) << s.screenText();
  s.settle();
  EXPECT_EQ(s.screenText(), before);
  EXPECT_EQ(s.cursor(), cursor);

  s.send("000\r");
  ASSERT_TRUE(s.waitForText("    NUMBER OF FAMILY MEMBERS?")) << s.screenText();
  EXPECT_EQ(s.rowText(5), "    ANNUAL SALARY? 45000");
  EXPECT_EQ(s.bells(), 1);
  // The figure taken is the whole of what was typed on both sides of the resize.
  s.send("4\r");
  answer("    MONTHLY CHILD CARE EXPENSES?", "0");
  answer("    ANNUAL REAL ESTATE TAXES?", "1800");
  answer("    ESTIMATED ANNUAL COST OF H.O INS.?", "480");
  answer("    MORTGAGE PAYMENT YEARS?", "30");
  answer("    NUMBER OF FAMILIES IN HOME?", "1");
  ASSERT_TRUE(s.waitForText("    DO YOU WISH TO MAKE ANY CORRECTIONS ?")) << s.screenText();
  EXPECT_EQ(s.rowText(3), "   A--ANNUAL SALARY-------------------------------  $45,000");
  answer("    PRESS Y OR N  ?", "n");
  waitForMenu();
  s.send("h");
  EXPECT_EQ(s.waitForExit(), 0);
}

// ---------------------------------------------------------------------------------------------
// A long burst of keys of every kind the program meets: menu letters (all but H, which would
// end the run early), numbers with Enter, Y and N, arrows and function keys, pasted runs of 300
// characters, lone escapes and control characters (all but Ctrl+C, which is the Break of an
// entry line), other escape sequences and title-setting strings. The stream is the same every
// run. (A sequence no terminal sends as a key reaches the program byte by byte, so none of
// those ends in H either.)

class KeyStream {
 public:
  explicit KeyStream(std::uint32_t seed) : state_(seed) {}

  // The next piece of typing and the number of keystrokes it counts for.
  std::pair<std::string, int> next() {
    static constexpr std::string_view kExtended[] = {
        "\x1b[A", "\x1b[B", "\x1b[C",   "\x1b[D",   "\x1bOA",    "\x1bOB",  "\x1bOC",  "\x1bOD",
        "\x1b[H", "\x1b[F", "\x1bOH",   "\x1bOF",   "\x1b[2~",   "\x1b[3~", "\x1b[5~", "\x1b[6~",
        "\x1bOP", "\x1bOQ", "\x1b[15~", "\x1b[21~", "\x1b[1;5C", "\x1b[1~", "\x1b[4~", "\x1b[24~"};
    static constexpr std::string_view kSequences[] = {"\x1b[2J",
                                                      "\x1b[31;1m",
                                                      "\x1b[?1049l",
                                                      "\x1b[?25l",
                                                      "\x1b[200~",
                                                      "\x1b[201~",
                                                      "\x1b[M !!",
                                                      "\x1b[<0;10;5M",
                                                      "\x1bP1$qm\x1b\\",
                                                      "\x1b_apc\x1b\\",
                                                      "\x1b"
                                                      "c",
                                                      "\x1b[6n",
                                                      "\x1b[12;40R",
                                                      "\x1b]52;c;SGVsbG8=\x07"};
    static constexpr std::string_view kTitles[] = {"\x1b]0;title\x07", "\x1b]2;owned\x1b\\",
                                                   "\x1b]1;icon\x07"};
    static constexpr std::string_view kUtf8[] = {"\xc3\xa9", "\xc3\xbc",     "\xe2\x82\xac",
                                                 "\xc2\x9b", "\xe2\x94\x80", "\xf0\x9f\x98\x80"};
    const std::uint32_t kind = below(100);
    if (kind < 20) return {std::string(1, "abcdefgABCDEFG"[below(14)]), 1};
    if (kind < 38) {
      std::string number;
      if (below(8) == 0) number += '-';
      const std::uint32_t digits = 1 + below(6);
      for (std::uint32_t i = 0; i < digits; ++i) number += static_cast<char>('0' + below(10));
      if (below(4) == 0) number += ".5";
      number += '\r';
      return {number, static_cast<int>(number.size())};
    }
    if (kind < 48) return {std::string(1, "yYnN"[below(4)]) + "\r", 2};
    if (kind < 56) return {std::string(1, static_cast<char>('0' + below(10))), 1};
    if (kind < 64) return {std::string(kExtended[below(std::size(kExtended))]), 1};
    if (kind < 69) return {"\r", 1};
    if (kind < 73) return {" ", 1};
    if (kind < 76) return {std::string(1 + below(4), '\b'), 1};
    if (kind < 79) {
      // Pasted text: 300 printable characters in one write, H and h left out.
      std::string paste;
      while (paste.size() < 300) {
        const char c = static_cast<char>(' ' + below(95));
        if (c != 'h' && c != 'H') paste += c;
      }
      return {paste, 300};
    }
    if (kind < 86) {
      // Control characters other than Ctrl+C and Enter, and DEL; a lone escape among them.
      static constexpr char kControls[] = {1,  2,  4,  5,  6,  7,  9,  10, 11, 12, 14, 15,
                                           16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 27, 127};
      return {std::string(1, kControls[below(std::size(kControls))]), 1};
    }
    if (kind < 92) return {std::string(kSequences[below(std::size(kSequences))]), 1};
    if (kind < 96) return {std::string(kTitles[below(std::size(kTitles))]), 1};
    return {std::string(kUtf8[below(std::size(kUtf8))]), 1};
  }

 private:
  // xorshift32: the same numbers on every platform.
  std::uint32_t below(std::size_t bound) {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<std::uint32_t>(state_ % bound);
  }

  std::uint32_t state_;
};

// Code points the screen must never show: control characters, and the glyphs that stand for
// the code page's control bytes 1 to 31 and 127.
bool isControlGlyph(const std::string& cell) {
  static const std::vector<std::string> kGlyphs = {
      "☺", "☻", "♥", "♦", "♣", "♠", "•", "◘", "○", "◙", "♂", "♀", "♪", "♫", "☼", "►",
      "◄", "↕", "‼", "¶", "§", "▬", "↨", "↑", "↓", "→", "←", "∟", "↔", "▲", "▼", "⌂"};
  for (unsigned char c : cell) {
    if (c < 0x20 || c == 0x7f) return true;
  }
  if (cell.size() == 2 && static_cast<unsigned char>(cell[0]) == 0xc2 &&
      static_cast<unsigned char>(cell[1]) < 0xa0) {
    return true;  // C1 controls
  }
  for (const std::string& glyph : kGlyphs) {
    if (cell == glyph) return true;
  }
  return false;
}

std::string controlGlyphOnScreen(const PtySession& s) {
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      const std::string cell = s.textAt(row, column, 1);
      if (isControlGlyph(cell)) {
        return "row " + std::to_string(row) + " column " + std::to_string(column);
      }
    }
  }
  return {};
}

// Strings that set the title, query or change the terminal's settings: the program itself never
// writes them, so one in its output came from typed text.
std::string rawSequenceInOutput(const std::string& output) {
  // (curses' own reset of the colours, OSC 104, is the one string the program sends.)
  for (std::string_view marker : {"\x1b]0;", "\x1b]1;", "\x1b]2;", "\x1b]52;", "\x1bP", "\x1b_",
                                  "\x1b^", "\xc2\x9b", "\xc2\x9d", "\x1b[6n", "\x1b[200~",
                                  "\x1b"
                                  "c"}) {
    const auto at = output.find(marker);
    if (at != std::string::npos) {
      std::string context;
      for (char c : output.substr(at >= 40 ? at - 40 : 0, 80)) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7f) {
          context += c;
        } else {
          char hex[8];
          std::snprintf(hex, sizeof hex, "\\x%02x", byte);
          context += hex;
        }
      }
      return "at byte " + std::to_string(at) + ": " + context;
    }
  }
  return {};
}

// Back to the options menu from wherever the burst has left the program, then H. Each step
// reads where the cursor waits and answers what is asked there.
::testing::AssertionResult leaveThroughTheMenu(PtySession& s) {
  for (int step = 0; step < 200; ++step) {
    s.settle(80ms, 5s);
    if (s.exited()) return ::testing::AssertionFailure() << "ended early:\n" << s.screenText();
    const auto [row, column] = s.cursor();
    const std::string here = s.rowText(row);
    const std::string above = row > 1 ? s.rowText(row - 1) : std::string();
    const std::string screen = s.screenText();
    auto has = [&](std::string_view text) { return screen.find(text) != std::string::npos; };
    if (has("Hit any key to return to system")) {
      return ::testing::AssertionFailure() << "stopped:\n" << screen;
    }
    if (here.empty() && (above == kYourChoice || above == " LETTERS FROM A TO H ONLY")) {
      s.send("h");
      return ::testing::AssertionSuccess();
    }
    if (here.find("? ") != std::string::npos || here.rfind('?') == here.size() - 1) {
      // An entry line: clear what was typed (a line holds at most 255 characters), then a
      // value every entry takes.
      s.send(std::string(256, '\b'));
      s.settle(80ms, 5s);
      if (here.find("PRESS Y OR N") != std::string::npos) {
        s.send("n\r");
      } else if (here.find("MORTGAGE TYPE") != std::string::npos) {
        s.send("conv\r");
      } else {
        s.send("1\r");
      }
    } else if (above == " CHOICE FROM 1 TO 8 ONLY" ||
               above == "           8. Return to Main Menu.") {
      s.send("8");
    } else if (has("CHOOSE THE NUMBER OF YOUR COUNTY") || above == "CHOOSE FROM 1 TO 8 ONLY") {
      s.send("1");
    } else if (has("PRESS THE SPACE BAR NOW")) {
      s.send(" ");
    } else if (has("WHICH LETTERED ITEM ?")) {
      s.send("f");
    } else {
      s.send("\r");
    }
  }
  return ::testing::AssertionFailure() << "the menu never came back:\n" << s.screenText();
}

TEST_F(FaultSurvival, AHundredThousandKeysLeaveNoTraceAndMemoryStaysFlat) {
  // A sanitizer build keeps freed memory aside for a while; keep that small so that what is
  // measured is the program's own memory.
  std::string sanitizer = "quarantine_size_mb=1:thread_local_quarantine_size_kb=64";
  if (const char* given = std::getenv("ASAN_OPTIONS"); given != nullptr && *given != '\0') {
    sanitizer = std::string(given) + ":" + sanitizer;
  }
  start({{"ASAN_OPTIONS", sanitizer}});
  PtySession& s = *session_;
  const pid_t pid = s.pid();

  KeyStream keys(20261222);
  constexpr int kTotal = 100000;
  constexpr int kChunk = 2500;
  int typed = 0;
  std::vector<long> resident;
  while (typed < kTotal) {
    std::string chunk;
    int count = 0;
    while (count < kChunk && typed + count < kTotal) {
      auto [text, strokes] = keys.next();
      chunk += text;
      count += strokes;
    }
    s.send(chunk);
    typed += count;
    s.settle(60ms, 20s);
    ASSERT_FALSE(s.exited()) << "after " << typed << " keys:\n" << s.screenText();
    const std::string glyph = controlGlyphOnScreen(s);
    ASSERT_EQ(glyph, "") << "after " << typed << " keys:\n" << s.screenText();
    resident.push_back(probe::residentKilobytes(pid));
  }
  const std::string raw = rawSequenceInOutput(s.output());
  EXPECT_EQ(raw, "");
  // After a warm-up of 40,000 keys (a sanitizer's allocator takes that long to settle), the
  // resident memory grows by less than 256 kB over the other 60,000: a leak of 5 bytes a key
  // would pass that.
  const std::size_t warm = resident.size() * 2 / 5;
  long highest = 0;
  for (std::size_t i = warm; i < resident.size(); ++i) highest = std::max(highest, resident[i]);
  std::string trace;
  for (long kb : resident) trace += std::to_string(kb) + " ";
  EXPECT_LT(highest - resident[warm], 256) << "resident kB after each chunk: " << trace;
  RecordProperty("resident_kb", trace);

  ASSERT_TRUE(leaveThroughTheMenu(s));
  EXPECT_EQ(s.waitForExit(), 0) << s.screenText();
  EXPECT_EQ(s.output().find("Sanitizer"), std::string::npos);
  EXPECT_EQ(s.output().find("runtime error"), std::string::npos);
}

// ---------------------------------------------------------------------------------------------
// Waiting costs nothing: ten seconds at the menu, in an entry line and at the stop's "Hit any
// key" take less than 0.05 s of processor time. One test each, so that they can run side by
// side.

struct IdlePlace {
  const char* name;
  const char* removedFile;  // a data file taken away first, or nullptr
  const char* keys;         // typed at the options menu
  const char* shown;        // what the screen shows once the program waits there
};

void PrintTo(const IdlePlace& place, std::ostream* out) { *out << place.name; }

class IdleFor10Seconds : public FaultSurvival, public ::testing::WithParamInterface<IdlePlace> {};

TEST_P(IdleFor10Seconds, UsesUnderFiftyMillisecondsOfProcessorTime) {
  const IdlePlace& place = GetParam();
  if (place.removedFile != nullptr) office_.removeFile(place.removedFile);
  start();
  PtySession& s = *session_;
  s.send(place.keys);
  ASSERT_TRUE(s.waitForText(place.shown)) << s.screenText();
  s.settle();
  const auto before = s.runningCpuTime();
  ASSERT_GE(before.count(), 0);
  // Output is still read (there should be none) while the time passes.
  s.waitFor([] { return false; }, 10s);
  ASSERT_FALSE(s.exited()) << s.screenText();
  const auto used = s.runningCpuTime() - before;
  EXPECT_LT(used, 50ms);
  RecordProperty("idle_cpu_microseconds", std::to_string(used.count()));
}

const IdlePlace kIdlePlaces[] = {
    {"OptionsMenu", nullptr, "", "O P T I O N S  M E N U"},
    {"EntryLine", nullptr, "a123", "    ANNUAL SALARY? 123"},
    {"StopScreen", "VALIMITS.SEQ", "c", "Hit any key to return to system"},
};

INSTANTIATE_TEST_SUITE_P(AtEachWait, IdleFor10Seconds, ::testing::ValuesIn(kIdlePlaces),
                         [](const ::testing::TestParamInfo<IdlePlace>& c) {
                           return std::string(c.param.name);
                         });

// ---------------------------------------------------------------------------------------------
// A data file that is no file to read: the program stops with its fatal message at once, and
// never waits on it.

enum class Unusable { directory, fifo, fifoWithWriter, unreadable };

struct UnusableFile {
  const char* name;
  const char* file;
  Unusable kind;
  const char* keys;  // typed at the options menu
  const char* stop;  // the stop's message row
};

void PrintTo(const UnusableFile& c, std::ostream* out) { *out << c.name; }

class UnusableDataFile : public FaultSurvival,
                         public ::testing::WithParamInterface<UnusableFile> {};

TEST_P(UnusableDataFile, StopsTheProgramAtOnce) {
  const UnusableFile& c = GetParam();
  if (c.kind == Unusable::unreadable && ::geteuid() == 0) {
    GTEST_SKIP() << "running as root, which reads a file of mode 000 all the same";
  }
  const fs::path file = office_.path() / c.file;
  office_.removeFile(c.file);
  int writer = -1;
  switch (c.kind) {
    case Unusable::directory:
      fs::create_directory(file);
      fs::create_directory(file / "inside");
      break;
    case Unusable::fifo:
    case Unusable::fifoWithWriter:
      ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
      // Held open for writing, with nothing written: a read would wait for ever.
      if (c.kind == Unusable::fifoWithWriter) writer = ::open(file.c_str(), O_RDWR);
      break;
    case Unusable::unreadable:
      office_.writeFile(c.file, "1,2,3,4,5,6,7\r\n");
      fs::permissions(file, fs::perms::none);
      break;
  }
  start();
  PtySession& s = *session_;
  const auto chosen = std::chrono::steady_clock::now();
  s.send(c.keys);
  const bool stopped = s.waitForText("Hit any key to return to system", 3s);
  const auto took = std::chrono::steady_clock::now() - chosen;
  if (writer >= 0) ::close(writer);
  ASSERT_TRUE(stopped) << s.screenText();
  RecordProperty(
      "microseconds_to_stop",
      std::to_string(std::chrono::duration_cast<std::chrono::microseconds>(took).count()));
  EXPECT_NE(s.screenText().find(std::string("\n") + c.stop + "\n\nHit any key"), std::string::npos)
      << s.screenText();
  // Keys during the stop's short pause are discarded; the first one after it ends the program.
  std::optional<int> status;
  for (int i = 0; i < 15 && !status; ++i) {
    s.send("x");
    status = s.waitForExit(200ms);
  }
  EXPECT_EQ(status, 0);
}

const UnusableFile kUnusableFiles[] = {
    {"VaLimitsADirectory", "VALIMITS.SEQ", Unusable::directory, "c",
     "File not found in module PYRELKIN at address 2B00:0110"},
    {"FhaLimitsAFifo", "FHALIMIT.SEQ", Unusable::fifo, "d",
     "File not found in module PYRELKIN at address 2B00:0210"},
    {"CountyTableAFifoHeldOpen", "CFHARRAY.SEQ", Unusable::fifoWithWriter, "e",
     "File not found in module PYRELKIN at address 2B00:0310"},
    {"ClosingCostsUnreadable", "CLOSINGS.SEQ", Unusable::unreadable, "f",
     "Disk-media error in module PYRELKIN at address 2B00:0414"},
    {"ClosingCostsADirectory", "CLOSINGS.SEQ", Unusable::directory, "g4",
     "File not found in module PYRELKIN at address 2B00:0410"},
    {"VaLimitsUnreadable", "VALIMITS.SEQ", Unusable::unreadable, "g1",
     "Disk-media error in module PYRELKIN at address 2B00:0114"},
    {"FhaLimitsAFifoHeldOpen", "FHALIMIT.SEQ", Unusable::fifoWithWriter, "g2",
     "File not found in module PYRELKIN at address 2B00:0210"},
};

INSTANTIATE_TEST_SUITE_P(Kinds, UnusableDataFile, ::testing::ValuesIn(kUnusableFiles),
                         [](const ::testing::TestParamInfo<UnusableFile>& c) {
                           return std::string(c.param.name);
                         });

// ---------------------------------------------------------------------------------------------
// A thousand printed copies in one run, through both ways to the spooler: the report channel
// writing into lp's input (results-only copies of a conventional run) and the shell command
// handing lp a file (the form file, limits-menu choice 7). Every spooler is reaped as it ends
// and no descriptor stays open after one.

class ThousandCopies : public FaultSurvival {
 protected:
  void expectNothingLeft(int descriptorsAtStart, int mostZombies) {
    const pid_t pid = session_->pid();
    EXPECT_EQ(office_.readFile(office_.recordFile("lp.count")), "1000\n");
    EXPECT_EQ(mostZombies, 0);
    EXPECT_EQ(probe::zombieChildren(pid), 0);
    const int descriptorsAtEnd = probe::openDescriptors(pid);
    EXPECT_EQ(descriptorsAtEnd, descriptorsAtStart);
    RecordProperty("descriptors", std::to_string(descriptorsAtStart) + " at the start, " +
                                      std::to_string(descriptorsAtEnd) + " at the end");
  }
};

TEST_F(ThousandCopies, OfTheResultsThroughTheReportChannel) {
  start();
  PtySession& s = *session_;
  s.send("a");
  answer("    ANNUAL SALARY?", "45000");
  answer("    NUMBER OF FAMILY MEMBERS?", "4");
  answer("    MONTHLY CHILD CARE EXPENSES?", "0");
  answer("    ANNUAL REAL ESTATE TAXES?", "1800");
  answer("    ESTIMATED ANNUAL COST OF H.O INS.?", "480");
  answer("    MORTGAGE PAYMENT YEARS?", "30");
  answer("    NUMBER OF FAMILIES IN HOME?", "1");
  answer("    PRESS Y OR N  ?", "n");
  waitForMenu();
  s.settle();
  const int descriptorsAtStart = probe::openDescriptors(s.pid());
  ASSERT_GT(descriptorsAtStart, 0);
  // The worked example's run with N to the titled copy and Y to the results only, typed ahead
  // fifty runs at a time.
  const std::string run = "b200\r10\r28\r36\r10\rn\ry\r";
  int mostZombies = 0;
  for (int copies = 50; copies <= 1000; copies += 50) {
    std::string keys;
    for (int i = 0; i < 50; ++i) keys += run;
    s.send(keys);
    const std::string count = std::to_string(copies) + "\n";
    ASSERT_TRUE(
        s.waitFor([&] { return office_.readFile(office_.recordFile("lp.count")) == count; }, 30s))
        << "copies taken: " << office_.readFile(office_.recordFile("lp.count")) << "\n"
        << s.screenText();
    mostZombies = std::max(mostZombies, probe::zombieChildren(s.pid()));
  }
  waitForMenu();
  s.settle();
  expectNothingLeft(descriptorsAtStart, mostZombies);
  // The last copy whole: the scenario row and the ratios.
  EXPECT_EQ(office_.readFile(office_.recordFile("lp.input")),
            "   $835 10      30   CONV       EITHER B/S      10 %              $95,103 MORT \r\n"
            "                                                                RATIOS 28 & 36 \r\n");
  s.send("h");
  EXPECT_EQ(s.waitForExit(), 0);
}

TEST_F(ThousandCopies, OfTheFormFileThroughTheShellCommand) {
  start();
  PtySession& s = *session_;
  const pid_t pid = s.pid();
  s.send("g");
  ASSERT_TRUE(s.waitForRow(3, kLimitsTitle)) << s.screenText();
  s.settle();
  const int descriptorsAtStart = probe::openDescriptors(pid);
  ASSERT_GT(descriptorsAtStart, 0);
  int mostZombies = 0;
  for (int copy = 1; copy <= 1000; ++copy) {
    s.send("7");
    ASSERT_TRUE(s.waitForText("PRESS THE SPACE BAR NOW")) << "copy " << copy << "\n"
                                                          << s.screenText();
    s.send(" ");
    ASSERT_TRUE(s.waitForRow(3, kLimitsTitle)) << "copy " << copy << "\n" << s.screenText();
    if (copy % 100 == 0) mostZombies = std::max(mostZombies, probe::zombieChildren(pid));
  }
  s.settle();
  expectNothingLeft(descriptorsAtStart, mostZombies);
  EXPECT_EQ(office_.readFile(office_.recordFile("lp.input")),
            office_.readFile(sourceDirectory() / "office" / "PYRFORM"));
  s.send("8");
  waitForMenu();
  s.send("h");
  EXPECT_EQ(s.waitForExit(), 0);
}

}  // namespace
}  // namespace pyrelkin::e2e
