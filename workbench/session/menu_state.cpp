/*
 * Keeps the single menu and input state of the process, created on first use and handed out by
 * reference, so the code that writes it and the code that answers requests work on the same
 * object.
 */
#include "workbench/session/menu_state.h"

namespace arvena::wb::session {

namespace {
MenuState& stateInstance() {
  static MenuState state;
  return state;
}
}  // namespace

const char* requestKindName(RequestKind kind) {
  switch (kind) {
    case RequestKind::None:
      return "nothing";
    case RequestKind::Point:
      return "a point";
    case RequestKind::Integer:
      return "an integer";
    case RequestKind::Angle:
      return "an angle";
    case RequestKind::Colour:
      return "a colour";
    case RequestKind::Distance:
      return "a distance";
    case RequestKind::Real:
      return "a real number";
    case RequestKind::Text:
      return "a text";
    case RequestKind::Polyline:
      return "a polyline";
    case RequestKind::HostKey:
      return "the host's key operation";
    case RequestKind::Tangents:
      return "the host's tangent menu";
  }
  return "an unknown request";
}

MenuState& menuState() {
  return stateInstance();
}

// Assigns over the same object, so references stay valid, but queued colour answers and the colour
// chooser are dropped too.
void resetMenuState() {
  stateInstance() = MenuState{};
}

// Keys count from 1 and slots from 0: 20 gives slot 19, while 0 and 21 give null, which callers
// must check.
FunctionKeyLabel* functionKeyLabel(std::int32_t key) {
  if (key < 1 || key > kFunctionKeyCount) return nullptr;
  return &stateInstance().keys[static_cast<std::size_t>(key - 1)];
}

}  // namespace arvena::wb::session
