/*
 * Runs PushState and PopState on a MacroLocals whose history starts out full of main-menu entries.
 * Slot 0 of StateHistory mirrors State and older states follow it. No fill count is involved:
 * main-menu entries pad the end, so popping past the oldest state settles there instead of
 * failing.
 */
#include "macro/host/state_history.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace arvena {
namespace {

std::vector<std::int32_t> history(const MacroLocals& l) {
  return {std::begin(l.StateHistory), std::end(l.StateHistory)};
}

// Value-initialising alone would leave zeros in the history, and 0 is a state that can be pushed,
// so the slots are filled explicitly.
MacroLocals atMainMenu() {
  MacroLocals l{};
  l.State = kMainMenuState;
  std::fill(std::begin(l.StateHistory), std::end(l.StateHistory), kMainMenuState);
  return l;
}

TEST(StateHistory, SevenPushesKeepTheSixNewest) {
  MacroLocals l = atMainMenu();
  for (std::int32_t s = 2; s <= 8; ++s) {
    PushState(l, s);
    EXPECT_EQ(l.State, s);
    EXPECT_EQ(l.StateHistory[0], s);
  }
  EXPECT_EQ(history(l), (std::vector<std::int32_t>{8, 7, 6, 5, 4, 3}));
  // Popping walks back through the five older ones, then lands on the main menu for good.
  const std::int32_t expected[] = {7, 6, 5, 4, 3, 1, 1, 1};
  for (const std::int32_t s : expected) {
    PopState(l);
    EXPECT_EQ(l.State, s);
    EXPECT_EQ(l.StateHistory[0], l.State);
    // A pop shifts towards slot 0 and refills the last slot: {8, 7, 6, 5, 4, 3} becomes {7, 6, 5,
    // 4, 3, 1}.
    EXPECT_EQ(l.StateHistory[kStateHistoryDepth - 1], kMainMenuState);
  }
  EXPECT_EQ(history(l), std::vector<std::int32_t>(6, 1));
}

TEST(StateHistory, AllMainMenuStaysThere) {
  MacroLocals l = atMainMenu();
  for (int i = 0; i < 10; ++i) {
    PopState(l);
    EXPECT_EQ(l.State, kMainMenuState);
  }
  EXPECT_EQ(history(l), std::vector<std::int32_t>(6, 1));
}

TEST(StateHistory, PushAfterPopShiftsFromTheFloor) {
  MacroLocals l = atMainMenu();
  PushState(l, 26);
  PushState(l, 27);
  PopState(l);
  EXPECT_EQ(history(l), (std::vector<std::int32_t>{26, 1, 1, 1, 1, 1}));
  // The popped 27 leaves no trace, so 0 lands directly above 26.
  PushState(l, 0);
  EXPECT_EQ(l.State, 0);
  EXPECT_EQ(history(l), (std::vector<std::int32_t>{0, 26, 1, 1, 1, 1}));
}

TEST(StateHistory, OtherFieldsAreUntouched) {
  MacroLocals l = atMainMenu();
  l.InputMode = 6;
  l.HostVersionClass = 3;
  PushState(l, 5);
  PopState(l);
  EXPECT_EQ(l.InputMode, 6);
  EXPECT_EQ(l.HostVersionClass, 3);
}

}  // namespace
}  // namespace arvena
