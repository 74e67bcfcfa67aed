/*
 * Runs the steps of a script in order and turns the first mismatch into a failure text with its
 * line. play hands each step to run, which treats it as host preparation, a start, an input, an
 * end or a check; an empty string means success throughout. A start or an input follows a fixed
 * sequence: beginCall notes the counters, the window answers that follow are queued, the plug-in
 * runs, and modalProblems looks for window trouble and unused answers. Checks of beeps, messages
 * and host keys compare with those counters, so they concern the latest call only.
 */
#include "workbench/session/script_player.h"

#include <QClipboard>
#include <QGuiApplication>
#include <cstring>
#include <filesystem>

#include "workbench/api/host_state.h"
#include "workbench/session/drawing_query.h"
#include "workbench/session/input_answer.h"
#include "workbench/session/menu_state.h"

namespace arvena::wb::session {

namespace {

// The plug-in's state block starts with its state number and the six most recent states.
constexpr std::size_t kHistoryDepth = 6;

const char* kIniSection = "Arvena";
const char* kIniFile = "Arvena.ini";

std::string inQuotes(const std::string& s) {
  return "\"" + s + "\"";
}

std::string differs(const std::string& what, const std::string& expected,
                    const std::string& actual) {
  return what + ": expected " + inQuotes(expected) + ", got " + inQuotes(actual);
}

// Folds over the listed types: holds<KeyInput, PointInput>(c) is true when c currently carries
// either of them.
template <typename... T>
constexpr bool holds(const Command& c) {
  return (std::holds_alternative<T>(c) || ...);
}

// Turns the key number back into its script name: 1..10 give F1..F10, 11..19 give S1..S9 and 20
// gives S0, so 13 becomes S3.
std::string keyName(std::int32_t key) {
  return key <= 10 ? "F" + std::to_string(key) : "S" + std::to_string(key == 20 ? 0 : key - 10);
}

}  // namespace

// deliver handles four of these kinds by type and takes what is left as ValueInput, so a kind
// added here needs its own branch there.
bool isInput(const Command& c) {
  return holds<KeyInput, PointInput, ValueInput, AcceptDefault, PolylineInput>(c);
}

// Such a step is not run by itself: queueModalAnswers takes it along with the step before it, and
// run rejects one it meets alone.
bool isModalAnswer(const Command& c) {
  return holds<DialogAnswer, MessageAnswer>(c);
}

ScriptPlayer::ScriptPlayer(PluginSession& session, ScriptedDialogDriver& driver)
    : session_(session), driver_(driver) {}

PlayResult ScriptPlayer::play(const Script& script) {
  for (std::size_t i = 0; i < script.steps.size(); ++i) {
    // The line to blame by default. modalProblems may change it to the line of a window answer, so
    // it is read again after run has returned.
    failLine_ = script.steps[i].line;
    if (auto e = run(script, i); !e.empty()) {
      session_.finish();
      return {false, failLine_, e};
    }
  }
  if (session_.running()) {
    beginCall();
    // No step is left to answer a window, so the driver gets an empty list. A window problem
    // during this ending still fails the play, at the last step's line unless the driver names
    // another.
    driver_.queue({});
    session_.finish();
    if (auto e = modalProblems(failLine_); !e.empty()) return {false, failLine_, e};
  }
  return {};
}

std::string ScriptPlayer::run(const Script& script, std::size_t& i) {
  const Command& c = script.steps[i].command;
  // The clock and omit steps are handled ahead of the implicit start below, so they can prepare
  // the host while the plug-in has not started.
  if (const auto* clock = std::get_if<SetClock>(&c)) {
    hostSetup().clock = clock->days;
    return {};
  }
  if (const auto* o = std::get_if<OmitSupportFile>(&c)) return omit(*o);
  if (holds<StartPlugin>(c)) {
    if (session_.started()) return "the plug-in has already started";
    return startPlugin(&script, i);
  }
  if (isModalAnswer(c))
    return "a dialog or message box answer follows the input (or start) that opens the window";
  if (!session_.started()) {
    // Started by the first step that needs it; no window answers come with such a start.
    if (auto e = startPlugin(nullptr, i); !e.empty()) return e;
  }
  // Comes after the implicit start: a script with an end as its only step starts the plug-in and
  // then ends it.
  if (holds<FinishPlugin>(c)) {
    if (!session_.running()) return "the plug-in has already ended";
    // No scripted answers are queued for the ending, so an answer written after this step is
    // refused by run.
    beginCall();
    session_.finish();
    return modalProblems(failLine_);
  }
  if (isInput(c)) return input(script, i);
  // Whatever remains must be an Assertion; std::get throws for a kind of Command that has no
  // branch above.
  return check(std::get<Assertion>(c));
}

std::string ScriptPlayer::omit(const OmitSupportFile& o) {
  if (session_.started()) return "omit comes before the plug-in starts";
  const std::filesystem::path file = std::filesystem::path(hostSetup().macroDir) / o.file;
  std::error_code ec;
  // remove returns false both for a file that is not there and on an error, so either fails the
  // step.
  if (!std::filesystem::remove(file, ec))
    return "there is no support file " + o.file + " in the macro folder to leave out";
  return {};
}

// Sets the baseline for the checks that follow and drops driver errors left from before. input
// calls it ahead of deliver, so that effects of the answer itself count too: with 3 beeps before
// and 5 after, the beeps check sees 2.
void ScriptPlayer::beginCall() {
  driver_.takeErrors();
  beepsBefore_ = menuState().beeps;
  messagesBefore_ = driver_.messages().size();
  hostKeysBefore_ = menuState().hostKeys.size();
}

// Looks one step ahead and leaves i on the last answer taken, because the increment in play then
// reaches the next step. Each answer keeps its own line, so that a failure can point to it.
void ScriptPlayer::queueModalAnswers(const Script& script, std::size_t& i) {
  std::vector<ModalStep> steps;
  while (i + 1 < script.steps.size() && isModalAnswer(script.steps[i + 1].command)) {
    ++i;
    const Step& s = script.steps[i];
    if (const auto* d = std::get_if<DialogAnswer>(&s.command))
      steps.push_back({s.line, *d});
    else
      steps.push_back({s.line, std::get<MessageAnswer>(s.command)});
  }
  driver_.queue(std::move(steps));
}

// Reports one problem only, in a fixed order: what the driver met, then unused answers, then an
// unused colour. An earlier problem may be the reason why later answers were not used.
std::string ScriptPlayer::modalProblems(int line) {
  auto errors = driver_.takeErrors();
  if (!errors.empty()) {
    if (errors.front().line != 0)
      failLine_ = errors.front().line;
    else
      failLine_ = line;
    return errors.front().message;
  }
  if (!driver_.unused().empty()) {
    failLine_ = driver_.unused().front().line;
    // Emptied so that the leftover answers cannot go to a window opened while play ends the
    // session.
    driver_.queue({});
    return "no dialog or message box was shown for this answer";
  }
  if (!menuState().colourAnswers.empty()) {
    // A colour a dialog step promised for the host's chooser that no dialog asked for would
    // otherwise answer some later, unrelated question.
    menuState().colourAnswers.clear();
    failLine_ = line;
    return "the host's colour chooser was not opened for the scripted colour";
  }
  return {};
}

// With a null script i stays where it is, and answers after the current step are left for that
// step's own call.
std::string ScriptPlayer::startPlugin(const Script* script, std::size_t& i) {
  const int line = failLine_;
  beginCall();
  if (script) queueModalAnswers(*script, i);
  std::string error;
  if (!session_.start(&error)) {
    // Asked even though the start failed: a window problem replaces the general error and can name
    // the line of the answer concerned.
    auto modal = modalProblems(line);
    return modal.empty() ? "the plug-in cannot start: " + error : modal;
  }
  return modalProblems(line);
}

std::string ScriptPlayer::input(const Script& script, std::size_t& i) {
  const int line = failLine_;
  if (!session_.running()) return "the plug-in has ended; it takes no more input";
  // Taken before queueModalAnswers moves i, after which steps[i] may be a window answer instead of
  // this input.
  const Command c = script.steps[i].command;
  beginCall();
  // Must come before resume, since the windows open while the plug-in runs.
  queueModalAnswers(script, i);
  if (auto e = deliver(c); !e.empty()) {
    // A refused answer does not resume the plug-in, so the window answers queued for it are
    // dropped as well.
    driver_.queue({});
    return e;
  }
  std::string error;
  if (!session_.resume(&error)) {
    auto modal = modalProblems(line);
    return modal.empty() ? error : modal;
  }
  return modalProblems(line);
}

std::string ScriptPlayer::deliver(const Command& c) {
  if (const auto* k = std::get_if<KeyInput>(&c)) return answerKey(k->code);
  if (const auto* p = std::get_if<PointInput>(&c)) return answerPoint(p->at);
  if (holds<AcceptDefault>(c)) return acceptDefault();
  if (const auto* pl = std::get_if<PolylineInput>(&c))
    return pl->cancelled ? cancelPolyline() : answerPolyline(pl->vertices);
  const auto& v = std::get<ValueInput>(c);
  switch (v.kind) {
    case RequestKind::Integer:
      return answerInteger(static_cast<std::int32_t>(v.number));
    case RequestKind::Colour:
      return answerColour(static_cast<std::int32_t>(v.number));
    case RequestKind::Distance:
      return answerDistance(v.number);
    case RequestKind::Real:
      return answerReal(v.number);
    case RequestKind::Angle:
      return answerAngle(v.number);
    case RequestKind::Text:
      return answerText(v.text);
    default:
      return "this value answers no request";
  }
}

// Relies on the assertion being filled in for its kind: numbers has at least one entry for state,
// beeps, host key and count, and key is a number from 1 for the key checks.
std::string ScriptPlayer::check(const Assertion& a) {
  using W = Assertion::What;
  const auto& m = menuState();
  const auto* block = static_cast<const unsigned char*>(session_.block());
  // Reads the k-th 32-bit integer of the block; memcpy works for any alignment. Callers test block
  // for null first.
  auto blockInt = [&](std::size_t k) {
    std::int32_t v = 0;
    std::memcpy(&v, block + k * sizeof v, sizeof v);
    return v;
  };
  auto textCheck = [&](const char* what, const std::string& actual) {
    return actual == a.text ? std::string() : differs(what, a.text, actual);
  };
  switch (a.what) {
    case W::State: {
      if (!block) return "the plug-in has no state block";
      const std::int32_t s = blockInt(0);
      return s == a.numbers[0] ? std::string()
                               : differs("state", std::to_string(a.numbers[0]), std::to_string(s));
    }
    case W::History: {
      if (!block) return "the plug-in has no state block";
      std::string want, got;
      // Integer 0 is the current state, so the recent ones start at 1. Only as many as the script
      // lists are compared: for 4 2, integers 1 and 2 must be 4 and 2.
      for (std::size_t k = 0; k < a.numbers.size() && k < kHistoryDepth; ++k) {
        want += (k ? " " : "") + std::to_string(a.numbers[k]);
        got += (k ? " " : "") + std::to_string(blockInt(1 + k));
      }
      return want == got ? std::string() : differs("history", want, got);
    }
    case W::Title:
      return textCheck("title", m.title);
    case W::Prompt:
      return textCheck("prompt", m.prompt);
    case W::Error:
      return textCheck("error line", m.error);
    case W::KeyLabel:
      // Keys count from 1 and the table from 0: S1 is key 11 and sits at index 10.
      return textCheck(("label of " + keyName(a.key)).c_str(),
                       m.keys[static_cast<std::size_t>(a.key - 1)].text);
    case W::KeyHint:
      return textCheck(("hint of " + keyName(a.key)).c_str(),
                       m.keys[static_cast<std::size_t>(a.key - 1)].hint);
    case W::KeyMark: {
      const auto& k = m.keys[static_cast<std::size_t>(a.key - 1)];
      // A key that is no toggle gives "no mark", which equals neither "on" nor "off", so the check
      // fails whichever is expected.
      const std::string got = !k.toggle ? "no mark" : k.on ? "on" : "off";
      const std::string want = a.on ? "on" : "off";
      return got == want ? std::string() : differs("mark of " + keyName(a.key), want, got);
    }
    case W::Message: {
      const auto& shown = driver_.messages();
      // An unchanged count means that the latest call showed no box; an older box must not satisfy
      // the check. Of several new boxes the last one is compared.
      if (shown.size() == messagesBefore_)
        return "message: expected a box containing " + inQuotes(a.text) + ", none was shown";
      const std::string& text = shown.back().text;
      return text.find(a.text) != std::string::npos
                 ? std::string()
                 : "message: expected a box containing " + inQuotes(a.text) + ", got " +
                       inQuotes(text);
    }
    case W::NoMessage:
      return driver_.messages().size() == messagesBefore_
                 ? std::string()
                 : "message: expected none, got " + inQuotes(driver_.messages().back().text);
    case W::Beeps: {
      const int n = m.beeps - beepsBefore_;
      return n == a.numbers[0] ? std::string()
                               : differs("beeps", std::to_string(a.numbers[0]), std::to_string(n));
    }
    case W::HostKey: {
      // Keys sent during earlier calls do not count; of the new ones the last is compared.
      if (m.hostKeys.size() == hostKeysBefore_)
        return "host key: expected " + std::to_string(a.numbers[0]) + ", no key went to the host";
      const std::int32_t k = m.hostKeys.back();
      return k == a.numbers[0]
                 ? std::string()
                 : differs("host key", std::to_string(a.numbers[0]), std::to_string(k));
    }
    case W::Request: {
      const std::string want = requestKindName(a.request);
      const std::string got = requestKindName(m.pending.kind);
      return want == got ? std::string() : differs("request", want, got);
    }
    case W::Count: {
      std::string error;
      auto n = countEntities(a.selector, &error);
      // No value means that the query itself failed and gives its reason. A count of zero is a
      // proper result that a script can expect.
      if (!n) return error;
      return *n == a.numbers[0]
                 ? std::string()
                 : differs("entity count", std::to_string(a.numbers[0]), std::to_string(*n));
    }
    case W::Attribute: {
      std::string error;
      auto v = entityAttribute(a.selector, a.name, &error);
      if (!v) return "attribute " + a.name + ": " + error;
      return sameValue(a.text, *v) ? std::string() : differs("attribute " + a.name, a.text, *v);
    }
    case W::Setting: {
      auto v = drawingSetting(a.name);
      if (!v)
        return "setting " + a.name + ": expected " + inQuotes(a.text) + ", not in the drawing";
      return sameValue(a.text, *v) ? std::string() : differs("setting " + a.name, a.text, *v);
    }
    case W::NoSetting: {
      auto v = drawingSetting(a.name);
      return v ? "setting " + a.name + ": expected none, got " + inQuotes(*v) : std::string();
    }
    case W::Ini:
    case W::NoIni: {
      // The strings are simply joined, so macroDir must end in a slash, as sessionFolders makes
      // it.
      const std::string path = hostSetup().macroDir + kIniFile;
      auto v = iniSetting(path, kIniSection, a.name);
      if (a.what == W::NoIni)
        return v ? "ini " + a.name + ": expected none, got " + inQuotes(*v) : std::string();
      if (!v) return "ini " + a.name + ": expected " + inQuotes(a.text) + ", not in " + path;
      return sameValue(a.text, *v) ? std::string() : differs("ini " + a.name, a.text, *v);
    }
    case W::Clipboard: {
      // The plug-in copies to the application's clipboard, which the off-screen platform keeps
      // in this process.
      auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
      // The clipboard needs a QGuiApplication. Without one the text counts as empty and matches
      // only an empty expected text.
      const std::string text = app ? QGuiApplication::clipboard()->text().toStdString() : "";
      return text.find(a.text) != std::string::npos
                 ? std::string()
                 : "clipboard: expected it to contain " + inQuotes(a.text) + ", got " +
                       inQuotes(text);
    }
    case W::Ended:
      return session_.running() ? "the plug-in still runs (it waits for " +
                                      std::string(requestKindName(m.pending.kind)) + ")"
                                : std::string();
    case W::Running:
      return session_.running() ? std::string() : "the plug-in has ended";
  }
  // Reached only for a value of what without a case, since every case returns.
  return "unknown check";
}

}  // namespace arvena::wb::session
