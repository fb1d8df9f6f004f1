#pragma once

// Folders and files for tests that need real ones: a fresh folder under the system's temporary
// folder, removed again with everything in it. Header-only, so that every test binary (the
// end-to-end harness too) can use it without linking more.

#include <stdlib.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>

namespace pyrelkin::test_support {

// Makes a new, empty folder named prefix-XXXXXX under TMPDIR (or /tmp). Throws on failure.
inline std::filesystem::path makeTemporaryFolder(std::string_view prefix) {
  std::error_code error;
  std::filesystem::path base = std::filesystem::temp_directory_path(error);
  if (error) base = "/tmp";
  std::string pattern = (base / (std::string(prefix) + "-XXXXXX")).string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    throw std::system_error(errno, std::generic_category(), "mkdtemp " + pattern);
  }
  return pattern;
}

// The whole content of a file, empty when it cannot be read.
inline std::string readFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  return content.str();
}

inline void writeFile(const std::filesystem::path& file, std::string_view content) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
}

// A temporary folder for the length of one test.
class TemporaryFolder {
 public:
  explicit TemporaryFolder(std::string_view prefix = "pyrelkin-test")
      : path_(makeTemporaryFolder(prefix)) {}
  ~TemporaryFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path file(std::string_view name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

// A temporary folder that is the working directory for the length of one test; the previous
// working directory comes back before the folder is removed.
class TemporaryWorkingFolder : public TemporaryFolder {
 public:
  explicit TemporaryWorkingFolder(std::string_view prefix = "pyrelkin-test")
      : TemporaryFolder(prefix), previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(path());
  }
  ~TemporaryWorkingFolder() {
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
  }

 private:
  std::filesystem::path previous_;
};

}  // namespace pyrelkin::test_support
