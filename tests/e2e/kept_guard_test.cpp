// The kept folder and its files are the user's own and each file is one session's: a folder
// that is a link, another's or open to others is not used and not changed; a link in the
// folder is never followed; a file another session holds is taken up as a copy, in a file of
// the new session's own, the holder's file left to it.

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/e2e/harness/program_walk.hpp"
#include "tests/e2e/harness/pty_session.hpp"

namespace pyrelkin::e2e {
namespace {

namespace fs = std::filesystem;

// A user id that is not the test's: nobody's.
constexpr uid_t kOtherUser = 65534;
constexpr std::string_view kSessionFile = "2026-12-25-080000-12.json";

struct Owner {
  uid_t user;
  unsigned mode;
  bool operator==(const Owner&) const = default;
};

Owner ownerOf(const fs::path& path) {
  struct stat seen {};
  ::lstat(path.c_str(), &seen);
  return {seen.st_uid, static_cast<unsigned>(seen.st_mode & 07777)};
}

class KeptGuard : public ProgramTest {
 protected:
  PlainRun run(std::vector<std::string> arguments) {
    SessionOptions options = office_.sessionOptions();
    options.arguments = std::move(arguments);
    return runWithoutTerminal(options);
  }

  // A kept folder of the test user's own with one session file of salary 45000, changed an
  // hour ago; its path.
  fs::path keptSessionFile() {
    fs::create_directories(keptFolder());
    fs::permissions(keptFolder(), fs::perms::owner_all);
    const fs::path file = keptFolder() / kSessionFile;
    office_.writeFile(file.string(), "{\"annualSalary\": 45000}\n");
    const std::time_t hourAgo = std::time(nullptr) - 60 * 60;
    const timespec times[2] = {{hourAgo, 0}, {hourAgo, 0}};
    EXPECT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
    return file;
  }

