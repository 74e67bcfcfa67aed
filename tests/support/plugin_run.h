// A plug-in run inside the test process: a fresh host with the shipped message and label files
// in its macro folder, the plug-in's Main called the way the host calls it, and the scripted
// dialog driver answering its windows.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "macro/app/entry_point.h"
#include "macro/host/macro_locals.h"
#include "macro/ui/message_presenter.h"
#include "tests/support/host_fixture.h"
#include "workbench/session/dialog_driver.h"
#include "workbench/session/input_answer.h"
#include "workbench/session/menu_state.h"
#include "workbench/session/plugin_session.h"
#include "workbench/session/session_folder.h"

namespace arvena::testing {

inline std::int32_t DCAL_CALL InProcessMain(std::int32_t hostState, std::int32_t action,
                                            void* block, void*) {
  return MacroMain(hostState, action, static_cast<MacroLocals*>(block));
}

class PluginRun : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    wb::session::resetMenuState();
    std::string error;
    ASSERT_TRUE(wb::session::installSupportFiles(ARVENA_SOURCE_DIR "/support",
                                                 wb::hostSetup().macroDir, &error))
        << error;
    wb::session::ensureApplication();
    ui::InstallMessagePresenter();
    driver_ = std::make_unique<wb::session::ScriptedDialogDriver>();
    session_ = std::make_unique<wb::session::PluginSession>(&InProcessMain);
  }

  void TearDown() override {
    session_.reset();
    driver_.reset();
    HostTest::TearDown();
  }

  void start() {
    std::string error;
    ASSERT_TRUE(session_->start(&error)) << error;
    ASSERT_TRUE(session_->running());
  }

  MacroLocals& block() { return *static_cast<MacroLocals*>(session_->block()); }
  wb::session::MenuState& menu() { return wb::session::menuState(); }

  // Answers the pending request and lets the plug-in take its next step.
  void resumeWith(const std::string& answerError) {
    ASSERT_EQ(answerError, "");
    std::string error;
    ASSERT_TRUE(session_->resume(&error)) << error;
  }
  void press(std::int32_t key) { resumeWith(wb::session::answerKey(key)); }
  void pick(Point p) { resumeWith(wb::session::answerPoint(p)); }

  std::unique_ptr<wb::session::ScriptedDialogDriver> driver_;
  std::unique_ptr<wb::session::PluginSession> session_;
};

// Host key codes of function-key numbers: 1..10 are F1..F10, 11..20 the shifted keys.
constexpr std::int32_t keyCode(std::int32_t fn) {
  return fn <= 10 ? DCAL_KEY_F1 + fn - 1 : DCAL_KEY_S1 + fn - 11;
}

}  // namespace arvena::testing
