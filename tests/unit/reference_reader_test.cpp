#include "reference/reference_reader.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/temporary_folder.hpp"

namespace pyrelkin {
namespace {

namespace fs = std::filesystem;

constexpr ReferenceFilePlaces kPlaces{
    {0x2B00, 0x0010}, {0x2B00, 0x0014}, {0x2B00, 0x0018}, {0x2B00, 0x001C}};

struct ReadCase {
  const char* what;
  std::string bytes;
  std::vector<float> values;  // all the values there are; the reader is at its end after them
};

TEST(ReferenceFileReaderTest, ReadsTheValuesOfEachByteString) {
  const ReadCase cases[] = {
      {"commas", "250000,41", {250000, 41}},
      {"spaces", "250000 41", {250000, 41}},
      {"several spaces and a comma after them", "5  , 6", {5, 6}},
      {"CR LF line ends", "250000,41\r\n600,7\r\n", {250000, 41, 600, 7}},
      {"a carriage return alone ends a line", "1\r2", {1, 2}},
      // Every line end an editor writes ends a line alike, mixed in one file too.
      {"LF line ends", "250000,41\n600,7\n", {250000, 41, 600, 7}},
      {"CR line ends", "250000,41\r600,7\r", {250000, 41, 600, 7}},
      {"mixed line ends", "1\n2\r\n3\r4\n", {1, 2, 3, 4}},
      {"an empty LF line is a value of 0", "5\n\n", {5, 0}},
      {"LF CR is two line ends", "5\n\r", {5, 0}},
      {"Ctrl-Z ends the file whatever follows",
       "144000,41\r\n\x1A"
       "99,\r\n1",
       {144000, 41}},
      {"a thousands separator splits a value", "1,234,5", {1, 234, 5}},
      {"text and an empty value read as 0", "ABC,,7", {0, 0, 7}},
      {"an empty line is a value of 0", "5\r\n\r\n", {5, 0}},
      {"a line of blanks is a value of 0", "5\r\n   \r\n", {5, 0}},
      {"blanks after the last value", "  7  \r\n", {7}},
      {"the longest leading number", "12abc 1.2.3 5-3", {12, 1.2f, 5}},
      // A NUL byte ends the number as a letter does; the rest of the value is not read.
      {"a NUL byte ends the number",
       std::string("80\0"
                   "6500,41\r\n\0"
                   "5",
                   14),
       {80, 41, 0}},
      {"signs and a point without a leading zero", "-.5,+3.25x,-0", {-0.5f, 3.25f, 0}},
      {"a sign or a point alone", "+,.,-", {0, 0, 0}},
      {"tabs inside a value are ignored", "\t4\t2,\n", {42, 0}},
      // Exponents as the keyboard takes them: E or D, either case, an optional sign.
      {"exponents", "1.5E5,2E-3,1e+2,2.5d1,-4D0", {150000, 0.002f, 100, 25, -4}},
      {"a letter E without digits ends the number", "5E,E,5E+,.5ex", {5, 0, 5, 0.5f}},
      {"an exponent below the range reads as 0", "1E-60", {0}},
      {"48 values on one line",
       "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,29,30,31,32,"
       "33,34,35,36,37,38,39,40,41,42,43,44,45,46,47,48",
       {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16,
        17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32,
        33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48}},
      // The largest single-precision value, written out, still reads.
      {"the top of the range", "340282346638528859811704183484516925440", {3.4028234663852886e38f}},
      {"a fraction below the range reads as 0", "0." + std::string(60, '0') + "1", {0}},
      {"nothing at all", "", {}},
      {"nothing before the Ctrl-Z",
       "\x1A"
       "1,2",
       {}},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.what);
    ReferenceFileReader reader(c.bytes, kPlaces);
    for (float expected : c.values) {
      ASSERT_FALSE(reader.atEnd());
      EXPECT_EQ(reader.readNumber(), expected);
    }
    EXPECT_TRUE(reader.atEnd());
  }
}

TEST(ReferenceFileReaderTest, ReadingPastTheEndStopsAtTheFilesPlace) {
  // Blanks still count as something left, but no value is found in them.
  for (const std::string bytes : {"", "   ", "\x1A",
                                  "  \x1A"
                                  "7"}) {
    ReferenceFileReader reader(bytes, kPlaces);
    try {
      reader.readNumber();
      ADD_FAILURE() << "no error for \"" << bytes << "\"";
    } catch (const ProgramError& error) {
      EXPECT_STREQ(error.what(), "Input past end of file");
      EXPECT_EQ(error.place().offset, 0x0018);
    }
  }
}

TEST(ReferenceFileReaderTest, AValueBeyondSinglePrecisionIsAnOverflow) {
  const std::string tooLarge[] = {"1" + std::string(39, '0'),
                                  "-1" + std::string(45, '9') + ".5",
                                  "340282357000000000000000000000000000000",
                                  "1E39",
                                  "-2.5D40",
                                  "1E999999999999"};
  for (const std::string& bytes : tooLarge) {
    ReferenceFileReader reader(bytes, kPlaces);
    try {
      reader.readNumber();
      ADD_FAILURE() << "no overflow for " << bytes;
    } catch (const ProgramError& error) {
      EXPECT_STREQ(error.what(), "Overflow");
      EXPECT_EQ(error.place().offset, 0x001C);
    }
  }
}

// A folder of data files for the cases that need a real file.
struct FileFolder {
  // The locked file is opened up again before the folder goes.
  ~FileFolder() {
    std::error_code ignored;
    fs::permissions(path / "LOCKED.SEQ", fs::perms::owner_all, ignored);
  }
  test_support::TemporaryFolder temporary{"reader-test"};
  fs::path path = temporary.path();
};

std::string stopMessage(const fs::path& folder, const char* name) {
  try {
    ReferenceFileReader reader;
    reader.open(name, kPlaces, folder);
    while (!reader.atEnd()) reader.readNumber();
    return "no error";
  } catch (const ProgramError& error) {
    return error.what();
  }
}

TEST(ReferenceFileReaderTest, OpensARegularFileInAnyLetterCaseAndReadsItInChunks) {
  FileFolder folder;
  std::string content;
  for (int i = 1; i <= 2000; ++i) content += std::to_string(i) + ",";
  std::ofstream(folder.path / "valimits.seq", std::ios::binary) << content
                                                                << "\r\n\x1A"
                                                                   "junk";

  ReferenceFileReader reader;
  reader.open("VALIMITS.SEQ", kPlaces, folder.path);
  float sum = 0;
  int count = 0;
  while (!reader.atEnd()) {
    sum += reader.readNumber();
    ++count;
  }
  // 2000 values, and the empty one between the last comma and the line end.
  EXPECT_EQ(count, 2001);
  EXPECT_EQ(sum, 2001000.0f);
}

TEST(ReferenceFileReaderTest, WhatIsNotAReadableFileStopsInsteadOfWaiting) {
  FileFolder folder;
  fs::create_directory(folder.path / "FOLDER.SEQ");
  ASSERT_EQ(::mkfifo((folder.path / "PIPE.SEQ").c_str(), 0600), 0);
  std::ofstream(folder.path / "LOCKED.SEQ") << "1,2\r\n";
  fs::permissions(folder.path / "LOCKED.SEQ", fs::perms::none);

  EXPECT_EQ(stopMessage(folder.path, "MISSING.SEQ"), "File not found");
  EXPECT_EQ(stopMessage(folder.path, "FOLDER.SEQ"), "File not found");
  EXPECT_EQ(stopMessage(folder.path, "PIPE.SEQ"), "File not found");
  if (::geteuid() != 0) {  // root reads a file whatever its permissions say
    EXPECT_EQ(stopMessage(folder.path, "LOCKED.SEQ"), "Disk-media error");
  }
}

}  // namespace
}  // namespace pyrelkin
