#include "app/session_keeper.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <utility>

#include "app/kept_buyer.hpp"
#include "batch/input_error.hpp"
#include "batch/subcommands.hpp"
#include "console/host/atomic_file.hpp"
#include "console/outside_text.hpp"
#include "console/terminal/terminal_restore.hpp"

namespace pyrelkin {

namespace {

constexpr std::size_t kShownPathLength = 4096;
constexpr std::string_view kSuffix = ".json";

std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::string(value) : std::string();
}

// A path as messages show it: the home folder as "~", control characters as '?'.
std::string shownPath(const std::string& path) {
  const std::string home = environment("HOME");
  std::string shown = path;
  if (!home.empty() && home != "/" && shown.rfind(home + "/", 0) == 0) {
    // Built up, not "~" + ...: GCC 12 at -O3 takes that for an overlapping copy (a false
    // -Wrestrict).
    std::string abbreviated(1, '~');
    abbreviated.append(shown, home.size());
    shown = std::move(abbreviated);
  }
  return utf8TextFrom(shown, kShownPathLength, ControlCharacters::marked);
}

// The kept session most recently changed in folder: its name, or empty when there is none.
std::string newestKept(const std::string& folder) {
  DIR* directory = ::opendir(folder.c_str());
  if (directory == nullptr) return {};
  std::string newest;
  timespec newestTime{};
  while (const dirent* entry = ::readdir(directory)) {
    const std::string_view name = entry->d_name;
    if (name.empty() || name.front() == '.' || name.size() <= kSuffix.size() ||
        name.substr(name.size() - kSuffix.size()) != kSuffix) {
      continue;
    }
    struct stat seen {};
    if (::fstatat(::dirfd(directory), entry->d_name, &seen, 0) != 0 || !S_ISREG(seen.st_mode)) {
      continue;
    }
    const timespec changed = seen.st_mtim;
    // The latest change; of two at the same moment, the later name (the later start).
    const bool later = newest.empty() || changed.tv_sec > newestTime.tv_sec ||
                       (changed.tv_sec == newestTime.tv_sec &&
                        (changed.tv_nsec > newestTime.tv_nsec ||
                         (changed.tv_nsec == newestTime.tv_nsec && name > newest)));
    if (later) {
      newest = name;
      newestTime = changed;
    }
  }
  ::closedir(directory);
  return newest;
}

KeptFile fileAt(const std::string& path) {
  const std::filesystem::path p(path);
  KeptFile file;
  file.folder = p.has_parent_path() ? p.parent_path().string() : std::string(".");
  file.name = p.filename().string();
  return file;
}

}  // namespace

std::string keptSessionsFolder() {
  std::string base = environment("XDG_STATE_HOME");
  if (base.empty() || base.front() != '/') {
    const std::string home = environment("HOME");
    if (home.empty()) return {};
    base = home + "/.local/state";
  }
  return base + "/pyrelkin";
}

KeptFile newSessionFile(const std::string& folder) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  char started[32];
  std::strftime(started, sizeof started, "%Y-%m-%d-%H%M%S", &local);
  KeptFile file;
  file.folder = folder;
  file.name = std::string(started) + "-" + std::to_string(::getpid()) + std::string(kSuffix);
  file.takeUpCommand = "pyrelkin --recover";
  return file;
}

SessionKeeper::SessionKeeper(KeptFile file, std::string id, bool onDisk)
    : file_(std::move(file)), id_(std::move(id)), onDisk_(onDisk) {
  prepareEndMessage();
}

SessionKeeper::~SessionKeeper() { terminal_restore::setEndMessage({}); }

