// Playing scripts against the plug-in: steps that pass, and for every kind of failure the line
// and the one-line account of what differed.
#include "workbench/session/script_player.h"

#include <gtest/gtest.h>

#include "tests/support/plugin_run.h"
#include "workbench/api/host_state.h"
#include "workbench/session/script_parser.h"

namespace arvena::testing {
namespace {

using wb::session::PlayResult;

// Parses a script and plays it on the session and driver held by the fixture. Both outlive the
// player, so a test can still look at them after play() returns.
class ScriptPlay : public PluginRun {
 protected:
  PlayResult play(const std::string& text) {
    const auto parsed = wb::session::parseScript(text);
    // A parse error fails the test but does not stop it, so scripts used here must be well formed;
    // the failures tested below are meant to come from playing.
    EXPECT_TRUE(parsed.errors.empty()) << parsed.errors.front().message;
    wb::session::ScriptPlayer player(*session_, *driver_);
    return player.play(parsed.script);
  }
};

TEST_F(ScriptPlay, PassingScriptLeavesThePluginEndedByTheHost) {
  // F2 switches the input mode, and the new value 3 must show both in the drawing's setting and in
  // the ini file. Nothing here starts the plug-in: the first step finds it already running.
  const PlayResult r = play(
      "assert state 1\n"
      "assert history 1 1 1 1 1 1\n"
      "assert request point\n"
      "F2\n"
      "assert mark F2 on\n"
      "assert mark F1 off\n"
      "assert setting QvzrInptMode 3\n"
      "assert ini QvzrInptMode 3\n"
      "assert no setting QvzrNoSuchOne\n"
      "assert no ini QvzrNoSuchOne\n"
      "assert no message\n"
      "assert beeps 0\n"
      "assert running\n");
  EXPECT_TRUE(r.ok) << r.line << ": " << r.message;
  // The last step still saw the plug-in running, so it was play() that ended it afterwards.
  EXPECT_FALSE(session_->running());
}

// The line is the one to be blamed, counted from 1, and says is a part of the message, not the
// whole of it.
struct FailingCase {
  const char* script;
  int line;
  const char* says;
};

class ScriptPlayFailures : public ScriptPlay, public ::testing::WithParamInterface<FailingCase> {};

TEST_P(ScriptPlayFailures, StopAtTheLineAndSayWhatDiffered) {
  const FailingCase c = GetParam();
  const PlayResult r = play(c.script);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.line, c.line);
  EXPECT_NE(r.message.find(c.says), std::string::npos) << r.message;
  // A failed play must end the plug-in too, not just one that reaches its last step.
  EXPECT_FALSE(session_->running());
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ScriptPlayFailures,
    ::testing::Values(
        FailingCase{"F2\nassert state 2\n", 2, "state: expected \"2\", got \"1\""},
        FailingCase{"assert history 1 20\n", 1, "history: expected \"1 20\", got \"1 1\""},
        FailingCase{"assert prompt Nothing\n", 1, "prompt: expected \"Nothing\", got \""},
        FailingCase{"assert key F8 Something\n", 1,
                    "label of F8: expected \"Something\", got \"\""},
        FailingCase{"assert mark F9 on\n", 1, "mark of F9: expected \"on\", got \"no mark\""},
        FailingCase{"distance 5\n", 1, "asks for a point, not a distance"},
        FailingCase{"polyline 1 1; end\n", 1, "asks for a point, not a polyline"},
        FailingCase{"accept\n", 1, "not the default value"},
        FailingCase{"S9\n", 1, "a dialog nobody answers: TfmAbout"},
        FailingCase{"F1\nanswer ok\n", 2, "no dialog or message box was shown"},
        FailingCase{"assert state 1\nanswer ok\n", 2, "follows the input"},
        FailingCase{"S9\ndialog TfmOther: press btnOK\n", 2,
                    "dialog TfmAbout came where the script answers TfmOther"},
        FailingCase{"S9\nanswer yes\n", 2, "came where the script answers a message box"},
        FailingCase{"S9\ndialog TfmAbout: press btnNope\n", 2, "there is no control btnNope"},
        FailingCase{"S9\ndialog TfmAbout: expect lblName Arvena\n", 2, "still open"},
        FailingCase{"S9\ndialog TfmAbout: expect lblName Other; press btnOK\n", 2,
                    "lblName: expected \"Other\", got \"Arvena\""},
        FailingCase{"S9\ndialog TfmAbout: press btnOK; press btnOK\n", 2, "closed before"},
        FailingCase{"S9\ndialog TfmAbout: colour 5; press btnOK\n", 1,
                    "colour chooser was not opened"},
        FailingCase{"S0\nF1\n", 2, "has ended"}, FailingCase{"assert ended\n", 1, "still runs"},
        FailingCase{"S0\nassert running\n", 2, "has ended"},
        FailingCase{"F1\nomit Arvena.msg\n", 2, "before the plug-in starts"},
        FailingCase{"omit Nothing.txt\n", 1, "no support file Nothing.txt"},
        FailingCase{"start\nstart\n", 2, "already started"},
        FailingCase{"finish\nfinish\n", 2, "already ended"},
        FailingCase{"F8\nassert beeps 0\n", 2, "beeps: expected \"0\", got \"1\""},
        FailingCase{"F1\nassert hostkey 27\n", 2, "no key went to the host"},
        FailingCase{"assert count line 1\n", 1, "entity count: expected \"1\", got \"0\""},
        FailingCase{"assert attribute polyline Name x\n", 1, "only 0 such entities"},
        FailingCase{"assert setting QvzrInptMode 3\n", 1, "not in the drawing"},
        FailingCase{"F2\nassert ini QvzrInptMode 2\n", 2,
                    "ini QvzrInptMode: expected \"2\", got \"3\""},
        FailingCase{"assert message anything\n", 1, "none was shown"},
        FailingCase{"assert request distance\n", 1, "expected \"a distance\", got \"a point\""}));

TEST_F(ScriptPlay, HostKeyGoesToTheHostAndTheMenuComesBack) {
  // The menu does not use these keys, so they pass to the host; afterwards the plug-in must be
  // back in state 1, asking for a point, ready for the second key.
  const PlayResult r = play(
      "Esc\n"
      "assert hostkey 27\n"
      "assert state 1\n"
      "assert history 1 1 1 1 1 1\n"
      "assert request point\n"
      "key 97\n"
      "assert hostkey 97\n"
      "assert state 1\n");
  EXPECT_TRUE(r.ok) << r.line << ": " << r.message;
}

TEST_F(ScriptPlay, DialogAnswersAreUsedByTheInputBeforeThem) {
  // The dialog line stands below S9 but is used while S9 is being played, so the box is closed by
  // the time the state is checked.
  const PlayResult r = play(
      "S9\n"
      "dialog TfmAbout: expect lblName Arvena; press btnOK\n"
      "assert state 1\n"
      "assert beeps 0\n");
  EXPECT_TRUE(r.ok) << r.line << ": " << r.message;
}

TEST_F(ScriptPlay, ClockDirectiveSetsTheHostClock) {
  const PlayResult r = play("clock 2026-01-02 12:00:00\nassert state 1\n");
  EXPECT_TRUE(r.ok) << r.message;
  // 2026-01-02 is day 46024 counted from 1899-12-30, and noon adds half a day.
  EXPECT_NEAR(wb::hostSetup().clock, 46024.5, 1e-9);
}

TEST_F(ScriptPlay, ExitEndsThePlugin) {
  // "assert ended" is itself a step, so it sees the end brought about by S0 and not the one play()
  // makes after the last step.
  const PlayResult r = play("S0\nassert ended\n");
  EXPECT_TRUE(r.ok) << r.line << ": " << r.message;
  EXPECT_EQ(session_->lastWant(), 0);
}

TEST_F(ScriptPlay, MissingMessageFileShowsItsBoxAndEnds) {
  // The file must be left out before the plug-in starts. An explicit start gives the answer an
  // input to follow, since the box comes up during start-up.
  const PlayResult r = play(
      "omit Arvena.msg\n"
      "start\n"
      "answer ok\n"
      "assert message Error loading message file\n"
      "assert message (Macro will exit)\n"
      "assert ended\n");
  EXPECT_TRUE(r.ok) << r.line << ": " << r.message;
  // Both message checks above matched parts of the same box, as just one was shown.
  ASSERT_EQ(driver_->messages().size(), 1u);
}

TEST_F(ScriptPlay, UnansweredStartUpBoxIsReportedAtTheStart) {
  const PlayResult r = play("omit Arvena.msg\nassert ended\n");
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.line, 2);
  EXPECT_NE(r.message.find("a message box nobody answers: \"Error loading message file"),
            std::string::npos)
      << r.message;
}

}  // namespace
}  // namespace arvena::testing
