// A session script as data: one step per input, dialog answer, directive or check, each with the
// line it came from. docs/sessions.md describes the language.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "workbench/session/input_answer.h"
#include "workbench/session/menu_state.h"

namespace arvena::wb::session {

// ---- Directives ----

// Sets the host clock to a date and time (days since 1899-12-30, the host's clock).
struct SetClock {
  double days = 0.0;
  std::string text;  // as written, for messages
};

// Leaves a support file out of the installation before the plug-in starts.
struct OmitSupportFile {
  std::string file;
};

// Starts the plug-in (size request, first call). Without it the plug-in starts before the first
// step that needs it.
struct StartPlugin {};

// The host ends the plug-in (its last call).
struct FinishPlugin {};

// ---- Inputs: answers to the plug-in's pending request ----

struct KeyInput {
  std::int32_t code = 0;
  std::string name;  // as written
};

struct PointInput {
  Point at{};
};

// A typed value. The kind says which request it answers; Text keeps the text, the others the
// number (angles in radians).
struct ValueInput {
  RequestKind kind = RequestKind::None;
  double number = 0.0;
  std::string text;
};

// The request keeps the value it holds.
struct AcceptDefault {};

struct PolylineInput {
  std::vector<PolylineVertex> vertices;
  bool cancelled = false;
};

// ---- Answers to modal windows shown while an input is handled ----

struct DialogAction {
  enum class Op { Set, Check, Uncheck, Select, Press, Expect, Colour };
  Op op = Op::Press;
  std::string control;
  std::string value;  // Set, Select, Expect: the value; Check, Uncheck: an optional item
};

struct DialogAnswer {
  std::string dialog;  // object or class name of the dialog
  std::vector<DialogAction> actions;
};

enum class BoxButton { Ok, Cancel, Yes, No };

struct MessageAnswer {
  BoxButton button = BoxButton::Ok;
};

// ---- Checks ----

// Entities picked out of the drawing: a type (0 = any), an optional attribute they carry, and for
// single-entity checks the 1-based position in scan order.
struct EntitySelector {
  std::int32_t type = 0;
  std::string attribute;
  int index = 1;
};

struct Assertion {
  enum class What {
    State,      // number
    History,    // numbers
    Title,      // text
    Prompt,     // text
    Error,      // text
    KeyLabel,   // key, text
    KeyHint,    // key, text
    KeyMark,    // key, on
    Message,    // text (contained in the last box of the last input)
    NoMessage,  //
    Beeps,      // number (during the last input)
    HostKey,    // number (the last key handed to the host during the last input)
    Request,    // request kind
    Count,      // selector, number
    Attribute,  // selector, name, text
    Setting,    // name, text
    NoSetting,  // name
    Ini,        // name, text
    NoIni,      // name
    Clipboard,  // text (contained in the clipboard's text)
    Ended,      //
    Running,    //
  };
  What what = What::State;
  std::vector<std::int32_t> numbers;
  std::int32_t key = 0;  // function-key number 1..20
  bool on = false;
  RequestKind request = RequestKind::None;
  EntitySelector selector;
  std::string name;
  std::string text;
};

using Command =
    std::variant<SetClock, OmitSupportFile, StartPlugin, FinishPlugin, KeyInput, PointInput,
                 ValueInput, AcceptDefault, PolylineInput, DialogAnswer, MessageAnswer, Assertion>;

struct Step {
  int line = 0;
  Command command;
};

struct Script {
  std::vector<Step> steps;
};

// Inputs answer the plug-in's request; modal answers are used by the input before them.
bool isInput(const Command& c);
bool isModalAnswer(const Command& c);

}  // namespace arvena::wb::session
