// Keys that belong to the host: they are handed over in states 20 and 21 and the menu they came
// from is shown again afterwards.
#include "macro/interaction/host_keys.h"

#include <gtest/gtest.h>

#include "macro/host/state_history.h"
#include "macro/interaction/state_machine.h"
#include "macro/model/settings.h"
#include "tests/support/plugin_run.h"
#include "workbench/api/host_api.h"

namespace arvena::testing {
namespace {

using namespace interaction;

// Checks which keys go to the host and how the macro's state survives the detour. GlobalKey pushes
// state 20 for a listed menu key or 21 for another one, MenuStep then hands the key over, and the
// interrupted menu is shown again. State 85 is where the answer to a key sent from 21 is awaited.
// The tests run either the whole path with press or single steps on the block, comparing state,
// history and the menu on screen.
TEST(HostMenuKeys, TheListedKeysAndNoOthers) {
  const std::int32_t listed[] = {9,   27,  271, 327, 328, 329, 331, 333,  336, 337,
                                 338, 514, 515, 517, 525, 526, 527, 529,  531, 537,
                                 539, 540, 543, 544, 569, 570, 571, 1079, 6500};
  for (std::int32_t k : listed) EXPECT_TRUE(IsHostMenuKey(k)) << k;
  // Many of these lie directly beside a listed key, such as 270 and 272 around 271, so a range
  // used in place of the exact list would fail.
  const std::int32_t others[] = {0,   8,   10,  13,  26,  28,  270,  272,  326,  330,  332,
                                 334, 335, 339, 513, 516, 518, 524,  528,  530,  532,  536,
                                 538, 541, 542, 545, 568, 572, 1078, 1080, 6499, 6501, 97};
  for (std::int32_t k : others) EXPECT_FALSE(IsHostMenuKey(k)) << k;
}

using HostKeys = PluginRun;

TEST_F(HostKeys, FunctionKeysAreNotHostKeys) {
  start();
  // The first and last key of both function-key rows must be left for the menu itself, with no
  // state pushed.
  for (std::int32_t k : {DCAL_KEY_F1, DCAL_KEY_F1 + 9, DCAL_KEY_S1, DCAL_KEY_S1 + 9}) {
    EXPECT_FALSE(GlobalKey(block(), k)) << k;
    EXPECT_EQ(block().State, 1) << k;
  }
}

// The outline display setting is read again at every menu with the start-up's byte rule: a value
// outside 0..255 is clamped, not wrapped.
TEST_F(HostKeys, MenuStepClampsTheOutlineDisplaySetting) {
  start();
  // Wrapping to a byte would turn 300 into 44, -3 into 253 and 256 into 0, so these values tell a
  // clamp from a plain cast.
  const std::pair<std::int32_t, std::uint8_t> cases[] = {{300, 255}, {-3, 0}, {2, 2}, {256, 255}};
  for (const auto& [stored, expected] : cases) {
    model::SaveInt("QvzrShowPlin", stored);
    // The setting was saved after start, so only a menu step that reads it again can bring the new
    // value into the block.
    MenuStep();
    EXPECT_EQ(block().ShowPlin, expected) << stored;
  }
}

// The menus a host key can interrupt, and the key: each comes back to the same menu.
struct Interrupted {
  std::int32_t state;
  std::int32_t key;
  std::int32_t hostState;  // 20 or 21
};

class HostKeyRoundTrip : public PluginRun, public ::testing::WithParamInterface<Interrupted> {};

TEST_P(HostKeyRoundTrip, KeyGoesToTheHostAndTheSameMenuComesBack) {
  const Interrupted c = GetParam();
  start();
  // The run already stands at menu 1 after start. Other menus are pushed, and a step is needed to
  // show them before their title and prompt can be recorded.
  if (c.state != 1) {
    PushState(block(), c.state);
    MenuStep();
  }
  const std::string title = menu().title;
  const std::string prompt = menu().prompt;
  const auto kind = menu().pending.kind;
  std::int32_t history[kStateHistoryDepth];
  // The history is copied because the key press pushes and pops states in the live block.
  // Comparing all entries afterwards shows that the detour left nothing behind.
  std::copy(std::begin(block().StateHistory), std::end(block().StateHistory), history);

  press(c.key);

  // The host must get the key exactly once, neither lost nor sent again when the menu returns.
  ASSERT_EQ(menu().hostKeys.size(), 1u);
  EXPECT_EQ(menu().hostKeys[0], c.key);
  EXPECT_EQ(block().State, c.state);
  for (int i = 0; i < kStateHistoryDepth; ++i) EXPECT_EQ(block().StateHistory[i], history[i]);
  EXPECT_EQ(menu().title, title);
  EXPECT_EQ(menu().prompt, prompt);
  EXPECT_EQ(menu().pending.kind, kind);
  EXPECT_EQ(menu().beeps, 0);
}

INSTANTIATE_TEST_SUITE_P(MenusAndKeys, HostKeyRoundTrip,
                         ::testing::Values(Interrupted{1, 27, 20}, Interrupted{1, 9, 20},
                                           Interrupted{1, 6500, 20}, Interrupted{1, 97, 21},
                                           Interrupted{1, 13, 21}, Interrupted{28, 27, 20},
                                           Interrupted{28, 97, 21}, Interrupted{29, 27, 20}));

TEST_F(HostKeys, HostMenuKeyPassesThroughStateTwenty) {
  start();
  ASSERT_TRUE(GlobalKey(block(), 27));
  EXPECT_EQ(block().State, 20);
  // The menu that was left sits directly behind the new state in the history, which is how the
  // macro finds its way back.
  EXPECT_EQ(block().StateHistory[1], 1);
}

TEST_F(HostKeys, OtherKeyPassesThroughStateTwentyOneAndWaitsInEightyFive) {
  start();
  // GlobalKey is called directly here, so the input that a real key press would leave in the block
  // is filled in by hand for the step that follows.
  block().InputResult.key = 97;
  block().InputResult.gotkey = 1;
  ASSERT_TRUE(GlobalKey(block(), 97));
  EXPECT_EQ(block().State, 21);
  MenuStep();
  // The host operation is under way; its answer arrives in state 85 with 21 still in the history.
  EXPECT_EQ(block().State, 85);
  EXPECT_EQ(block().StateHistory[0], 21);
  EXPECT_EQ(menu().pending.kind, wb::session::RequestKind::HostKey);
  EXPECT_EQ(menu().pending.option, 97);
}

TEST_F(HostKeys, AfterAHostOperationLabelsAreRefreshedOnlyWithTheStartUpOption) {
  for (bool option : {false, true}) {
    SCOPED_TRACE(option);
    MacroLocals l{};
    // Every history entry is menu 1, so leaving the host operation has a known state to return to.
    for (auto& s : l.StateHistory) s = 1;
    PushState(l, 21);
    // State is set directly, without a push, so 21 stays on top of the history just as it does
    // while the host is working.
    l.State = 85;
    l.RefreshLabelsAtStart = option;
    l.LabelsPending = false;
    AfterHostOperationInput(l);
    EXPECT_EQ(l.LabelsPending, option);
    EXPECT_EQ(l.State, 1);
  }
}

TEST_F(HostKeys, TheLayerAngleIsTheUsersWhileTheHostWorks) {
  start();
  block().SavedLayerAngle = 0.75;
  layer lyr{};
  ASSERT_TRUE(lyr_get(getlyrcurr(), &lyr));
  lyr.ang = 0.1;  // turned by a macro operation
  ASSERT_TRUE(lyr_put(&lyr));
  // Entering state 20 must put the user's angle, 0.75, back on the current layer before the host
  // acts on the key. The saved copy is checked too, since it must not take over the macro's 0.1.
  PushState(block(), 20);
  block().InputResult.key = 27;
  MenuStep();
  ASSERT_TRUE(lyr_get(getlyrcurr(), &lyr));
  EXPECT_DOUBLE_EQ(lyr.ang, 0.75);
  EXPECT_DOUBLE_EQ(block().SavedLayerAngle, 0.75);
}

TEST_F(HostKeys, StatesWithoutMenuEndTheMacro) {
  start();
  // State 85 is in the list because it only waits for an answer and has no menu of its own to
  // show.
  for (std::int32_t s : {0, 77, 85, 1000}) {
    SCOPED_TRACE(s);
    block().State = s;
    // A result of 0 tells the caller that the macro has ended.
    EXPECT_EQ(MenuStep(), 0);
  }
}

}  // namespace
}  // namespace arvena::testing
