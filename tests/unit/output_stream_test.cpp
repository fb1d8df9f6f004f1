// When the subcommands' output goes out: into a terminal each whole record at once, into a
// pipe only when a block has gathered (or at the end).
#include "batch/output_stream.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <string>

namespace pyrelkin {
namespace {

// What can be read from descriptor at once, without waiting.
std::string readable(int descriptor) {
  std::string read;
  char block[256];
  pollfd ready{descriptor, POLLIN, 0};
  while (::poll(&ready, 1, 0) == 1 && (ready.revents & POLLIN) != 0) {
    const ssize_t count = ::read(descriptor, block, sizeof block);
    if (count <= 0) break;
    read.append(block, static_cast<std::size_t>(count));
  }
  return read;
}

TEST(OutputStream, IntoATerminalEachRecordGoesOutWhenWhole) {
  int controller = -1;
  int terminal = -1;
  ASSERT_EQ(::openpty(&controller, &terminal, nullptr, nullptr, nullptr), 0);
  {
    OutputStream out(terminal);
    out.write("B1");
    EXPECT_EQ(readable(controller), "");  // not whole yet
    out.write(",conv\n");
    out.recordDone();
    // The terminal turns LF into CR LF; the record is there before the run ends.
    pollfd ready{controller, POLLIN, 0};
    ASSERT_EQ(::poll(&ready, 1, 5000), 1);
    EXPECT_EQ(readable(controller), "B1,conv\r\n");
  }
  ::close(terminal);
  ::close(controller);
}

TEST(OutputStream, IntoAPipeRecordsGatherUntilTheEnd) {
  int ends[2];
  ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
  {
    OutputStream out(ends[1]);
    out.write("B1,conv\n");
    out.recordDone();
    EXPECT_EQ(readable(ends[0]), "");
    out.flush();
    EXPECT_EQ(readable(ends[0]), "B1,conv\n");
  }
  ::close(ends[0]);
  ::close(ends[1]);
}

}  // namespace
}  // namespace pyrelkin
