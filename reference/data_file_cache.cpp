#include "reference/data_file_cache.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <optional>

#include "console/devices/file_lookup.hpp"
#include "reference/reference_loaders.hpp"

namespace pyrelkin {

namespace {

// The file's stamp as it stands now, by the same lookup the reader opens it by; nothing when
// it is not found.
template <typename Stamp>
std::optional<Stamp> stampOf(const DataFile& file, const std::string& folder) {
  const auto path = findOfficeFile(file.name, folder);
  if (!path) return std::nullopt;
  struct stat status {};
  if (::stat(path->c_str(), &status) != 0) return std::nullopt;
  return Stamp{*path, status.st_dev, status.st_ino, status.st_size, status.st_mtim};
}

template <typename Stamp>
bool same(const Stamp& a, const Stamp& b) {
  return a.path == b.path && a.device == b.device && a.inode == b.inode && a.size == b.size &&
         a.modified.tv_sec == b.modified.tv_sec && a.modified.tv_nsec == b.modified.tv_nsec;
}

}  // namespace

DataValues DataFileCache::read(const DataFile& file, const std::string& folder) {
  // Stamped before the read: a file changed while it is read is read again next time.
  const auto stamp = stampOf<Stamp>(file, folder);
  const auto kept = std::find_if(kept_.begin(), kept_.end(), [&](const Kept& entry) {
    return entry.name == file.name && entry.folder == folder;
  });
  if (stamp && kept != kept_.end() && same(kept->stamp, *stamp)) return kept->values;
  if (kept != kept_.end()) kept_.erase(kept);
  DataValues values = readDataFile(file, folder);
  if (stamp) {
    if (kept_.size() == kMostKept) kept_.clear();
    kept_.push_back(Kept{folder, std::string(file.name), *stamp, values});
  }
  return values;
}

}  // namespace pyrelkin
