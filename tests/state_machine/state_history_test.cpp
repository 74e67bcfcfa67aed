// The six-deep state history over the main menu.
#include "macro/host/state_history.h"

#include <gtest/gtest.h>

#include <vector>

namespace arvena {
namespace {

// The braces zero the block, so the history has to be filled with 1; otherwise popping would bring
// up state 0.
MacroLocals mainMenuOnly() {
  MacroLocals l{};
  l.State = 1;
  for (auto& s : l.StateHistory) s = 1;
  return l;
}

std::vector<std::int32_t> history(const MacroLocals& l) {
  return {std::begin(l.StateHistory), std::end(l.StateHistory)};
}

TEST(StateHistory, SevenPushesAndSevenPopsEndInTheMainMenu) {
  MacroLocals l = mainMenuOnly();
  // Seven pushes into six slots, so the last one, 8, drives out the 2.
  for (std::int32_t s = 2; s <= 8; ++s) {
    PushState(l, s);
    EXPECT_EQ(l.State, s);
    EXPECT_EQ(l.StateHistory[0], s);
  }
  // The oldest push (2) fell off the end.
  EXPECT_EQ(history(l), (std::vector<std::int32_t>{8, 7, 6, 5, 4, 3}));
  // Popping 8 uncovers 7, and so on down to 3. The lost 2 never reappears: the slots freed at the
  // end hold 1, so the last two pops both give 1.
  const std::int32_t expectedAfterPop[] = {7, 6, 5, 4, 3, 1, 1};
  for (std::int32_t want : expectedAfterPop) {
    PopState(l);
    EXPECT_EQ(l.State, want);
    EXPECT_EQ(l.StateHistory[0], l.State);
  }
  EXPECT_EQ(history(l), (std::vector<std::int32_t>(6, 1)));
}

TEST(StateHistory, PoppingTheMainMenuStaysThere) {
  MacroLocals l = mainMenuOnly();
  // Ten pops exceed the six slots, so running past the end is covered too.
  for (int i = 0; i < 10; ++i) {
    PopState(l);
    EXPECT_EQ(l.State, 1);
  }
  EXPECT_EQ(history(l), (std::vector<std::int32_t>(6, 1)));
}

TEST(StateHistory, LeavingASubMenuReturnsToTheMenuThatOpenedIt) {
  MacroLocals l = mainMenuOnly();
  PushState(l, 23);
  PushState(l, 28);
  PopState(l);
  EXPECT_EQ(l.State, 23);
  PopState(l);
  EXPECT_EQ(l.State, 1);
}

}  // namespace
}  // namespace arvena
