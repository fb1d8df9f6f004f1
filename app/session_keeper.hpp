#pragma once

#include <sys/types.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "state/program_state.hpp"

namespace pyrelkin {

// What the interactive program starts with: a new buyer, the kept file of an earlier session
// (the newest one, or one named) or a buyer file of the office's.
struct StartInteractive {
  enum class TakeUp { nothing, newestKept, keptFile, officeFile };
  TakeUp takeUp = TakeUp::nothing;
  std::string file;  // keptFile and officeFile
};

// The file the state is kept in and whose it is.
struct KeptFile {
  std::string folder;
  std::string name;
  // An office's buyer file (--buyer): choice H leaves it, and its permissions stay as they were.
  bool office = false;
  std::optional<mode_t> mode;
  // How the line on standard error says to take it up again.
  std::string takeUpCommand;
};

// The folder of the kept sessions: $XDG_STATE_HOME/pyrelkin, or ~/.local/state/pyrelkin when
// XDG_STATE_HOME is unset, empty or not an absolute path. Empty when neither it nor HOME is set.
std::string keptSessionsFolder();

// The file of a new session under folder, named after the time it started and its process id
// (2026-12-25-093112-4711.json), so that two sessions never share one.
KeptFile newSessionFile(const std::string& folder);

// Keeps the state in its file as it changes, each change written whole (replaceFileAtomically);
// a file that cannot be written never stops the program. It prepares, after each change, the
// line a signal that ends the program writes on standard error (terminal_restore), and gives
// the same line for the other ends (endLine).
class SessionKeeper : public StateKeeping {
 public:
  // onDisk: the file is there already (taken up), with the id it carries.
  SessionKeeper(KeptFile file, std::string id, bool onDisk);
  ~SessionKeeper() override;
  SessionKeeper(const SessionKeeper&) = delete;
  SessionKeeper& operator=(const SessionKeeper&) = delete;

  void keep(const ProgramState& state) override;
  // Choice H: a session's own file is removed; an office's stays.
  void sessionEnded() override;

  // The line for standard error once the terminal has been given back, with its line end;
  // empty when there is nothing to say (no figure kept by this session, or after choice H).
  std::string endLine() const;

 private:
  std::string shownPath() const;
  void prepareEndMessage() const;

  KeptFile file_;
  std::string id_;
  bool onDisk_;
  // Whether this session has written the file (a file taken up is on disk before).
  bool keptHere_ = false;
  bool ended_ = false;
  // Why the last change could not be kept (empty once a later one was).
  std::string fault_;
};

// The keeper of a session as the command line asks for it, the file taken up into state
// first; or, for a file that cannot be taken up, the exit status (65) after a message on err
// that names the file, the field and the value. Nothing is written then.
std::variant<std::unique_ptr<SessionKeeper>, int> startKeeping(const StartInteractive& start,
                                                               ProgramState& state, std::FILE* err);

}  // namespace pyrelkin
