// A kept file is never written by halves: the program is ended with SIGKILL at moments drawn
// from a fixed seed while it keeps a stream of entries, and every file left in the state
// folder must read back as one whole JSON document. PYRELKIN_KILL_ROUNDS and
// PYRELKIN_KILL_SEED give more rounds and other seeds (scripts/kill_kept_files runs many).

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <thread>

#include "tests/e2e/harness/program_walk.hpp"
#include "tests/e2e/harness/pty_session.hpp"

namespace pyrelkin::e2e {
namespace {

namespace fs = std::filesystem;

unsigned long fromEnvironment(const char* name, unsigned long otherwise) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? std::strtoul(value, nullptr, 10) : otherwise;
}

TEST(KeptFileKill, EveryFileLeftIsAWholeDocument) {
  const unsigned long rounds = fromEnvironment("PYRELKIN_KILL_ROUNDS", 16);
  std::mt19937 draw(
      static_cast<std::mt19937::result_type>(fromEnvironment("PYRELKIN_KILL_SEED", 25)));
  OfficeFolder office;
  const fs::path folder = office.stateDir() / "pyrelkin";
  std::size_t entries = 0;
  for (unsigned long round = 0; round < rounds; ++round) {
    PtySession session(office.sessionOptions());
    ASSERT_TRUE(pastTitleScreen(session));
    // The seven items, then corrections of item A, each kept as it is accepted: 27 entries.
    std::string keys = "a45000\r4\r0\r1800\r480\r30\r1\r";
    for (int i = 0; i < 20; ++i) keys += "ya" + std::to_string(40000 + i) + "\r";
    entries += 27;
    session.send(keys);
    std::uniform_int_distribution<int> moment(0, 60000);
    std::this_thread::sleep_for(std::chrono::microseconds(moment(draw)));
    session.signal(SIGKILL);
    EXPECT_EQ(session.waitForExit(), 128 + SIGKILL);

    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
      const std::string text = office.readFile(entry.path());
      EXPECT_TRUE(nlohmann::json::accept(text)) << entry.path() << ":\n" << text;
      EXPECT_EQ(text.back(), '\n') << entry.path();
    }
  }
  RecordProperty("entries", static_cast<int>(entries));
}

}  // namespace
}  // namespace pyrelkin::e2e
