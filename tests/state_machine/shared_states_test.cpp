// The layer keys and the shared states: the current layer's reference point (28) and spacing
// (29), and the host's tangent menu (49).
#include "macro/interaction/shared_states.h"

#include <gtest/gtest.h>

#include "macro/host/message_files.h"
#include "macro/host/state_history.h"
#include "macro/interaction/requests.h"
#include "macro/interaction/state_machine.h"
#include "tests/support/plugin_run.h"
#include "workbench/api/host_api.h"

namespace arvena::testing {
namespace {

using namespace interaction;

// Runs the shared states on top of a started main menu, so that leaving one of them can be checked
// as a return to state 1.
class SharedStates : public PluginRun {
 protected:
  // Enters state s from the main menu and shows its menu.
  void enter(std::int32_t s) {
    start();
    // PushState changes just the block. MenuStep then lets the new state show its prompt and place
    // its request, which the next press or pick answers.
    PushState(block(), s);
    MenuStep();
  }

  layer currentLayer() {
    layer lyr{};
    // An EXPECT, because the fatal ASSERT macros cannot be used in a function that returns a
    // value.
    EXPECT_TRUE(lyr_get(getlyrcurr(), &lyr));
    return lyr;
  }
};

TEST_F(SharedStates, LayerKeysAreLabelledTogether) {
  start();
  Lblsinit();
  SetLayerKeys();
  const std::pair<std::int32_t, int> keys[] = {{fkey::F1, 231}, {fkey::F2, 238}, {fkey::S7, 60}};
  for (const auto& [key, label] : keys) {
    EXPECT_EQ(menu().keys[static_cast<std::size_t>(key - 1)].text, LabelText(label).label);
    EXPECT_EQ(menu().keys[static_cast<std::size_t>(key - 1)].hint, LabelText(label).hint);
  }
}

TEST_F(SharedStates, LayerKeysEnterTheirStatesOrResetTheReferencePoint) {
  start();
  struct Case {
    std::int32_t key;
    bool handled;
    std::int32_t state;
  };
  // S7 counts as handled although the state stays 1, because it resets the point at once. F3 and
  // S0 return false and leave both the state and the point alone.
  for (const Case c : {Case{fkey::F1, true, 28}, Case{fkey::F2, true, 29}, Case{fkey::S7, true, 1},
                       Case{fkey::F3, false, 1}, Case{fkey::S0, false, 1}}) {
    SCOPED_TRACE(c.key);
    layer lyr = currentLayer();
    // Put back for each case, since S7 zeroes the point. Three different values also show up
    // swapped coordinates.
    lyr.refpnt = Point{5, 6, 7};
    ASSERT_TRUE(lyr_put(&lyr));
    // LayerKey is called directly, and the F1 case leaves state 28 behind, so the state and its
    // history go back to the main menu before the next key.
    block().State = 1;
    for (auto& s : block().StateHistory) s = 1;
    EXPECT_EQ(LayerKey(block(), c.key), c.handled);
    EXPECT_EQ(block().State, c.state);
    const Point after = currentLayer().refpnt;
    const bool reset = c.key == fkey::S7;
    EXPECT_EQ(after.x, reset ? 0.0 : 5.0);
    EXPECT_EQ(after.y, reset ? 0.0 : 6.0);
    EXPECT_EQ(after.z, reset ? 0.0 : 7.0);
  }
}

TEST_F(SharedStates, ReferencePointStateSetsThePickedPointAndReturns) {
  enter(kLayerRefPointState);
  EXPECT_EQ(menu().prompt, MessageText(117));
  EXPECT_EQ(menu().pending.kind, wb::session::RequestKind::Point);
  pick(Point{100, 200, 0});
  const layer lyr = currentLayer();
  EXPECT_EQ(lyr.refpnt.x, 100.0);
  EXPECT_EQ(lyr.refpnt.y, 200.0);
  EXPECT_EQ(block().State, 1);
}

TEST_F(SharedStates, ReferencePointStateLeavesOnExitAndBeepsOtherwise) {
  enter(kLayerRefPointState);
  // F3 means nothing in this state: it beeps and stays, and S0 afterwards must leave without
  // moving the point.
  press(keyCode(fkey::F3));
  EXPECT_EQ(block().State, kLayerRefPointState);
  EXPECT_EQ(menu().beeps, 1);
  const Point before = currentLayer().refpnt;
  press(keyCode(fkey::S0));
  EXPECT_EQ(block().State, 1);
  EXPECT_EQ(currentLayer().refpnt.x, before.x);
  EXPECT_EQ(currentLayer().refpnt.y, before.y);
}

TEST_F(SharedStates, SpacingStateSetsBothSpacingsAndReturns) {
  enter(kLayerSpacingState);
  EXPECT_EQ(menu().prompt, MessageText(118));
  EXPECT_EQ(menu().pending.kind, wb::session::RequestKind::Distance);
  resumeWith(wb::session::answerDistance(48.0));
  const layer lyr = currentLayer();
  // The one typed distance goes to both directions and is also kept in TypedSpacing.
  EXPECT_EQ(lyr.spacex, 48.0);
  EXPECT_EQ(lyr.spacey, 48.0);
  EXPECT_EQ(block().TypedSpacing, 48.0);
  EXPECT_EQ(block().State, 1);
}

TEST_F(SharedStates, SpacingStateLeftWithoutAValueKeepsTheSpacing) {
  enter(kLayerSpacingState);
  // The comparison uses the layer's own values, so the test does not depend on the spacing a fresh
  // layer has.
  const layer before = currentLayer();
  press(keyCode(fkey::S0));
  const layer after = currentLayer();
  EXPECT_EQ(after.spacex, before.spacex);
  EXPECT_EQ(after.spacey, before.spacey);
  EXPECT_EQ(block().State, 1);
}

TEST_F(SharedStates, TangentMenuIsTheHostsAndReturns) {
  enter(kTangentState);
  // The host's tangent menu ran and handed back; the menu that entered it is shown again.
  EXPECT_EQ(menu().tangentMenus, 0);
  std::string error;
  ASSERT_TRUE(wb::session::pendingIsHostMenu());
  resumeWith(wb::session::finishHostMenu());
  EXPECT_EQ(menu().tangentMenus, 1);
  EXPECT_EQ(block().State, 1);
  // A point request is what the main menu makes, so this shows that it was drawn again and not
  // merely that the state number went back.
  EXPECT_EQ(menu().pending.kind, wb::session::RequestKind::Point);
}

}  // namespace
}  // namespace arvena::testing
