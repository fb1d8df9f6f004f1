/*
 * Pins down how the console waits for keys, reads a choice, sets colours, rounds and places
 * numbers. The key tests queue keys on a scripted terminal, make one call, then use the bell count
 * for refusals and the number of keys left to prove that the call stopped at the right one. A wait
 * that outruns its script throws instead of hanging, so a call that takes too many keys shows up
 * as a failure.
 */
#include <gtest/gtest.h>

#include "console/screen/console.hpp"
#include "tests/support/screen_text.hpp"
#include "tests/support/scripted_terminal.hpp"

namespace pyrelkin {
namespace {

using test_support::extendedKey;
using test_support::ScriptedConsole;
using test_support::ScriptExhausted;

// Serves as the key that is no plain character, which the waits and choices below must refuse or
// beep at.
const Key kUp = extendedKey(72);

TEST(KeyIdiomsTest, WaitForEnterBeepsAtEveryOtherKeyIncludingExtendedKeys) {
  ScriptedConsole s;
  // Three wrong keys, then Enter. The item after it must stay queued, since a wait may not read
  // past the key that ends it.
  s.terminal.type({kUp, "x", " ", "\r", "after"});
  s.console.waitForEnter();
  EXPECT_EQ(s.terminal.bells(), 3);
  EXPECT_EQ(s.terminal.keysLeft(), 1u);
  EXPECT_EQ(s.text(), "");  // nothing is written besides the beeps
}

TEST(KeyIdiomsTest, WaitForSpaceWantsTheSpaceBar) {
  ScriptedConsole s;
  s.terminal.type({"\r", kUp, " "});
  s.console.waitForSpace();
  EXPECT_EQ(s.terminal.bells(), 2);
  EXPECT_EQ(s.terminal.keysLeft(), 0u);
}

TEST(KeyIdiomsTest, WaitForAnyKeyEndsOnOneKeyAndBeepsUnlessItIsEnter) {
  struct Case {
    Key key;
    int bells;
  };
  // In these cases exactly one key is taken; Enter differs only in being silent.
  for (const Case& c : {Case{kUp, 1}, Case{"a", 1}, Case{"\r", 0}}) {
    ScriptedConsole s;
    s.terminal.type({c.key, "left"});
    s.console.waitForAnyKey();
    EXPECT_EQ(s.terminal.bells(), c.bells);
    EXPECT_EQ(s.terminal.keysLeft(), 1u);
  }
}

TEST(KeyIdiomsTest, LetterChoiceAcceptsLowerCaseAndRefusesTheRestWithTheMessage) {
  ScriptedConsole s;
  // Five refusals come before c: an extended key, the letter just past H, a digit, a blank and a
  // lone NUL character.
  s.terminal.type({kUp, "i", "1", " ", Key(1, '\0'), "c"});
  const int choice =
      s.console.readChoiceKey(ChoiceForm::letter, 'A', 'H', " LETTERS FROM A TO H ONLY");
  // The letter form returns the capital's character code, even for a small letter.
  EXPECT_EQ(choice, 'C');
  EXPECT_EQ(s.terminal.bells(), 5);
  // Each refusal: an empty row and the message.
  const auto rows = s.rows();
  // A refusal takes two rows, so the fifth one fills rows[8] and rows[9].
  for (int refusal = 0; refusal < 5; ++refusal) {
    EXPECT_EQ(rows[2 * refusal], "");
    EXPECT_EQ(rows[2 * refusal + 1], " LETTERS FROM A TO H ONLY");
  }
}

TEST(KeyIdiomsTest, NumberChoiceTakesDigitsOnlyAndRefuses9And0) {
  ScriptedConsole s;
  // 9 and 0 lie just outside the range. The extended key carrying the code of '5' must not pass
  // for the digit; only the plain 5 is taken, and it is returned as the value 5, not as a
  // character code.
  s.terminal.type({"9", "0", kUp, "a", extendedKey('5'), "5"});
  EXPECT_EQ(s.console.readChoiceKey(ChoiceForm::number, 1, 8, " CHOICE FROM 1 TO 8 ONLY"), 5);
  EXPECT_EQ(s.terminal.bells(), 5);
}

TEST(KeyIdiomsTest, ChoiceWithARepeatedQuestionWritesItAgainAfterTheMessage) {
  ScriptedConsole s;
  s.terminal.type({"z", "b"});
  EXPECT_EQ(s.console.readChoiceKey(ChoiceForm::letter, 'A', 'G', "   LETTERS FROM A TO G ONLY",
                                    "   WHICH LETTERED ITEM ?"),
            'B');
  // One refusal writes an empty row, the message, another empty row and the question. The accepted
  // b is not echoed.
  EXPECT_EQ(s.text(), "\n   LETTERS FROM A TO G ONLY\n\n   WHICH LETTERED ITEM ?\n");
}

TEST(KeyIdiomsTest, AWaitWithNoKeyLeftStopsTheScript) {
  ScriptedConsole s;
  EXPECT_THROW(s.console.waitForEnter(), ScriptExhausted);
}

TEST(ConsoleTest, ColourSettingsKeepTheBorderAndBackground) {
  ScriptedConsole s;
  // Only the background is passed in; foreground 15 and border 9 come with it.
  s.console.setScreenColours(kHeadingBackground);
  EXPECT_EQ(s.console.screen().foreground(), 15);
  EXPECT_EQ(s.console.screen().background(), 12);
  EXPECT_EQ(s.console.screen().border(), 9);
  s.console.setPlainColours();
  EXPECT_EQ(s.console.screen().foreground(), 7);
  EXPECT_EQ(s.console.screen().background(), 0);
  EXPECT_EQ(s.console.screen().border(), 0);
}

TEST(ConsoleTest, UpperCasingTouchesOnlyAToZ) {
  // The brace and the backquote are the neighbours of z and a in ASCII, so they catch a range that
  // is one too wide. The byte above 127 must pass through unchanged.
  EXPECT_EQ(upperCase("abz{`AZ1 \x82"), "ABZ{`AZ1 \x82");
}

TEST(ConsoleTest, RoundHalfEvenTakesHalvesToTheEvenNeighbour) {
  // 0.49999999999999994 is the largest double below one half: adding 0.5 and taking the floor
  // would give 1. The last case stays just inside the range of a 32-bit int.
  const std::pair<double, int> cases[] = {{4.5, 4},
                                          {11.5, 12},
                                          {28.5, 28},
                                          {-0.5, 0},
                                          {33.5, 34},
                                          {4.4, 4},
                                          {4.6, 5},
                                          {-1.5, -2},
                                          {-2.5, -2},
                                          {0.0, 0},
                                          {0.49999999999999994, 0},
                                          {-39.5, -40},
                                          {2147483646.5, 2147483646}};
  for (auto [x, expected] : cases) EXPECT_EQ(roundHalfEven(x), expected) << x;
}

TEST(ConsoleTest, PlainNumberIsOneItemWithItsBlankAndTheFitTest) {
  ScriptedConsole s;
  // Leaves the cursor at column 78, with columns 78 to 80 free.
  s.console.printText(std::string(77, '.'));
  s.console.printNumber(41);  // " 41 " needs 4 columns, 3 are left
  EXPECT_EQ(test_support::trimmedRowText(s.console.screen(), 2), " 41");
  // The row text is trimmed, so the cursor at column 5 is what proves that the closing blank was
  // written with the number.
  EXPECT_EQ(s.console.screen().column(), 5);
}

}  // namespace
}  // namespace pyrelkin
