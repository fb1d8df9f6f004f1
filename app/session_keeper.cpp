#include "app/session_keeper.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "app/interrupted_keeps.hpp"
#include "app/kept_buyer.hpp"
#include "app/written_back.hpp"
#include "batch/input_error.hpp"
#include "batch/subcommands.hpp"
#include "console/host/atomic_file.hpp"
#include "console/host/file_in_place.hpp"
#include "console/host/held_file.hpp"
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
  // The slash in the match keeps a HOME of /home/ann from shortening /home/anna/x; /home/ann/x
  // loses its first 9 characters and becomes ~/x.
  if (!home.empty() && home != "/" && shown.rfind(home + "/", 0) == 0) {
    // Built up, not "~" + ...: GCC 12 at -O3 takes that for an overlapping copy (a false
    // -Wrestrict).
    std::string abbreviated(1, '~');
    abbreviated.append(shown, home.size());
    shown = std::move(abbreviated);
  }
  return utf8TextFrom(shown, kShownPathLength, ControlCharacters::marked);
}

// Why a keep failed, in words: the kept folder's own refusals (openPrivateFolder) said as what
// they are, any other the system's words.
std::string faultText(int error) {
  if (error == ELOOP) return "the kept folder is a link, which is not followed";
  if (error == EPERM) return "the kept folder is not this user's own, or others may write in it";
  return std::strerror(error);
}

// A kept file holds figures when its JSON object has any field besides its id: a file of
// "{}", or of an id alone, holds nothing to take up.
bool keptFileHoldsFigures(const nlohmann::json& object) {
  for (const auto& [field, value] : object.items()) {
    if (field != "id") return true;
  }
  return false;
}

// What --kept, --recover alone and the line after choice H know of one kept file.
struct KeptSession {
  std::string name;
  timespec changed{};
  bool readable = false;  // one JSON object
  bool figures = false;
  std::string id;      // as shown on the terminal
  std::string salary;  // as the file holds it
};

constexpr std::size_t kLongestKeptFile = std::size_t{1} << 20;
constexpr std::size_t kShownIdLength = 60;

