// The host's menu and input state: the twenty function-key labels, the menu title, the prompt and
// error lines, the one input request the plug-in is waiting on, and the feedback shown while it
// waits (rubber bands, drags, marks). The menu and input host functions write it; front ends
// show it and answer the request.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "contract/dcal.h"

namespace arvena::wb::session {

inline constexpr int kFunctionKeyCount = 20;  // F1..F10, then shifted F1..F10

struct FunctionKeyLabel {
  std::string text;     // empty: the key has no label in this menu
  std::string hint;     // the longer explanation shown for the key
  bool toggle = false;  // the label carries an on/off mark
  bool on = false;      // the mark's state
};

// What the plug-in asked for. The value of each kind (cast to int32) is the want code the request
// writes into the plug-in's result variable; zero is never used because it ends the plug-in.
enum class RequestKind : std::int32_t {
  None = 0,
  Point = 1,      // getpointp
  Integer = 2,    // getint
  Angle = 3,      // getang, callGetang
  Colour = 4,     // getclr
  Distance = 5,   // callDGetDis
  Real = 6,       // callDGetReal
  Text = 7,       // callDGetstr255
  Polyline = 8,   // callGetPlin
  HostKey = 9,    // callGlobalesc: the host runs its own operation for a key
  Tangents = 10,  // menuTangents: the host's tangent menu
};

const char* requestKindName(RequestKind kind);

// The one request the plug-in waits on. The pointers lead into the plug-in's own memory (its
// state block), which lives until the plug-in ends.
struct PendingRequest {
  RequestKind kind = RequestKind::None;
  dcal_input* result = nullptr;
  std::int32_t* want = nullptr;
  void* value = nullptr;      // int32_t*, double* or str255*, by kind
  std::int32_t option = 0;    // real or angle kind, longest text, host key, polyline kind
  lgl_addr* first = nullptr;  // polyline input: the chain the vertices join
  lgl_addr* last = nullptr;
};

enum class DragKind { None, TwoPoints, Polygon, MoveSelection, RotateSelection, MoveBox };

struct Mark {
  Point at;
  std::int32_t pixels;
  std::int32_t color;
};

// What is drawn around the cursor while the request waits. Rubber bands stay until switched off;
// a drag belongs to one request and ends when that request is answered.
struct Feedback {
  std::optional<Point> refPoint;
  std::optional<Point> rubberLineFrom;
  std::optional<Point> rubberBoxCorner;
  DragKind drag = DragKind::None;
  std::vector<Point> dragPoints;  // the segment, polygon or box corners being dragged
  Point dragRef{};                // the point the drag hangs from (or turns about)
  std::int32_t dragColor = 0;
  mode_type dragMode{};  // the scan selecting the entities dragged
  std::vector<Mark> marks;
};

struct MenuState {
  std::array<FunctionKeyLabel, kFunctionKeyCount> keys;
  bool labelsShown = false;
  std::string title;
  std::string prompt;
  std::string error;
  bool errorFlag = false;  // the flag the last error-line write passed
  PendingRequest pending;
  Feedback feedback;
  std::int32_t localSize = -1;         // the state block size asked for by SetLocalSize, -1 before
  int beeps = 0;                       // system beeps sounded so far
  std::vector<std::int32_t> hostKeys;  // keys handed to the host's own operations, in order
  int tangentMenus = 0;                // times the host's tangent menu was entered
  // Answers for the host's colour chooser (GetColorIndex), taken in order. With none queued the
  // chooser asks colourChooser when it is set, else keeps the colour it started from.
  std::deque<std::int32_t> colourAnswers;
  std::function<std::int32_t(std::int32_t)> colourChooser;
};

MenuState& menuState();

// Starts over: no labels, no lines, no request, no feedback, counters at zero.
void resetMenuState();

// 1..20 for a function-key number's label slot, else nothing.
FunctionKeyLabel* functionKeyLabel(std::int32_t key);

}  // namespace arvena::wb::session
