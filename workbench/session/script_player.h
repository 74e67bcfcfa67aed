// Plays a session script against a plug-in run: answers the plug-in's requests step by step,
// answers the dialogs and message boxes each step opens, and checks what the host shows and what
// the drawing and settings hold. The first failing step ends the play.
#pragma once

#include <cstddef>
#include <string>

#include "workbench/session/dialog_driver.h"
#include "workbench/session/plugin_session.h"
#include "workbench/session/script.h"

namespace arvena::wb::session {

struct PlayResult {
  bool ok = true;
  int line = 0;         // the failing step's line
  std::string message;  // what differed or went wrong
};

class ScriptPlayer {
 public:
  // The session must not have been started; the driver answers the plug-in's windows. The host
  // (drawing, folders with the support files in the macro folder) is set up by the caller.
  ScriptPlayer(PluginSession& session, ScriptedDialogDriver& driver);

  // Plays every step; when the plug-in still runs at the end, the host ends it.
  PlayResult play(const Script& script);

 private:
  // Each returns a failure text, empty on success.
  std::string run(const Script& script, std::size_t& i);
  // Starts the plug-in; with a script, the window answers after step i go with the start.
  std::string startPlugin(const Script* script, std::size_t& i);
  std::string input(const Script& script, std::size_t& i);
  std::string deliver(const Command& c);
  std::string check(const Assertion& a);
  std::string omit(const OmitSupportFile& o);

  // Queues the dialog and message answers that follow step i for the plug-in call to come.
  void queueModalAnswers(const Script& script, std::size_t& i);
  // Problems the driver met and answers no window used, after a plug-in call.
  std::string modalProblems(int line);
  void beginCall();

  PluginSession& session_;
  ScriptedDialogDriver& driver_;
  int failLine_ = 0;
  // What the last call of the plug-in changed starts here.
  int beepsBefore_ = 0;
  std::size_t messagesBefore_ = 0;
  std::size_t hostKeysBefore_ = 0;
};

}  // namespace arvena::wb::session
