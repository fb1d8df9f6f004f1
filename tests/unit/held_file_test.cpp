// A private folder is opened only when it is the process's own, and a file held by one open
// keeps being held across the replacements that put a new file in its place.

#include "console/host/held_file.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "console/host/atomic_file.hpp"

namespace pyrelkin {
namespace {

namespace fs = std::filesystem;

class Scratch : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "pyrelkin-held-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  fs::path root_;
};

using PrivateFolder = Scratch;
using HeldFiles = Scratch;

TEST_F(PrivateFolder, IsOpenedOnlyWhenItIsTheProcesssOwn) {
  const struct {
    const char* name;
    mode_t mode;  // 0: nothing there
    bool link;
    bool make;
    int error;
  } cases[] = {
      {"missing", 0, false, false, ENOENT},
      {"made", 0, false, true, 0},
      {"own", 0700, false, false, 0},
      {"own-readable", 0755, false, false, 0},
      {"group-writable", 0770, false, false, EPERM},
      {"others-writable-sticky", 01777, false, true, EPERM},
      {"link-to-own", 0700, true, true, ELOOP},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path folder = root_ / c.name / "kept";
    fs::create_directories(folder.parent_path());
    if (c.mode != 0) {
      const fs::path made = c.link ? root_ / c.name / "target" : folder;
      ASSERT_EQ(::mkdir(made.c_str(), 0700), 0);
      ASSERT_EQ(::chmod(made.c_str(), c.mode), 0);
      if (c.link) fs::create_directory_symlink(made, folder);
    }
    const FolderOpening opened = openPrivateFolder(folder.string(), c.make);
    EXPECT_EQ(opened.error, c.error);
    EXPECT_EQ(opened.folder.open(), c.error == 0);
    struct stat seen {};
    if (c.mode != 0 && ::stat(folder.c_str(), &seen) == 0) {
      EXPECT_EQ(seen.st_mode & 07777, c.mode);  // never changed
    }
    if (std::string(c.name) == "made") {
      ASSERT_EQ(::stat(folder.c_str(), &seen), 0);
      EXPECT_EQ(seen.st_mode & 0077, 0u);
    }
  }
  // A plain file where the folder should be.
  std::ofstream(root_ / "file") << "x";
  EXPECT_EQ(openPrivateFolder((root_ / "file").string(), true).error, ENOTDIR);
  // Another user's folder (root alone can make one).
  if (::geteuid() == 0) {
    const fs::path foreign = root_ / "foreign";
    ASSERT_EQ(::mkdir(foreign.c_str(), 0700), 0);
    ASSERT_EQ(::chown(foreign.c_str(), 65534, 65534), 0);
    EXPECT_EQ(openPrivateFolder(foreign.string(), true).error, EPERM);
  }
}

TEST_F(HeldFiles, TheHoldPassesOnToEachFileReplacingItsContent) {
  const FolderOpening folder = openPrivateFolder(root_.string(), false);
  ASSERT_EQ(folder.error, 0);
  const int dir = folder.folder.get();
  std::ofstream(root_ / "kept.json") << "{}\n";
  constexpr int kFlags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK;

  HeldFile first = openHeld(dir, "kept.json", kFlags, true);
  ASSERT_TRUE(first.held);
  // Another open description of the same file finds it held, and by whom.
  const HeldFile second = openHeld(dir, "kept.json", kFlags, true);
  EXPECT_TRUE(second.busy);
  EXPECT_FALSE(second.held);
  EXPECT_TRUE(second.file.open());  // still to be read
  ASSERT_TRUE(second.heldBy.has_value());
  EXPECT_EQ(second.heldBy->pid, ::getpid());
  EXPECT_EQ(second.heldBy->user, ::geteuid());

  // Replaced: the new file comes held, and the old hold let go leaves no gap.
  Replacement replaced = replaceFileAtomically(dir, "kept.json", "{\"annualSalary\": 1}\n", {});
  ASSERT_EQ(replaced.error, 0);
  first.file.reset();
  EXPECT_TRUE(openHeld(dir, "kept.json", kFlags, true).busy);
  replaced.file.reset();
  EXPECT_TRUE(openHeld(dir, "kept.json", kFlags, true).held);

  // Not asked to hold, or not a plain file: opened and not locked; a link is not opened.
  EXPECT_FALSE(openHeld(dir, "kept.json", kFlags, false).held);
  fs::create_symlink(root_ / "kept.json", root_ / "link.json");
  EXPECT_EQ(openHeld(dir, "link.json", kFlags, true).error, ELOOP);
  ASSERT_EQ(::mkfifo((root_ / "fifo.json").c_str(), 0600), 0);
  const HeldFile fifo = openHeld(dir, "fifo.json", kFlags, true);
  EXPECT_TRUE(fifo.file.open());
  EXPECT_FALSE(fifo.held || fifo.busy);
}

}  // namespace
}  // namespace pyrelkin