// A kept file's text: its first MiB (a buyer file is a few hundred bytes).
std::string keptText(int folder, const char* name) {
  const int descriptor = ::openat(folder, name, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
  if (descriptor < 0) return {};
  std::string text;
  char chunk[4096];
  ssize_t count = 0;
  while (text.size() < kLongestKeptFile &&
         ((count = ::read(descriptor, chunk, sizeof chunk)) > 0 || (count < 0 && errno == EINTR))) {
    if (count > 0) text.append(chunk, static_cast<std::size_t>(count));
  }
  ::close(descriptor);
  return text;
}

// The regular file name in the folder open at folder as it is now (a link is not followed), its
// first MiB and one byte more; none when there is no such file.
std::optional<FileOnDisk> fileOnDisk(int folder, const std::string& name) {
  const int descriptor =
      ::openat(folder, name.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (descriptor < 0) return std::nullopt;
  struct stat seen {};
  std::optional<FileOnDisk> file;
  if (::fstat(descriptor, &seen) == 0 && S_ISREG(seen.st_mode)) {
    file = FileOnDisk{seen.st_dev, seen.st_ino, {}};
    char chunk[4096];
    ssize_t count = 0;
    while (
        file->bytes.size() <= kLongestKeptFile &&
        ((count = ::read(descriptor, chunk, sizeof chunk)) > 0 || (count < 0 && errno == EINTR))) {
      if (count > 0) file->bytes.append(chunk, static_cast<std::size_t>(count));
    }
    if (count < 0) file.reset();
  }
  ::close(descriptor);
  return file;
}

// Whether path names the folder open at folder, however it is written.
bool sameFolder(int folder, const std::string& path) {
  struct stat first {};
  struct stat second {};
  return folder >= 0 && ::fstat(folder, &first) == 0 && ::stat(path.c_str(), &second) == 0 &&
         S_ISDIR(second.st_mode) && first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

KeptSession keptSession(int folder, const char* name, timespec changed) {
  KeptSession session;
  session.name = name;
  session.changed = changed;
  const nlohmann::json object = nlohmann::json::parse(keptText(folder, name), nullptr, false);
  if (object.is_discarded() || !object.is_object()) return session;
  session.readable = true;
  session.figures = keptFileHoldsFigures(object);
  const auto id = object.find("id");
  if (id != object.end() && id->is_string()) {
    session.id = utf8TextFrom(id->get<std::string>(), kShownIdLength, ControlCharacters::marked);
  }
  const auto salary = object.find("annualSalary");
  if (salary != object.end() && salary->is_number()) session.salary = salary->dump();
  return session;
}

// The kept files of the folder open at folder (regular files named *.json, not hidden, no
// link followed), newest first: by their last change; of two at the same moment, the later
// name (the later start).
std::vector<KeptSession> keptSessions(int folder) {
  std::vector<KeptSession> sessions;
  const int listing = folder >= 0 ? ::dup(folder) : -1;
  DIR* directory = listing >= 0 ? ::fdopendir(listing) : nullptr;
  if (directory == nullptr) {
    if (listing >= 0) ::close(listing);
    return sessions;
  }
  ::rewinddir(directory);
  while (const dirent* entry = ::readdir(directory)) {
    const std::string_view name = entry->d_name;
    if (name.empty() || name.front() == '.' || name.size() <= kSuffix.size() ||
        name.substr(name.size() - kSuffix.size()) != kSuffix) {
      continue;
    }
    struct stat seen {};
    if (::fstatat(folder, entry->d_name, &seen, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(seen.st_mode)) {
      continue;
    }
    sessions.push_back(keptSession(folder, entry->d_name, seen.st_mtim));
  }
  ::closedir(directory);
  std::sort(sessions.begin(), sessions.end(), [](const KeptSession& a, const KeptSession& b) {
    if (a.changed.tv_sec != b.changed.tv_sec) return a.changed.tv_sec > b.changed.tv_sec;
    if (a.changed.tv_nsec != b.changed.tv_nsec) return a.changed.tv_nsec > b.changed.tv_nsec;
    return a.name > b.name;
  });
  return sessions;
}

// The kept files of folder that hold figures, newest first, leaving out the one named except.
std::vector<KeptSession> keptFigures(int folder, std::string_view except = {}) {
  std::vector<KeptSession> sessions = keptSessions(folder);
  std::erase_if(sessions, [&](const KeptSession& s) { return !s.figures || s.name == except; });
  return sessions;
}

// The newest kept file that holds figures: its name, or empty when there is none.
std::string newestKept(int folder) {
  const std::vector<KeptSession> sessions = keptFigures(folder);
  return sessions.empty() ? std::string() : sessions.front().name;
}

// After choice H, the line that names what earlier sessions kept in the folder (this
// session's own file left out), with the commands that take it up and list it; empty when
// they kept nothing.
std::string earlierSessionsLine(const std::string& folder, std::string_view own,
                                const std::string& command) {
  const FolderOpening kept = openPrivateFolder(folder, false);
  if (kept.error != 0) return {};
  const std::vector<KeptSession> earlier = keptFigures(kept.folder.get(), own);
  if (earlier.empty()) return {};
  if (earlier.size() == 1) {
    return "pyrelkin: the figures of an earlier session are kept in " +
           shownPath(folder + "/" + earlier.front().name) + "; " + command +
           " --recover takes them up again\n";
  }
  return "pyrelkin: the figures of " + std::to_string(earlier.size()) +
         " earlier sessions are kept in " + shownPath(folder) + " (the newest in " +
         utf8TextFrom(earlier.front().name, kShownPathLength, ControlCharacters::marked) + "); " +
         command + " --recover takes up the newest, " + command + " --kept lists them\n";
}

// Whether text is count digits.
bool digits(std::string_view text, std::size_t count) {
  return text.size() == count &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A character the shell takes as it stands in a word.
bool shellPlain(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         std::string_view("/._-+,:@%=").find(c) != std::string_view::npos;
}

KeptFile fileAt(const std::string& path) {
  const std::filesystem::path p(path);
  KeptFile file;
  // A bare name such as buyer.json has no parent, so its folder becomes the current one.
  file.folder = p.has_parent_path() ? p.parent_path().string() : std::string(".");
  file.name = p.filename().string();
  return file;
}

// Why an office's file is not written, in words that follow its name.
std::string notWrittenBecause(InPlaceRefusal refusal) {
  switch (refusal) {
    case InPlaceRefusal::readOnly:
      return "is read-only";
    case InPlaceRefusal::anotherUsers:
      return "belongs to another user";
    case InPlaceRefusal::closedFolder:
      return "is in a folder this user may not write in";
    case InPlaceRefusal::otherNames:
      return "has other names (hard links), which would keep the old figures";
    case InPlaceRefusal::changed:
      return "was changed by another program since it was read";
    case InPlaceRefusal::removed:
      return "was removed or replaced by another program since it was read";
    case InPlaceRefusal::none:
      break;
  }
  return {};
}

}  // namespace

std::string startedCommand(const char* argv0) {
  if (argv0 == nullptr || *argv0 == '\0') return "pyrelkin";
  const std::string shown = utf8TextFrom(argv0, kShownPathLength, ControlCharacters::marked);
  if (std::all_of(shown.begin(), shown.end(), shellPlain)) return shown;
  std::string quoted = "'";
  for (const char c : shown) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

bool isSessionFileName(std::string_view name) {
  // 2026-12-25-093112-4711.json
  if (name.size() <= 18 + kSuffix.size() || !name.ends_with(kSuffix)) return false;
  const std::string_view pid = name.substr(18, name.size() - 18 - kSuffix.size());
  return digits(name.substr(0, 4), 4) && name[4] == '-' && digits(name.substr(5, 2), 2) &&
         name[7] == '-' && digits(name.substr(8, 2), 2) && name[10] == '-' &&
         digits(name.substr(11, 6), 6) && name[17] == '-' && !pid.empty() &&
         digits(pid, pid.size());
}

void removeAgedSessionFiles(int folder, std::time_t now, const std::string& spared) {
  const int listing = ::dup(folder);
  DIR* directory = listing >= 0 ? ::fdopendir(listing) : nullptr;
  if (directory == nullptr) {
    if (listing >= 0) ::close(listing);
    return;
  }
  ::rewinddir(directory);
  const std::time_t oldest = now - kKeptSessionDays * 24 * 60 * 60;
  // The file to take up, known by its device and inode however its path is written.
  struct stat sparedFile {};
  const bool anySpared = !spared.empty() && ::stat(spared.c_str(), &sparedFile) == 0;
  while (const dirent* entry = ::readdir(directory)) {
    if (!isSessionFileName(entry->d_name)) continue;
    struct stat seen {};
    if (::fstatat(folder, entry->d_name, &seen, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(seen.st_mode) || seen.st_mtim.tv_sec >= oldest) {
      continue;
    }
    if (anySpared && seen.st_dev == sparedFile.st_dev && seen.st_ino == sparedFile.st_ino) {
      continue;
    }
    ::unlinkat(folder, entry->d_name, 0);
  }
  ::closedir(directory);
}

int listKeptFiles(std::FILE* out, std::FILE* err) {
  const std::string folder = keptSessionsFolder();
  if (folder.empty()) {
    std::fprintf(err, "pyrelkin: no kept folder (neither XDG_STATE_HOME nor HOME is set)\n");
    return exit_status::kDone;
  }
  const FolderOpening kept = openPrivateFolder(folder, false);
  if (kept.error != 0 && kept.error != ENOENT) {
    std::fprintf(err, "pyrelkin: %s: %s\n", pyrelkin::shownPath(folder).c_str(),
                 faultText(kept.error).c_str());
    return exit_status::kDone;
  }
  if (kept.error == 0) {
    finishInterruptedKeeps(kept.folder.get());
    removeAgedSessionFiles(kept.folder.get(), std::time(nullptr), {});
  }
  const std::vector<KeptSession> sessions = keptSessions(kept.folder.get());
  if (sessions.empty()) {
    std::fprintf(err, "pyrelkin: no kept figures in %s\n", pyrelkin::shownPath(folder).c_str());
    return exit_status::kDone;
  }
  for (const KeptSession& session : sessions) {
    std::tm local{};
    ::localtime_r(&session.changed.tv_sec, &local);
    char changed[32];
    std::strftime(changed, sizeof changed, "%Y-%m-%d %H:%M:%S", &local);
    std::string what;
    if (!session.readable) {
      what = "not a buyer file";
    } else if (!session.figures) {
      what = "no figures";
    } else {
      if (!session.id.empty()) what = "id " + session.id;
      if (!session.salary.empty())
        what += (what.empty() ? "" : ", ") + ("salary " + session.salary);
      if (what.empty()) what = "no salary yet";
    }
    std::fprintf(out, "%s  %s  %s\n", changed,
                 pyrelkin::shownPath(folder + "/" + session.name).c_str(), what.c_str());
  }
  errno = 0;
  if (std::fflush(out) == 0 && std::ferror(out) == 0) return exit_status::kDone;
  std::fprintf(err, "pyrelkin: standard output: %s\n", std::strerror(errno));
  return exit_status::kOutputError;
}

std::string keptSessionsFolder() {
  std::string base = environment("XDG_STATE_HOME");
  if (base.empty() || base.front() != '/') {
    const std::string home = environment("HOME");
    if (home.empty()) return {};
    base = home + "/.local/state";
  }
  return base + "/pyrelkin";
}

KeptFile newSessionFile(const std::string& folder, const std::string& command) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  char started[32];
  std::strftime(started, sizeof started, "%Y-%m-%d-%H%M%S", &local);
  KeptFile file;
  file.folder = folder;
  file.name = std::string(started) + "-" + std::to_string(::getpid()) + std::string(kSuffix);
  file.command = command;
  file.takeUpCommand = command + " --recover";
  return file;
}

SessionKeeper::SessionKeeper(KeptFile file, std::string id, bool onDisk, Descriptor keptFolder,
                             Descriptor held, std::optional<TakenUpText> taken)
    : file_(std::move(file)),
      id_(std::move(id)),
      onDisk_(onDisk),
      keptFolder_(std::move(keptFolder)),
      held_(std::move(held)),
      taken_(std::move(taken)) {
  prepareEndMessage();
}

std::string SessionKeeper::textOf(const ProgramState& state) const {
  if (!taken_) return keptBuyerText(state, id_);
  return writtenBackText(taken_->bytes, taken_->fields, keptBuyerFields(state, id_));
}

bool SessionKeeper::keptInOfficeFile(const std::string& text) {
  const std::string notWritten = writtenInOfficeFile(text);
  if (!notWritten.empty()) {
    // The figures go to a file of the session's own in the kept folder, which choice H leaves.
    officeNotWritten_ = shownPath() + " " + notWritten;
    held_.reset();
    file_ = newSessionFile(keptSessionsFolder(), file_.command);
    onDisk_ = false;
    keptHere_ = false;
    return false;
  }
  onDisk_ = true;
  keptHere_ = true;
  fault_.clear();
  prepareEndMessage();
  return true;
}

std::string SessionKeeper::writtenInOfficeFile(const std::string& text) {
  const int folder = ::open(file_.folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) return "could not be written (" + std::string(std::strerror(errno)) + ")";
  // Judged before anything is made in its folder, and again just before the rename.
  const std::optional<FileAsSeen> now = fileAsSeen(folder, file_.name, kLargestTakenUpFile);
  InPlaceRefusal refusal = refusalToReplace(folder, now, file_.seen);
  InPlaceReplacement replaced;
  if (refusal == InPlaceRefusal::none) {
    const InPlaceTerms terms{
        now->mode, now->group, [&](int openFolder) {
          refusal = refusalToReplace(
              openFolder, fileAsSeen(openFolder, file_.name, kLargestTakenUpFile), file_.seen);
          return refusal == InPlaceRefusal::none;
        }};
    replaced = replaceFileInPlace(folder, file_.name, text, terms);
  }
  // Known by what was just written, so that the next change finds it so.
  if (replaced.error == 0 && refusal == InPlaceRefusal::none) {
    file_.seen = fileAsSeen(folder, file_.name, kLargestTakenUpFile);
    if (file_.seen && file_.seen->bytes != text) file_.seen.reset();
  }
  // The new file carries the session's hold of the old one.
  if (replaced.file >= 0) held_ = Descriptor(replaced.file);
  ::close(folder);
  if (refusal != InPlaceRefusal::none) return notWrittenBecause(refusal);
  if (replaced.error != 0) {
    return "could not be written (" + std::string(std::strerror(replaced.error)) + ")";
  }
  return {};
}

// Clears the message, so that a signal arriving later does not report a session that is over.
SessionKeeper::~SessionKeeper() { terminal_restore::setEndMessage({}); }

int SessionKeeper::openKeptFolder() {
  // Opened once; again only when its path now names another folder (one removed and made
  // again during the session), so that what is typed is never kept in a folder gone.
  struct stat open {};
  struct stat named {};
  if (keptFolder_.open() && ::fstat(keptFolder_.get(), &open) == 0 &&
      ::fstatat(AT_FDCWD, file_.folder.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
      open.st_dev == named.st_dev && open.st_ino == named.st_ino) {
    return 0;
  }
  FolderOpening opened = openPrivateFolder(file_.folder, true);
  keptFolder_ = std::move(opened.folder);
  return opened.error;
}

void SessionKeeper::keep(const ProgramState& state) {
  // No file is made before the first figure: a session with nothing typed leaves nothing.
  if (!onDisk_ && !holdsFigures(state)) return;
  const std::string text = textOf(state);
  // An office's file takes the change if it may; else the session's own file does, from now on.
  if (file_.office && keptInOfficeFile(text)) return;
  int failed = 0;
  std::string where = file_.folder;
  if (file_.folder.empty()) {
    fault_ = "no home folder (neither XDG_STATE_HOME nor HOME is set)";
    prepareEndMessage();
    return;
  }
  failed = openKeptFolder();
  const int folder = keptFolder_.get();
  if (failed == 0) {
    where = file_.folder + "/" + file_.name;
    Replacement replaced = replaceFileAtomically(folder, file_.name, text, file_.mode);
    failed = replaced.error;
    // The new file carries the session's hold of the old one.
    if (failed == 0) held_ = std::move(replaced.file);
  }
  if (failed == 0) {
    onDisk_ = true;
    keptHere_ = true;
    fault_.clear();
    // Known by its device and inode, and the bytes just written, so that choice H removes
    // this file and no other put in its place.
    file_.own = fileOnDisk(folder, file_.name);
    if (file_.own && file_.own->bytes != text) file_.own.reset();
  } else {
    fault_ = pyrelkin::shownPath(where) + ": " + faultText(failed);
  }
  prepareEndMessage();
}

void SessionKeeper::sessionEnded() {
  ended_ = true;
  // Compared just before: a file another program put in its place, or changed, stays.
  // A file of the session's own that holds what the office's file could not take stays.
  bool removed = false;
  if (!file_.office && officeNotWritten_.empty() && onDisk_ && file_.own && keptFolder_.open() &&
      fileOnDisk(keptFolder_.get(), file_.name) == file_.own) {
    removed = ::unlinkat(keptFolder_.get(), file_.name.c_str(), 0) == 0;
    onDisk_ = false;
  }
  held_.reset();
  const std::string folder = keptSessionsFolder();
  earlierSessions_ = earlierSessionsLine(
      folder, file_.folder == folder && (removed || file_.office || !onDisk_) ? file_.name : "",
      file_.command);
  prepareEndMessage();
}
std::string SessionKeeper::shownPath() const {
  if (!file_.named.empty()) return pyrelkin::shownPath(file_.named);
  return pyrelkin::shownPath(file_.folder + "/" + file_.name);
}

std::string SessionKeeper::endLine() const {
  // Why the office's file does not hold them comes first.
  const bool turned = !officeNotWritten_.empty();
  const std::string why = turned ? officeNotWritten_ + ", so " : std::string();
  if (!fault_.empty()) {
    if (onDisk_ && (!ended_ || turned)) {
      return "pyrelkin: " + why + "the last figures typed could not be kept: " + fault_ + "; " +
             file_.takeUpCommand + " takes up the ones kept before in " + shownPath() + "\n";
    }
    return "pyrelkin: " + why + "nothing typed could be kept: " + fault_ + "\n";
  }
  if (ended_ && !turned) return earlierSessions_;
  // A file taken up is named once this session has kept its own figures in it.
  if (!keptHere_) return {};
  return "pyrelkin: " + why + "the figures typed are kept in " + shownPath() + "; " +
         file_.takeUpCommand + " takes them up again\n";
}

void SessionKeeper::prepareEndMessage() { terminal_restore::setEndMessage(endLine()); }

namespace {

// Who holds a file, as the line before the screen says it: the process, and its user when it
// is not this one.
std::string holderText(const std::optional<LockHolder>& holder) {
  if (!holder) return "another session";
  std::string text = "the session of process " + std::to_string(holder->pid);
  if (holder->user == ::geteuid()) return text;
  passwd entry{};
  passwd* found = nullptr;
  char names[1024];
  if (::getpwuid_r(holder->user, &entry, names, sizeof names, &found) == 0 && found != nullptr) {
    return text + " of user " +
           utf8TextFrom(found->pw_name, kShownPathLength, ControlCharacters::marked);
  }
  return text + " of user " + std::to_string(holder->user);
}

}  // namespace

std::variant<std::unique_ptr<SessionKeeper>, int> startKeeping(const StartInteractive& start,
                                                               ProgramState& state,
                                                               std::FILE* err) {
  using TakeUp = StartInteractive::TakeUp;
  const char* keep = std::getenv("PYRELKIN_KEEP");
  const std::string_view keepAsked = keep != nullptr ? keep : "";
  if (!keepAsked.empty() && keepAsked != "none") {
    std::fprintf(err,
                 "pyrelkin: PYRELKIN_KEEP=%s: not understood; PYRELKIN_KEEP=none keeps nothing\n",
                 utf8TextFrom(keepAsked, kShownPathLength, ControlCharacters::marked).c_str());
    return exit_status::kUsage;
  }
  const bool keepNothing = start.keepNothing || keepAsked == "none";
  const std::string folder = keptSessionsFolder();
  // The kept folder as it is now (made only once there is something to keep): what keeps cut
  // short left is finished or cleared first, then the aged files go.
  FolderOpening kept = openPrivateFolder(folder, false);
  if (kept.error == 0) {
    finishInterruptedKeeps(kept.folder.get());
    removeAgedSessionFiles(kept.folder.get(), std::time(nullptr), start.file);
  }
  if (start.takeUp == TakeUp::nothing) {
    if (keepNothing) return std::unique_ptr<SessionKeeper>();
    return std::make_unique<SessionKeeper>(newSessionFile(folder, start.command), std::string(),
                                           false, std::move(kept.folder), Descriptor());
  }
  std::string path = start.file;
  if (start.takeUp == TakeUp::newestKept) {
    if (kept.error != 0 && kept.error != ENOENT) {
      std::fprintf(err, "pyrelkin: %s: %s\n", pyrelkin::shownPath(folder).c_str(),
                   faultText(kept.error).c_str());
      return exit_status::kDataError;
    }
    const std::string newest = kept.error == 0 ? newestKept(kept.folder.get()) : std::string();
    if (newest.empty()) {
      std::fprintf(err, "pyrelkin: no kept figures to take up in %s\n",
                   pyrelkin::shownPath(folder).c_str());
      return exit_status::kDataError;
    }
    path = folder + "/" + newest;
  }
  KeptFile file = fileAt(path);
  const std::string shown = pyrelkin::shownPath(path);
  // A file of the kept folder is opened through the folder, a link there never followed.
  const bool inKeptFolder =
      start.takeUp != TakeUp::officeFile && sameFolder(kept.folder.get(), file.folder);
  // Held by this session when it will write it: its own kept file, or the office's file.
  const bool written = !keepNothing && (inKeptFolder || start.takeUp == TakeUp::officeFile);
  // Opened without waiting (a FIFO without a writer would hold the start) and taken only if it
  // is a plain file: a FIFO, a device or a folder is refused before the screen. A plain file
  // reads as ever with O_NONBLOCK.
  const int flags = O_RDONLY | O_NONBLOCK | O_NOCTTY | (inKeptFolder ? O_NOFOLLOW : 0);
  HeldFile opened = inKeptFolder ? openHeld(kept.folder.get(), file.name, flags, written)
                                 : openHeld(AT_FDCWD, path, flags, written);
  if (inKeptFolder && opened.error == ELOOP) {
    std::fprintf(err, "pyrelkin: %s: a link in the kept folder, which is not followed\n",
                 shown.c_str());
    return exit_status::kNoInput;
  }
  if (!opened.file.open()) {
    std::fprintf(err, "pyrelkin: %s: %s\n", shown.c_str(), std::strerror(opened.error));
    return exit_status::kDataError;
  }
  const struct stat& seen = opened.seen;
  if (!S_ISREG(seen.st_mode)) {
    // A folder in the subcommands' words.
    std::fprintf(err, "pyrelkin: %s: %s\n", shown.c_str(),
                 S_ISDIR(seen.st_mode) ? std::strerror(EISDIR) : "not a plain file");
    return exit_status::kNoInput;
  }
  file.mode = seen.st_mode & 07777;
  std::string id;
  std::string bytes;
  try {
    InputBuffer input(opened.file.get(), kLargestTakenUpFile);
    // All of it first (the limit holds), so that a file written back keeps what it held.
    while (input.more()) {
    }
    bytes = input.rest();
    id = takeUpBuyerFile(input, state);
  } catch (const InputError& error) {
    std::fprintf(err, "pyrelkin: %s\n", inputErrorText(shown, error).c_str());
    return exit_status::kDataError;
  }
  if (keepNothing) return std::unique_ptr<SessionKeeper>();
  file.command = start.command;
  if (opened.busy) {
    // Another session keeps its figures in it: this one starts from a copy of its figures in a
    // file of its own, and leaves the other's file to it.
    std::fprintf(err,
                 "pyrelkin: %s is in use by %s; its figures are taken up, and what is typed is "
                 "kept in a file of this session's own\n",
                 shown.c_str(), holderText(opened.heldBy).c_str());
    std::fflush(err);
    return std::make_unique<SessionKeeper>(newSessionFile(folder, start.command), std::move(id),
                                           false, std::move(kept.folder), Descriptor());
  }
  if (start.takeUp == TakeUp::officeFile) {
    // Written where it lies: a link stays a link, and the file it names takes the figures.
    if (char* real = ::realpath(path.c_str(), nullptr); real != nullptr) {
      file = fileAt(real);
      std::free(real);
    }
    file.command = start.command;
    file.mode = seen.st_mode & 07777;
    file.office = true;
    file.named = path;
    file.seen = FileAsSeen{seen.st_dev, seen.st_ino,   seen.st_uid, seen.st_gid,
                           *file.mode,  seen.st_nlink, bytes};
    file.takeUpCommand = start.command + " --buyer " + shown;
    TakenUpText taken{std::move(bytes), keptBuyerFields(state, id)};
    return std::make_unique<SessionKeeper>(std::move(file), std::move(id), true,
                                           std::move(kept.folder), std::move(opened.file),
                                           std::move(taken));
  }
  if (!inKeptFolder) {
    // A file named from elsewhere is the office's: read, never written, re-owned or removed.
    // What is typed goes to a new file of the session's own in the kept folder.
    return std::make_unique<SessionKeeper>(newSessionFile(folder, start.command), std::move(id),
                                           false, std::move(kept.folder), Descriptor());
  }
  // The session's own file from now on: made readable by its owner only as it changes, and
  // removed by choice H while it is still the file taken up.
  file.mode = 0600;
  file.takeUpCommand = start.command + " --recover";
  file.own = fileOnDisk(kept.folder.get(), file.name);
  if (file.own && (file.own->device != seen.st_dev || file.own->inode != seen.st_ino)) {
    file.own.reset();
  }
  return std::make_unique<SessionKeeper>(std::move(file), std::move(id), true,
                                         std::move(kept.folder), std::move(opened.file));
}

}  // namespace pyrelkin
