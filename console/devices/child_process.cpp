#include "console/devices/child_process.hpp"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <array>
#include <cerrno>

extern char** environ;

namespace pyrelkin {
namespace {

// Frees the spawn attributes and file actions however start() leaves.
class SpawnSetup {
 public:
  SpawnSetup() {
    attributesOk_ = posix_spawnattr_init(&attributes_) == 0;
    actionsOk_ = posix_spawn_file_actions_init(&actions_) == 0;
  }
  ~SpawnSetup() {
    if (attributesOk_) posix_spawnattr_destroy(&attributes_);
    if (actionsOk_) posix_spawn_file_actions_destroy(&actions_);
  }
  SpawnSetup(const SpawnSetup&) = delete;
  SpawnSetup& operator=(const SpawnSetup&) = delete;

  bool ok() const { return attributesOk_ && actionsOk_; }
  posix_spawnattr_t* attributes() { return &attributes_; }
  posix_spawn_file_actions_t* actions() { return &actions_; }

 private:
  posix_spawnattr_t attributes_;
  posix_spawn_file_actions_t actions_;
  bool attributesOk_ = false;
  bool actionsOk_ = false;
};

// Copies of low descriptors made so that moving one stream onto 0, 1 or 2 cannot overwrite
// another stream that still has to be moved; closed again once the child has started.
class LowDescriptorCopies {
 public:
  ~LowDescriptorCopies() {
    for (int fd : copies_) {
      if (fd >= 0) ::close(fd);
    }
  }

  // The descriptor to move onto target: source itself, or a copy above 2 when source is one
  // of 0 to 2 but not target. -1 when no copy could be made.
  int sourceFor(int source, int target) {
    if (source == target || source > STDERR_FILENO) return source;
    const int copy = ::fcntl(source, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    copies_[static_cast<std::size_t>(target)] = copy;
    return copy;
  }

 private:
  std::array<int, 3> copies_{-1, -1, -1};
};

class SystemProcessStarter : public ProcessStarter {
 public:
  ChildStart start(const std::vector<std::string>& argv, const ChildStreams& streams) override {
    if (argv.empty()) return {-1, EINVAL};
    SpawnSetup setup;
    if (!setup.ok()) return {-1, ENOMEM};

    // The child starts with every signal at its default and none blocked, whatever the
    // program itself ignores (SIGPIPE) or catches.
    sigset_t all;
    sigset_t none;
    sigfillset(&all);
    sigemptyset(&none);
    int error = posix_spawnattr_setsigdefault(setup.attributes(), &all);
    if (error == 0) error = posix_spawnattr_setsigmask(setup.attributes(), &none);
    if (error == 0) {
      error = posix_spawnattr_setflags(setup.attributes(),
                                       POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    }
    if (error != 0) return {-1, error};

    LowDescriptorCopies copies;
    const std::array<int, 3> sources{copies.sourceFor(streams.input, STDIN_FILENO),
                                     copies.sourceFor(streams.output, STDOUT_FILENO),
                                     copies.sourceFor(streams.errors, STDERR_FILENO)};
    for (int target = 0; target < 3; ++target) {
      const int source = sources[static_cast<std::size_t>(target)];
      if (source < 0) return {-1, errno};
      if (source != target) {
        error = posix_spawn_file_actions_adddup2(setup.actions(), source, target);
        if (error != 0) return {-1, error};
      }
    }
    // Only 0 to 2 reach the child: not the terminal's own descriptors, not other pipes.
    error = posix_spawn_file_actions_addclosefrom_np(setup.actions(), STDERR_FILENO + 1);
    if (error != 0) return {-1, error};

    std::vector<char*> arguments;
    arguments.reserve(argv.size() + 1);
    for (const std::string& argument : argv)
      arguments.push_back(const_cast<char*>(argument.c_str()));
    arguments.push_back(nullptr);

    pid_t pid = -1;
    error = posix_spawnp(&pid, arguments[0], setup.actions(), setup.attributes(), arguments.data(),
                         environ);
    if (error != 0) return {-1, error};
    return {pid, 0};
  }

  ChildEnd wait(pid_t pid) override {
    for (;;) {
      int status = 0;
      const pid_t result = ::waitpid(pid, &status, WUNTRACED);
      if (result < 0) {
        if (errno == EINTR) continue;
        // Already reaped (only when SIGCHLD is ignored, which the program never does):
        // nothing is left to wait for.
        return {false, 0};
      }
      if (WIFSTOPPED(status)) {
        ::kill(pid, SIGCONT);
        continue;
      }
      if (WIFSIGNALED(status)) return {true, WTERMSIG(status)};
      if (WIFEXITED(status)) return {false, WEXITSTATUS(status)};
    }
  }
};

}  // namespace

ProcessStarter& systemProcessStarter() {
  static SystemProcessStarter starter;
  return starter;
}

}  // namespace pyrelkin
