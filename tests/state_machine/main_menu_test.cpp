// The main menu: labels and prompts by input mode, switching modes, the keys that open other
// menus or beep, the layer-search flag, the About box and the exit.
#include "macro/interaction/main_menu.h"

#include <gtest/gtest.h>

#include "macro/host/message_files.h"
#include "macro/interaction/requests.h"
#include "macro/interaction/state_table.h"
#include "tests/support/plugin_run.h"
#include "workbench/api/host_api.h"
#include "workbench/api/host_state.h"
#include "workbench/session/drawing_query.h"

namespace arvena::testing {
namespace {

using namespace interaction;

// One key press and what it must leave behind. Mode numbers do not follow key numbers: F1 gives 2,
// F4 gives 6, F5 gives 8 and F7 gives 7, so neither can be worked out from the other.
struct ModeCase {
  std::int32_t modeKey;  // function-key number that selects the mode
  std::int32_t mode;
  int prompt;           // message number of the prompt
  bool layerSearchKey;  // F6 is labelled
};

class MainMenuModes : public PluginRun, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(MainMenuModes, KeySelectsModeMarksItPromptsAndSavesIt) {
  const ModeCase c = GetParam();
  start();
  // The press answers the pending request and resumes the plug-in by one step, so the mode, the
  // redrawn menu and the saved settings can be checked as soon as it returns.
  press(keyCode(c.modeKey));
  EXPECT_EQ(block().State, 1);
  EXPECT_EQ(block().InputMode, c.mode);
  EXPECT_EQ(menu().prompt, MessageText(c.prompt));
  // Exactly the key of the current mode carries the "on" mark.
  const std::pair<std::int32_t, int> modeKeys[] = {{fkey::F1, 1}, {fkey::F2, 2}, {fkey::F3, 18},
                                                   {fkey::F4, 3}, {fkey::F5, 4}, {fkey::F7, 5}};
  for (const auto& [key, label] : modeKeys) {
    // Function-key numbers start at 1 and the key array at 0, so F7 is read from keys[6].
    const auto& k = menu().keys[static_cast<std::size_t>(key - 1)];
    EXPECT_EQ(k.text, LabelText(label).label) << "key " << key;
    EXPECT_EQ(k.hint, LabelText(label).hint) << "key " << key;
    EXPECT_TRUE(k.toggle) << "key " << key;
    // In the F3 case this wants F3 on and the other five off, so a mark left over from the
    // starting mode 2 fails here.
    EXPECT_EQ(k.on, key == c.modeKey) << "key " << key;
  }
  const auto& f6 = menu().keys[fkey::F6 - 1];
  // An empty text means the key is unlabelled. Comparing the two booleans tests both directions:
  // the label must be there in modes 6, 7 and 8 and absent in 2, 3 and 4.
  EXPECT_EQ(!f6.text.empty(), c.layerSearchKey);
  if (c.layerSearchKey) {
    EXPECT_EQ(f6.text, LabelText(130).label);
  }
  // Saved at once, in the drawing and in the ini file.
  EXPECT_EQ(wb::session::drawingSetting("QvzrInptMode"), std::to_string(c.mode));
  EXPECT_EQ(
      wb::session::iniSetting(wb::hostSetup().macroDir + "Arvena.ini", "Arvena", "QvzrInptMode"),
      std::to_string(c.mode));
}

// F1 and F3 share prompt 1, so the prompt cannot tell their modes apart; the mode number and the
// marked key do.
INSTANTIATE_TEST_SUITE_P(
    EveryMode, MainMenuModes,
    ::testing::Values(ModeCase{fkey::F1, 2, 1, false}, ModeCase{fkey::F2, 3, 2, false},
                      ModeCase{fkey::F3, 4, 1, false}, ModeCase{fkey::F4, 6, 3, true},
                      ModeCase{fkey::F5, 8, 5, true}, ModeCase{fkey::F7, 7, 4, true}));

using MainMenu = PluginRun;

TEST_F(MainMenu, FirstMenuShowsTitleKeysAndRequestsAPoint) {
  start();
  EXPECT_EQ(block().State, 1);
  // With the main menu in every history slot, popping more often than pushing still lands in state
  // 1.
  for (std::int32_t s : block().StateHistory) EXPECT_EQ(s, 1);
  EXPECT_EQ(menu().title, LabelText(9).label);
  EXPECT_TRUE(menu().labelsShown);
  EXPECT_EQ(menu().pending.kind, wb::session::RequestKind::Point);
  const std::pair<std::int32_t, int> plain[] = {{fkey::F9, 10}, {fkey::F10, 59}, {fkey::S2, 17},
                                                {fkey::S3, 29}, {fkey::S4, 131}, {fkey::S6, 8},
                                                {fkey::S8, 13}, {fkey::S9, 19},  {fkey::S0, 20}};
  for (const auto& [key, label] : plain) {
    const auto& k = menu().keys[static_cast<std::size_t>(key - 1)];
    EXPECT_EQ(k.text, LabelText(label).label) << "key " << key;
    EXPECT_FALSE(k.toggle) << "key " << key;
  }
  for (std::int32_t unused : {fkey::F8, fkey::S1, fkey::S5, fkey::S7})
    EXPECT_EQ(menu().keys[static_cast<std::size_t>(unused - 1)].text, "") << "key " << unused;
}

TEST_F(MainMenu, ContourKeyWithDefaultContourOptionStaysInRectangleMode) {
  start();
  // Set after start has drawn the menu, so the key handling and the redraw must both look at the
  // flag as it is now. Mode 2 is also the starting mode, so here the press must leave the mode
  // unchanged.
  block().DefCntr = true;
  press(keyCode(fkey::F4));
  EXPECT_EQ(block().InputMode, 2);
  EXPECT_EQ(menu().keys[fkey::F4 - 1].text, "");
  EXPECT_TRUE(menu().keys[fkey::F1 - 1].on);
  EXPECT_EQ(menu().prompt, MessageText(1));
}

TEST_F(MainMenu, ContourKeyWithoutTheOptionSelectsContourMode) {
  start();
  // Set explicitly, so that the result does not rest on the option's starting value.
  block().DefCntr = false;
  press(keyCode(fkey::F4));
  EXPECT_EQ(block().InputMode, 6);
  EXPECT_TRUE(menu().keys[fkey::F4 - 1].on);
}

TEST_F(MainMenu, AddVoidModeForgetsTypedSizes) {
  start();
  // Sizes other than zero go in first; otherwise the checks below would hold even if the mode
  // change cleared nothing.
  block().TypedWidth = 100;
  block().TypedHeight = 50;
  press(keyCode(fkey::F5));
  EXPECT_EQ(block().TypedWidth, 0.0);
  EXPECT_EQ(block().TypedHeight, 0.0);
}

TEST_F(MainMenu, ADamagedModeSettingWorksAsTheRectangleMode) {
  start();
  block().InputMode = 5;  // the three-point rectangle's third point: not a mode
  // F8 selects no mode, so the return to 2 has to come from the step's own handling of an unknown
  // mode.
  press(keyCode(fkey::F8));
  EXPECT_EQ(block().InputMode, 2);
  EXPECT_TRUE(menu().keys[fkey::F1 - 1].on);
  EXPECT_EQ(menu().prompt, MessageText(1));
}

TEST_F(MainMenu, KeysWithoutMeaningBeepAndChangeNothing) {
  start();
  for (std::int32_t fn : {fkey::F8, fkey::S1, fkey::S5, fkey::S7}) {
    // The count keeps growing through the loop, so it is read again before each press: F8 takes it
    // from 0 to 1, S1 from 1 to 2.
    const int beeps = menu().beeps;
    press(keyCode(fn));
    EXPECT_EQ(menu().beeps, beeps + 1) << "key " << fn;
    EXPECT_EQ(block().State, 1) << "key " << fn;
    EXPECT_EQ(block().InputMode, 2) << "key " << fn;
  }
}

struct SubMenuKey {
  std::int32_t key;
  std::int32_t target;
};

class MainMenuSubMenus : public PluginRun, public ::testing::WithParamInterface<SubMenuKey> {};

// A sub-menu key opens its menu once that menu exists; until then it beeps and stays.
TEST_P(MainMenuSubMenus, KeyOpensItsMenuOrBeeps) {
  const SubMenuKey c = GetParam();
  start();
  press(keyCode(c.key));
  if (HasMenu(c.target)) {
    EXPECT_EQ(block().State, c.target);
    // Opening a sub-menu puts its state in front and moves the main menu to slot 1, for example 23
    // then 1, so leaving it leads back here.
    EXPECT_EQ(block().StateHistory[1], 1);
    EXPECT_EQ(menu().beeps, 0);
  } else {
    EXPECT_EQ(block().State, 1);
    EXPECT_EQ(menu().beeps, 1);
  }
}

INSTANTIATE_TEST_SUITE_P(EveryEntry, MainMenuSubMenus,
                         ::testing::Values(SubMenuKey{fkey::F9, 23}, SubMenuKey{fkey::F10, 51},
                                           SubMenuKey{fkey::S2, 26}, SubMenuKey{fkey::S3, 60},
                                           SubMenuKey{fkey::S4, 35}, SubMenuKey{fkey::S8, 36}));

TEST_F(MainMenu, LayerSearchKeyTogglesTheHostFlagFromTheThreePointModeOn) {
  struct Case {
    std::int32_t modeKey;
    bool toggles;
  };
  for (const Case c :
       {Case{fkey::F1, false}, Case{fkey::F2, false}, Case{fkey::F3, true}, Case{fkey::F7, true}}) {
    SCOPED_TRACE(c.modeKey);
    // The cases share one session: the first starts it, and later ones press their mode key in the
    // menu the previous case left.
    if (!session_->started()) start();
    press(keyCode(c.modeKey));
    savevar* sv = PGSavevar();
    ASSERT_NE(sv, nullptr);
    // Read after the mode key and before F6, so the comparison below covers F6 alone.
    const dcal_bool before = sv->lyrsearch;
    const int beeps = menu().beeps;
    press(keyCode(fkey::F6));
    EXPECT_EQ(sv->lyrsearch != before, c.toggles);
    EXPECT_EQ(menu().beeps, beeps + (c.toggles ? 0 : 1));
    // F3 selects mode 4, where F6 flips the flag but has no label, so there is no mark to compare
    // and the flag stays flipped. F7 then starts from that value; in mode 7 the mark must follow
    // the flag, and a second press puts both back.
    if (block().InputMode > 4) {
      EXPECT_EQ(menu().keys[fkey::F6 - 1].on, sv->lyrsearch != 0);
      press(keyCode(fkey::F6));
      EXPECT_EQ(sv->lyrsearch, before);
      EXPECT_EQ(menu().keys[fkey::F6 - 1].on, before != 0);
    }
  }
}

TEST_F(MainMenu, PointOpensTheOutlineStateOfTheModeOrBeeps) {
  start();
  const Point p{320.0, 640.0, 0.0};
  pick(p);
  // Pnt1 must hold the pick in both branches below, whether state 2 opens or the menu beeps.
  EXPECT_EQ(block().Pnt1.x, p.x);
  EXPECT_EQ(block().Pnt1.y, p.y);
  if (HasMenu(2)) {
    EXPECT_EQ(block().State, 2);
  } else {
    EXPECT_EQ(block().State, 1);
    EXPECT_EQ(menu().beeps, 1);
  }
}

TEST_F(MainMenu, AboutBoxShowsTheVersionAndReturnsToTheMenu) {
  start();
  wb::session::DialogAnswer about;
  about.dialog = "TfmAbout";
  about.actions.push_back({wb::session::DialogAction::Op::Press, "btnOK", ""});
  // Queued before the key press, because the box opens and closes within that press.
  driver_->queue({{1, about}});
  press(keyCode(fkey::S9));
  EXPECT_TRUE(driver_->takeErrors().empty());
  // An answer left over would mean the box never opened, which the state and beep checks alone
  // would not show.
  EXPECT_TRUE(driver_->unused().empty());
  EXPECT_EQ(block().State, 1);
  EXPECT_EQ(menu().beeps, 0);
}

TEST_F(MainMenu, ExitEndsWithResultZeroAfterTheCleanUp) {
  start();
  // A macro operation turned the layer; the exit gives the user's angle back.
  block().SavedLayerAngle = 0.25;
  layer lyr{};
  ASSERT_TRUE(lyr_get(getlyrcurr(), &lyr));
  // The angle differs from the saved 0.25, so a clean-up that restores nothing is noticed. The
  // change is made to a local copy and reaches the drawing through lyr_put.
  lyr.ang = 1.5;
  ASSERT_TRUE(lyr_put(&lyr));
  press(keyCode(fkey::S0));
  EXPECT_FALSE(session_->running());
  EXPECT_EQ(session_->lastWant(), 0);
  EXPECT_EQ(block().State, 0);
  // Read from the drawing again, since the local copy still holds 1.5.
  ASSERT_TRUE(lyr_get(getlyrcurr(), &lyr));
  EXPECT_DOUBLE_EQ(lyr.ang, 0.25);
  EXPECT_EQ(block().Categories, nullptr);
  EXPECT_EQ(block().UserFieldDefs, nullptr);
}

}  // namespace
}  // namespace arvena::testing
