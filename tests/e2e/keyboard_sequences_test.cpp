// Escape sequences that the terminal description does not name reach the program as bytes; each
// must be refused as one key, never leave its last byte behind to act as a key of its own.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>

#include "tests/e2e/harness/program_walk.hpp"

namespace pyrelkin::e2e {
namespace {

struct UnknownSequence {
  const char* name;
  std::string_view bytes;
};
void PrintTo(const UnknownSequence& sequence, std::ostream* out) { *out << sequence.name; }

class UnknownSequenceAtMenu : public ProgramTest,
                              public ::testing::WithParamInterface<UnknownSequence> {};

TEST_P(UnknownSequenceAtMenu, IsOneRefusedKeyAndTheMenuStays) {
  startAtMenu();
  const int bellsBefore = session_->bells();
  session_->send(GetParam().bytes);
  ASSERT_TRUE(session_->waitForBells(bellsBefore + 1)) << session_->screenText();
  session_->settle();
  // One beep, as for any key the PC keyboard cannot type; the menu waits on as it was.
  EXPECT_EQ(session_->bells(), bellsBefore + 1);
  EXPECT_EQ(session_->rowText(23), kYourChoice) << session_->screenText();
  EXPECT_EQ(session_->rowText(24), "") << session_->screenText();
  EXPECT_FALSE(session_->waitForExit(200ms).has_value());
  session_->send("h");
  EXPECT_EQ(session_->waitForExit(), 0);
}

// Each ends in a letter that is a menu choice (H ends the program, A to G start an activity).
INSTANTIATE_TEST_SUITE_P(Sequences, UnknownSequenceAtMenu,
                         ::testing::Values(UnknownSequence{"AltH", "\x1bh"},
                                           UnknownSequence{"CursorTo999And999", "\x1b[999;999H"},
                                           UnknownSequence{"AlternateScreenOn", "\x1b[?1049h"},
                                           UnknownSequence{"WindowTitle", "\x1b]0;title\x07"},
                                           UnknownSequence{"CtrlUp", "\x1b[1;5A"},
                                           UnknownSequence{"StatusRequest", "\x1bP1$rb\x1b\\"}),
                         [](const ::testing::TestParamInfo<UnknownSequence>& c) {
                           return std::string(c.param.name);
                         });

TEST(EscapeKeyAlone, IsStillTheEscapeKey) {
  // Escape on its own is a key the menu refuses like any other: one beep, and the program
  // goes on to take the next choice.
  OfficeFolder office;
  PtySession session(office.sessionOptions());
  ASSERT_TRUE(pastTitleScreen(session));
  session.send("\x1b");
  ASSERT_TRUE(session.waitForBells(1)) << session.screenText();
  session.send("h");
  EXPECT_EQ(session.waitForExit(), 0);
  EXPECT_EQ(session.bells(), 1);
}

}  // namespace
}  // namespace pyrelkin::e2e