  // Started with arguments, past the title screen, the salary at menu A made salary in place
  // of the one taken up (shown), and kept: the next item is asked.
  std::unique_ptr<PtySession> typedSalary(std::vector<std::string> arguments,
                                          std::string_view shown, std::string_view salary) {
    SessionOptions options = startedByName(office_);
    options.arguments = std::move(arguments);
    auto session = std::make_unique<PtySession>(options);
    EXPECT_TRUE(pastTitleScreen(*session));
    session->send("a");
    EXPECT_TRUE(answered(*session, "    ANNUAL SALARY? " + std::string(shown),
                         "\x7f\x7f\x7f\x7f\x7f" + std::string(salary)));
    EXPECT_TRUE(shows(*session, "    NUMBER OF FAMILY MEMBERS?"));
    return session;
  }
};

// The file the end line of a session's output names as holding its figures.
fs::path namedInEndLine(const std::string& output) {
  const std::string said = "pyrelkin: the figures typed are kept in ";
  const std::size_t at = output.rfind(said);
  if (at == std::string::npos) return {};
  const std::size_t end = output.find(';', at);
  return output.substr(at + said.size(), end - at - said.size());
}

// A kept folder that is a link, is another user's or others may write in is not used and
// keeps its owner and mode: the session says why at its end, --kept and --recover say why.
TEST_F(KeptGuard, AKeptFolderNotTheUsersOwnIsNotUsedNorChanged) {
  constexpr const char* link = "the kept folder is a link, which is not followed";
  constexpr const char* open = "the kept folder is not this user's own, or others may write in it";
  const bool root = ::geteuid() == 0;
  const struct {
    const char* name;
    bool link;
    unsigned mode;
    bool foreign;  // owned by another user (made so by root alone)
    const char* why;
  } cases[] = {
      {"link-to-own", true, 0700, false, link},
      {"link-to-another-users", true, 0777, true, link},
      {"another-users", false, 0700, true, open},
      {"another-users-open", false, 0777, true, open},
      {"group-writable", false, 0770, false, open},
      {"shared-sticky", false, 01777, false, open},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Only root can give a folder to another user: an ordinary user tries the link to one
    // (the system's /tmp), and skips the folders of another user.
    if (c.foreign && !root && !c.link) continue;
    const fs::path home = office_.path() / c.name;
    const fs::path kept = home / "pyrelkin";
    fs::create_directories(home);
    fs::path target = office_.path() / (std::string(c.name) + "-target");
    if (c.foreign && !root) {
      target = fs::temp_directory_path();
    } else {
      fs::create_directory(target);
      ASSERT_EQ(::chmod(target.c_str(), c.mode), 0);
      if (c.foreign) {
        ASSERT_EQ(::chown(target.c_str(), kOtherUser, kOtherUser), 0);
      }
    }
    if (c.link) {
      fs::create_directory_symlink(target, kept);
    } else {
      fs::rename(target, kept);
      target = kept;
    }
    const Owner before = ownerOf(target);
    SessionOptions options = office_.sessionOptions();
    options.environment.emplace_back("XDG_STATE_HOME", home.string());
    startAtMenu(options);
    PtySession& s = *session_;
    ASSERT_TRUE(enteredBuyer(s, "1"));
    s.send("h");
    EXPECT_EQ(s.waitForExit(), 0);
    const std::string said = kept.string() + ": " + c.why;
    EXPECT_NE(s.output().find("pyrelkin: nothing typed could be kept: " + said + "\r\n"),
              std::string::npos)
        << s.output();

    for (const char* asked : {"--kept", "--recover"}) {
      SessionOptions plain = office_.sessionOptions();
      plain.arguments = {asked};
      plain.environment.emplace_back("XDG_STATE_HOME", home.string());
      const PlainRun refused = runWithoutTerminal(plain);
      EXPECT_EQ(refused.status, std::string(asked) == "--kept" ? 0 : 65) << asked;
      EXPECT_EQ(refused.standardError, "pyrelkin: " + said + "\n") << asked;
    }
    EXPECT_EQ(ownerOf(target), before);
    if (target != fs::temp_directory_path()) {
      EXPECT_TRUE(fs::is_empty(target));
    }
  }
}

// A link in the kept folder is never followed: a session file that is one is not taken up,
// listed or counted, and a ".NAME.new" that is one is removed, never written through; the file
// it points to stays as it was.
TEST_F(KeptGuard, ALinkInTheKeptFolderIsNeverFollowed) {
  const std::string victim = "{\"annualSalary\": 99000}\n";
  office_.writeFile("victim.json", victim);
  const fs::path target = office_.path() / "victim.json";
  ::chmod(target.c_str(), 0644);

  // The session file a link.
  fs::create_directories(keptFolder());
  fs::permissions(keptFolder(), fs::perms::owner_all);
  const fs::path linked = keptFolder() / kSessionFile;
  fs::create_symlink(target, linked);
  const PlainRun named = run({"--recover", linked.string()});
  EXPECT_EQ(named.status, 66);
  EXPECT_EQ(named.standardError, "pyrelkin: " + linked.string() +
                                     ": a link in the kept folder, which is not followed\n");
  const PlainRun newest = run({"--recover"});
  EXPECT_EQ(newest.status, 65);
  EXPECT_EQ(newest.standardError,
            "pyrelkin: no kept figures to take up in " + keptFolder().string() + "\n");
  const PlainRun listed = run({"--kept"});
  EXPECT_EQ(listed.standardOutput, "");
  fs::remove(linked);

  // ".NAME.new" a link, beside the session file taken up and kept again.
  const fs::path file = keptSessionFile();
  const fs::path copy = keptFolder() / ("." + std::string(kSessionFile) + ".new");
  fs::create_symlink(target, copy);
  auto s = typedSalary({"--recover", file.string()}, "45000", "52000");
  s->signal(SIGTERM);
  EXPECT_EQ(s->waitForExit(), 143);
  EXPECT_FALSE(fs::exists(fs::symlink_status(copy)));
  EXPECT_EQ(office_.readFile(file), "{\n  \"annualSalary\": 52000\n}\n");
  EXPECT_EQ(office_.readFile(target), victim);
  EXPECT_EQ(ownerOf(target), (Owner{::geteuid(), 0644}));
}

// A file is held by one session: each other session that asks for it is told who holds it on
// standard error before the screen, and keeps what it types in a file of its own; the
// holder's file holds the holder's figures alone.
TEST_F(KeptGuard, ASecondOrThirdSessionOnAHeldFileKeepsACopyOfItsOwn) {
  const struct {
    const char* name;
    bool office;
    int sessions;
  } cases[] = {
      {"two-on-a-kept-file", false, 2},
      {"three-on-a-kept-file", false, 3},
      {"two-on-an-office-file", true, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::error_code ignored;
    fs::remove_all(keptFolder(), ignored);
    fs::path held = keptSessionFile();
    std::vector<std::string> arguments = {"--recover", held.string()};
    if (c.office) {
      fs::remove(held);
      held = office_.path() / "office-buyer.json";
      office_.writeFile(held.string(), "{\"annualSalary\": 45000}\n");
      ::chmod(held.c_str(), 0644);
      arguments = {"--buyer", held.string()};
    }
    std::vector<std::unique_ptr<PtySession>> sessions;
    // The first keeps 51000 in the file; each other one takes that up and types its own.
    for (int i = 0; i < c.sessions; ++i) {
      sessions.push_back(
          typedSalary(arguments, i == 0 ? "45000" : "51000", std::to_string(51000 + i)));
    }
    const std::string told = "pyrelkin: " + held.string() +
                             " is in use by the session of process " +
                             std::to_string(sessions.front()->pid()) +
                             "; its figures are taken up, and what is typed is kept in a file "
                             "of this session's own\r\n";
    std::vector<fs::path> copies;
    for (int i = 0; i < c.sessions; ++i) {
      PtySession& s = *sessions[static_cast<std::size_t>(i)];
      s.signal(SIGTERM);
      EXPECT_EQ(s.waitForExit(), 143);
      const fs::path kept = namedInEndLine(s.output());
      EXPECT_NE(office_.readFile(kept).find("\"annualSalary\": " + std::to_string(51000 + i)),
                std::string::npos)
          << kept;
      if (i == 0) {
        EXPECT_EQ(kept, held);
        EXPECT_EQ(s.output().find(told), std::string::npos);
        continue;
      }
      // Told before the screen is drawn.
      EXPECT_LT(s.output().find(told), s.output().find('\x1b')) << s.output();
      EXPECT_EQ(kept.parent_path(), keptFolder());
      EXPECT_NE(kept, held);
      copies.push_back(kept);
    }
    EXPECT_NE(office_.readFile(held).find("\"annualSalary\": 51000"), std::string::npos);
    if (c.office) {
      EXPECT_EQ(ownerOf(held), (Owner{::geteuid(), 0644}));
    }
    std::sort(copies.begin(), copies.end());
    EXPECT_EQ(std::unique(copies.begin(), copies.end()), copies.end());
    EXPECT_EQ(keptFiles().size(), copies.size() + (c.office ? 0 : 1));
  }
}

// A file another user's process holds is named with that user, and is only read.
TEST_F(KeptGuard, AFileHeldByAnotherUserNamesTheUser) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can hold a file as another user";
  const fs::path held = office_.path() / "office-buyer.json";
  const std::string figures = "{\"annualSalary\": 45000}\n";
  office_.writeFile(held.string(), figures);
  ::chmod(held.c_str(), 0644);
  // The holder: a child that becomes nobody and holds the file until the test lets it go.
  int ready[2];
  int release[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(release), 0);
  const pid_t holder = ::fork();
  ASSERT_GE(holder, 0);
  if (holder == 0) {
    const int file = ::open(held.c_str(), O_RDONLY);
    char byte = 0;
    if (file >= 0 && ::setgid(kOtherUser) == 0 && ::setuid(kOtherUser) == 0 &&
        ::flock(file, LOCK_EX) == 0 && ::write(ready[1], "y", 1) == 1) {
      ::close(release[1]);
      while (::read(release[0], &byte, 1) > 0) {
      }
    }
    ::_exit(0);
  }
  ::close(ready[1]);
  ::close(release[0]);
  char byte = 0;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);

  auto s = typedSalary({"--buyer", held.string()}, "45000", "52000");
  s->signal(SIGTERM);
  EXPECT_EQ(s->waitForExit(), 143);
  ::close(release[1]);
  ::waitpid(holder, nullptr, 0);
  EXPECT_NE(s->output().find("pyrelkin: " + held.string() +
                             " is in use by the session of process " + std::to_string(holder) +
                             " of user nobody; its figures are taken up, and what is typed is "
                             "kept in a file of this session's own\r\n"),
            std::string::npos)
      << s->output();
  const fs::path kept = namedInEndLine(s->output());
  EXPECT_EQ(kept.parent_path(), keptFolder());
  EXPECT_NE(office_.readFile(kept).find("\"annualSalary\": 52000"), std::string::npos);
  EXPECT_EQ(office_.readFile(held), figures);
  EXPECT_EQ(ownerOf(held), (Owner{0, 0644}));
}

}  // namespace
}  // namespace pyrelkin::e2e
