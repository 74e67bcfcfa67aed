// A stand-in plug-in for the window's input tests: it asks for one kind of input again and
// again and keeps every answer, so that a test sees exactly what the window gave it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "contract/dcal.h"
#include "workbench/session/menu_state.h"
#include "workbench/session/plugin_session.h"

namespace arvena::testing {

struct StandInAnswer {
  bool key = false;
  std::int32_t code = 0;
  Point at{};
  double real = 0;
  std::int32_t whole = 0;
  std::string text;
  std::vector<Point> vertices;  // a polyline's vertices
  bool cancelled = false;
};

struct StandInPlugin {
  wb::session::RequestKind asks = wb::session::RequestKind::Point;
  double realDefault = 0;         // what distance, angle and real requests show
  std::int32_t wholeDefault = 0;  // what integer and colour requests show
  std::string textDefault;
  std::vector<StandInAnswer> answers;
};

// The stand-in of this test process; set `asks` before the window starts it.
StandInPlugin& standIn();

// Its entry point.
std::int32_t DCAL_CALL StandInMain(std::int32_t hostState, std::int32_t action, void* block, void*);

}  // namespace arvena::testing
