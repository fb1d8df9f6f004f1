// A file that is not the program's own, replaced in its folder only while it may be, and with
// nothing else in the folder touched.

#include "console/host/file_in_place.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace pyrelkin {
namespace {

namespace fs = std::filesystem;

// Runs the in-place replacement of a file against a real scratch folder and checks the file, the
// folder's names and the refusal given. SetUp makes the folder, puts buyer.json in it and opens a
// descriptor on the folder; the calls under test work through that descriptor and a bare name,
// while the helpers go by path. A snapshot taken by seen() supplies the mode and group for a
// replacement, and two snapshots taken around a change are what a refusal is judged from.
class FileInPlace : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the X's, so the pattern has to be a writable string.
    std::string pattern = (fs::temp_directory_path() / "pyrelkin-in-place-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    write("buyer.json", "{\"annualSalary\": 45000.00}\n");
    ::chmod((folder_ / "buyer.json").c_str(), 0640);
    descriptor_ = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(descriptor_, 0);
  }
  void TearDown() override {
    ::close(descriptor_);
    ::chmod(folder_.c_str(), 0700);
    // Removing entries needs a writable folder, so the mode is put back first in case a test ended
    // with it at 0500.
    fs::remove_all(folder_);
  }

  // Truncating an existing file keeps its inode, mode and owner; only the bytes change.
  void write(const std::string& name, const std::string& text) const {
    std::ofstream(folder_ / name, std::ios::trunc) << text;
  }
  std::string read(const std::string& name) const {
    std::ifstream in(folder_ / name);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  // Sorted because directory iteration has no set order.
  std::vector<std::string> names() const {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(folder_)) {
      found.push_back(entry.path().filename().string());
    }
    std::sort(found.begin(), found.end());
    return found;
  }
  std::optional<FileAsSeen> seen() const { return fileAsSeen(descriptor_, "buyer.json", 4096); }
  InPlaceReplacement replace(std::function<bool(int)> goOn) const {
    const std::optional<FileAsSeen> file = seen();
    return replaceFileInPlace(descriptor_, "buyer.json", "{\"annualSalary\": 52000}\n",
                              InPlaceTerms{file->mode, file->group, std::move(goOn)});
  }

  fs::path folder_;
  int descriptor_ = -1;
};

TEST_F(FileInPlace, ReplacesTheFileWithItsModeAndGroupAndNothingBeside) {
  const std::optional<FileAsSeen> before = seen();
  const InPlaceReplacement replaced = replace({});
  EXPECT_EQ(replaced.error, 0);
  // On success the result carries an open descriptor, which the caller has to close.
  ASSERT_GE(replaced.file, 0);
  ::close(replaced.file);
  const std::optional<FileAsSeen> after = seen();
  ASSERT_TRUE(after);
  EXPECT_EQ(after->bytes, "{\"annualSalary\": 52000}\n");
  EXPECT_EQ(after->mode, 0640u);
  EXPECT_EQ(after->group, before->group);
  EXPECT_EQ(after->owner, before->owner);
  EXPECT_EQ(names(), std::vector<std::string>{"buyer.json"});
}

// The last word before the rename, and a copy's name already taken, leave the file and the
// folder as they were.
TEST_F(FileInPlace, AReplacementStoppedLeavesTheFolderAsItWas) {
  // Built from this process's own id, as the replacement's copy is: process 1234 gives
  // ".buyer.json.1234.new".
  const std::string theirs = "." + std::string("buyer.json.") + std::to_string(::getpid()) + ".new";
  const struct {
    const char* name;
    bool nameTaken;
    int error;
  } cases[] = {{"stopped before the rename", false, ECANCELED},
               {"the copy's name taken", true, EEXIST}};
  // The order matters: the second case leaves its extra file behind, and the first expects
  // buyer.json alone.
  for (const auto& c : cases) {
    if (c.nameTaken) write(theirs, "someone's");
    // With the name taken the error is EEXIST although this callback refuses too, so the copy is
    // created before the callback has its say.
    const InPlaceReplacement replaced = replace([](int) { return false; });
    EXPECT_EQ(replaced.error, c.error) << c.name;
    EXPECT_EQ(replaced.file, -1) << c.name;
    EXPECT_EQ(read("buyer.json"), "{\"annualSalary\": 45000.00}\n") << c.name;
    if (c.nameTaken) {
      EXPECT_EQ(read(theirs), "someone's");
      // The dot sorts before 'b', so the hidden name comes first.
      EXPECT_EQ(names(), (std::vector<std::string>{theirs, "buyer.json"}));
    } else {
      EXPECT_EQ(names(), std::vector<std::string>{"buyer.json"}) << c.name;
    }
  }
}

TEST_F(FileInPlace, ARefusalNamesWhatKeepsTheFileFromBeingReplaced) {
  // Unknown as read or written: counted as changed.
  EXPECT_EQ(refusalToReplace(descriptor_, seen(), std::nullopt), InPlaceRefusal::changed);
  // Only root can give a file away, and root is not stopped by a 0500 folder, so each run skips
  // one of these two cases.
  const bool root = ::geteuid() == 0;
  const struct {
    const char* name;
    std::function<void()> change;
    bool runs;
    InPlaceRefusal refusal;
  } cases[] = {
      {"as read", [] {}, true, InPlaceRefusal::none},
      {"made read-only", [&] { ::chmod((folder_ / "buyer.json").c_str(), 0444); }, true,
       InPlaceRefusal::readOnly},
      {"given to another user",
       [&] { ASSERT_EQ(::chown((folder_ / "buyer.json").c_str(), 65534, 65534), 0); }, root,
       InPlaceRefusal::anotherUsers},
      {"in a folder closed to the user", [&] { ::chmod(folder_.c_str(), 0500); }, !root,
       InPlaceRefusal::closedFolder},
      {"given a second name",
       [&] { fs::create_hard_link(folder_ / "buyer.json", folder_ / "copy.json"); }, true,
       InPlaceRefusal::otherNames},
      {"rewritten", [&] { write("buyer.json", "{\"annualSalary\": 7}\n"); }, true,
       InPlaceRefusal::changed},
      {"replaced by the same bytes",
       [&] {
         // Same bytes, but the rename puts another inode under the name: equal content alone does
         // not count as unchanged.
         write("new.json", "{\"annualSalary\": 45000.00}\n");
         fs::rename(folder_ / "new.json", folder_ / "buyer.json");
       },
       true, InPlaceRefusal::changed},
      {"removed", [&] { fs::remove(folder_ / "buyer.json"); }, true, InPlaceRefusal::removed},
  };
  for (const auto& c : cases) {
    if (!c.runs) continue;
    // Each from the file as read.
    ::chmod(folder_.c_str(), 0700);
    std::error_code ignored;
    fs::remove(folder_ / "copy.json", ignored);
    // Removed rather than rewritten: a file left at 0444 could not be opened for writing by an
    // ordinary user, and a rewrite would keep a changed owner.
    fs::remove(folder_ / "buyer.json", ignored);
    write("buyer.json", "{\"annualSalary\": 45000.00}\n");
    ::chmod((folder_ / "buyer.json").c_str(), 0640);
    // Taken after the reset and before the change, so the change is all that separates it from the
    // second snapshot below.
    const std::optional<FileAsSeen> asRead = seen();
    c.change();
    EXPECT_EQ(refusalToReplace(descriptor_, seen(), asRead), c.refusal) << c.name;
  }
}

}  // namespace
}  // namespace pyrelkin