void SessionKeeper::keep(const ProgramState& state) {
  // No file is made before the first figure: a session with nothing typed leaves nothing.
  if (!onDisk_ && !holdsFigures(state)) return;
  int failed = 0;
  std::string where = file_.folder;
  if (file_.folder.empty()) {
    fault_ = "no home folder (neither XDG_STATE_HOME nor HOME is set)";
    prepareEndMessage();
    return;
  }
  if (!file_.office) failed = makePrivateFolder(file_.folder);
  if (failed == 0) {
    where = file_.folder + "/" + file_.name;
    failed = replaceFileAtomically(file_.folder, file_.name, keptBuyerText(state, id_), file_.mode);
  }
  if (failed == 0) {
    onDisk_ = true;
    keptHere_ = true;
    fault_.clear();
  } else {
    fault_ = pyrelkin::shownPath(where) + ": " + std::strerror(failed);
  }
  prepareEndMessage();
}

void SessionKeeper::sessionEnded() {
  ended_ = true;
  if (!file_.office && onDisk_) {
    const std::string path = file_.folder + "/" + file_.name;
    ::unlink(path.c_str());
    onDisk_ = false;
  }
  prepareEndMessage();
}

std::string SessionKeeper::shownPath() const {
  return pyrelkin::shownPath(file_.folder + "/" + file_.name);
}

std::string SessionKeeper::endLine() const {
  if (!fault_.empty()) {
    if (onDisk_ && !ended_) {
      return "pyrelkin: the last figures typed could not be kept: " + fault_ + "; " +
             file_.takeUpCommand + " takes up the ones kept before in " + shownPath() + "\n";
    }
    return "pyrelkin: nothing typed could be kept: " + fault_ + "\n";
  }
  // A file taken up is named once this session has kept its own figures in it.
  if (ended_ || !keptHere_) return {};
  return "pyrelkin: the figures typed are kept in " + shownPath() + "; " + file_.takeUpCommand +
         " takes them up again\n";
}

void SessionKeeper::prepareEndMessage() const { terminal_restore::setEndMessage(endLine()); }

std::variant<std::unique_ptr<SessionKeeper>, int> startKeeping(const StartInteractive& start,
                                                               ProgramState& state,
                                                               std::FILE* err) {
  using TakeUp = StartInteractive::TakeUp;
  const std::string folder = keptSessionsFolder();
  if (start.takeUp == TakeUp::nothing) {
    return std::make_unique<SessionKeeper>(newSessionFile(folder), std::string(), false);
  }
  std::string path = start.file;
  if (start.takeUp == TakeUp::newestKept) {
    const std::string newest = folder.empty() ? std::string() : newestKept(folder);
    if (newest.empty()) {
      std::fprintf(err, "pyrelkin: no kept figures to take up in %s\n",
                   pyrelkin::shownPath(folder).c_str());
      return exit_status::kDataError;
    }
    path = folder + "/" + newest;
  }
  KeptFile file = fileAt(path);
  const std::string shown = pyrelkin::shownPath(path);
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) {
    std::fprintf(err, "pyrelkin: %s: %s\n", shown.c_str(), std::strerror(errno));
    return exit_status::kDataError;
  }
  std::string id;
  try {
    InputBuffer input(descriptor);
    id = takeUpBuyerFile(input, state);
  } catch (const InputError& error) {
    ::close(descriptor);
    std::fprintf(err, "pyrelkin: %s\n", inputErrorText(shown, error).c_str());
    return exit_status::kDataError;
  }
  struct stat seen {};
  if (::fstat(descriptor, &seen) == 0) file.mode = seen.st_mode & 07777;
  ::close(descriptor);
  if (start.takeUp == TakeUp::officeFile) {
    file.office = true;
    file.takeUpCommand = "pyrelkin --buyer " + shown;
  } else {
    // The session's own file from now on: made readable by its owner only as it changes.
    file.mode = 0600;
    const bool inFolder =
        start.takeUp == TakeUp::newestKept || std::filesystem::path(path).parent_path() == folder;
    file.takeUpCommand = inFolder ? "pyrelkin --recover" : "pyrelkin --recover " + shown;
  }
  return std::make_unique<SessionKeeper>(std::move(file), std::move(id), true);
}

}  // namespace pyrelkin
