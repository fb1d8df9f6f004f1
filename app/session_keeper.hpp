#pragma once

#include <sys/types.h>

#include <cstdio>
#include <ctime>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "console/host/descriptor.hpp"
#include "console/host/file_in_place.hpp"
#include "state/program_state.hpp"

namespace pyrelkin {

// What the interactive program starts with: a new buyer, the kept file of an earlier session
// (the newest one, or one named) or a buyer file of the office's.
struct StartInteractive {
  enum class TakeUp { nothing, newestKept, keptFile, officeFile };
  TakeUp takeUp = TakeUp::nothing;
  std::string file;  // keptFile and officeFile
  // --keep-nothing: the session writes no file (a file taken up is read, never written).
  bool keepNothing = false;
  // The program as it was started, as the lines on standard error name it (startedCommand).
  std::string command = "pyrelkin";
};

// How the lines on standard error name the program: argv[0] as it was typed (build/pyrelkin,
// or pyrelkin when it was found on PATH by that name), its control characters shown as '?',
// in single quotes when the shell would read it otherwise; "pyrelkin" when there is none.
std::string startedCommand(const char* argv0);

// A file as it is on disk: which file it is, and what it holds.
struct FileOnDisk {
  dev_t device = 0;
  ino_t inode = 0;
  std::string bytes;
  bool operator==(const FileOnDisk&) const = default;
};

// The file the state is kept in and whose it is.
struct KeptFile {
  std::string folder;
  std::string name;
  // An office's buyer file (--buyer): choice H leaves it, and its permissions stay as they were.
  // folder and name are where it is written: the file a link names, found once at the start.
  bool office = false;
  // An office's file as this session read it or last wrote it: written again only while it is
  // still this one (none when that is not known).
  std::optional<FileAsSeen> seen;
  // The path as the command line named it, for the lines that name the file (empty: folder and
  // name).
  std::string named;
  std::optional<mode_t> mode;
  // The session's own file in the kept folder as this session took it up or last wrote it:
  // choice H removes the file only while it is still this one (another program may have put
  // its own in its place). None for a file that is not the session's to remove.
  std::optional<FileOnDisk> own;
  // The program as it was started, and how the line on standard error says to take the file
  // up again.
  std::string command = "pyrelkin";
  std::string takeUpCommand;
};

// The folder of the kept sessions: $XDG_STATE_HOME/pyrelkin, or ~/.local/state/pyrelkin when
// XDG_STATE_HOME is unset, empty or not an absolute path. Empty when neither it nor HOME is set.
std::string keptSessionsFolder();

// How long the file of an ended session is kept after its last change: older ones are removed
// when the program starts (removeAgedSessionFiles).
inline constexpr std::time_t kKeptSessionDays = 30;

// Removes from the folder open at folder the files of sessions whose last change is more than
// kKeptSessionDays before now: only regular files named as a session's own file is named
// (2026-12-25-093112-4711.json, isSessionFileName), nothing else in the folder. The file at
// spared (a path, empty for none), named on the command line to be taken up, stays.
void removeAgedSessionFiles(int folder, std::time_t now, const std::string& spared);

// Whether name is a session file's name: YYYY-MM-DD-HHMMSS-PID.json.
bool isSessionFileName(std::string_view name);

// `pyrelkin --kept`: the kept files of the folder, newest first, one line each on out with the
// time of its last change, its path and the buyer's id or salary (or that it holds no
// figures); files older than the kept age are removed first. Status 0, or 74 when out cannot
// take the lines.
int listKeptFiles(std::FILE* out, std::FILE* err);

// The file of a new session under folder, named after the time it started and its process id
// (2026-12-25-093112-4711.json), so that two sessions never share one.
KeptFile newSessionFile(const std::string& folder, const std::string& command);

// A buyer file as it was taken up: its bytes, and the program's reading of them
// (keptBuyerFields of the state just taken up), so that what is written keeps what the session
// did not change as the file had it (writtenBackText).
struct TakenUpText {
  std::string bytes;
  nlohmann::ordered_json fields;
};

// Keeps the state in its file as it changes, each change written whole (replaceFileAtomically);
// a file that cannot be written never stops the program. The file is held by this session
// alone (a flock on it, passed on to each new file put in its place) from the moment it takes
// it up or first writes it. An office's file is written in place (replaceFileInPlace) only
// while it may be and is still the file read or last written; from the first change it may not
// take, the figures go to a file of the session's own in the kept folder, which choice H
// leaves. It prepares, after each change, the line a signal that ends the program writes on
// standard error (terminal_restore), and gives the same line for the other ends (endLine).
class SessionKeeper : public StateKeeping {
 public:
  // onDisk: the file is there already (taken up), with the id it carries. keptFolder: the kept
  // folder open when it was there at start (else opened, and made, at the first keep); held:
  // the file taken up, open and locked by this session; taken: its text, for a file written
  // back as it was read (none: written in the program's own form).
  SessionKeeper(KeptFile file, std::string id, bool onDisk, Descriptor keptFolder, Descriptor held,
                std::optional<TakenUpText> taken = std::nullopt);
  ~SessionKeeper() override;
  SessionKeeper(const SessionKeeper&) = delete;
  SessionKeeper& operator=(const SessionKeeper&) = delete;

  void keep(const ProgramState& state) override;
  // Choice H: the session's own file is removed while it is still the one it took up or wrote
  // last; an office's stays.
  void sessionEnded() override;

  // The line for standard error once the terminal has been given back, with its line end:
  // where this session's figures are kept (only once it kept some itself); after choice H,
  // where earlier sessions' figures are and the commands that take them up and list them;
  // empty when there is nothing to say.
  std::string endLine() const;

 private:
  std::string shownPath() const;
  void prepareEndMessage();
  std::string textOf(const ProgramState& state) const;
  // Whether the office's file took text; when it did not, the session's own file is the one
  // kept from now on.
  bool keptInOfficeFile(const std::string& text);
  // Writes text in the office's file; why it was not written (empty when it was).
  std::string writtenInOfficeFile(const std::string& text);
  // The kept folder open at keptFolder_ (made when missing); 0 or the errno value.
  int openKeptFolder();

  KeptFile file_;
  std::string id_;
  bool onDisk_;
  Descriptor keptFolder_;
  // The session's hold of its file.
  Descriptor held_;
  // Whether this session has written the file (a file taken up is on disk before).
  bool keptHere_ = false;
  bool ended_ = false;
  // Why the last change could not be kept (empty once a later one was).
  std::string fault_;
  // After choice H: the line that names the figures earlier sessions kept (or empty).
  std::string earlierSessions_;
  std::optional<TakenUpText> taken_;
  // Why the office's file is no longer written ("buyer.json is read-only"), the figures going to
  // the session's own file; empty while it is.
  std::string officeNotWritten_;
};

// The keeper of a session as the command line asks for it, the file taken up into state
// first, the aged session files removed before; none when nothing is to be kept
// (--keep-nothing, or PYRELKIN_KEEP=none in the environment). Or, for a file that cannot be
// taken up, the exit status (65) after a message on err that names the file, the field and
// the value, and nothing is written; for a PYRELKIN_KEEP that is neither none nor empty, status
// 2 with a message.
std::variant<std::unique_ptr<SessionKeeper>, int> startKeeping(const StartInteractive& start,
                                                               ProgramState& state, std::FILE* err);

}  // namespace pyrelkin
