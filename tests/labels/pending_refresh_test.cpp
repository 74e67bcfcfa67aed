// The refreshes the state machine runs on its own: at the next menu step when labels are pending,
// and at start-up when the start option asks for it.
#include <gtest/gtest.h>

#include <filesystem>

#include "macro/app/entry_point.h"
#include "macro/interaction/state_machine.h"
#include "macro/model/ini_file.h"
#include "tests/labels/label_fixture.h"

namespace arvena::testing {
namespace {

class PendingRefresh : public LabelTest {
 protected:
  // A labelled space whose outline then changes: its label is outdated.
  void outdatedLabel() {
    patterns({"{area}", "", "", "", ""});
    entity s = space(0, 0, 8000, 6000);
    ASSERT_EQ(label(s), 1);
    shown_ = text(lines().at(0));
    moveVertex(s, 2, 1500, 900);
  }

  std::string shown_;
};

TEST_F(PendingRefresh, TheNextMenuStepRefreshesPendingLabels) {
  outdatedLabel();
  locals_.State = kMainMenuState;
  processState().initialisedLocals = &locals_;  // as start-up leaves it
  interaction::MenuStep();
  EXPECT_EQ(text(lines().at(0)), shown_) << "nothing pending";
  locals_.LabelsPending = true;
  interaction::MenuStep();
  EXPECT_FALSE(locals_.LabelsPending);
  EXPECT_NE(text(lines().at(0)), shown_);
  processState().initialisedLocals = nullptr;
}

TEST_F(PendingRefresh, TheStartOptionRefreshesOutdatedLabels) {
  outdatedLabel();
  for (const char* f : {"Arvena.msg", "Arvena.lbl"})
    std::filesystem::copy_file(std::filesystem::path(ARVENA_SOURCE_DIR) / "support" / f,
                               std::filesystem::path(dir("macros")) / f,
                               std::filesystem::copy_options::overwrite_existing);
  for (const bool refresh : {false, true}) {
    SCOPED_TRACE(refresh);
    std::string flags(20, '-');
    if (refresh) flags[19] = 'X';
    model::SaveStr("zrSpaceFlags", flags);
    MacroLocals block{};
    MacroMain(kHostState, host_action::FirstCall, &block);
    MacroMain(kHostState, host_action::LastCall, &block);
    processState().locals = &locals_;
    if (refresh)
      EXPECT_NE(text(lines().at(0)), shown_);
    else
      EXPECT_EQ(text(lines().at(0)), shown_);
  }
}

}  // namespace
}  // namespace arvena::testing
