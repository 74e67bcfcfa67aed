// Answers to the plug-in's pending input request: each writes what the user gave into the
// plug-in's variable and its input record, the way the host's own input loop does, and takes the
// request away. The caller then calls the plug-in's Main with action 2.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "contract/dcal.h"

namespace arvena::wb::session {

// One vertex of a typed polyline: its point and the bulge of the side that starts there.
struct PolylineVertex {
  Point at{};
  double bulge = 0.0;
};

// Every answer returns an empty text on success, or says why the pending request cannot take it
// (and leaves the request waiting).
[[nodiscard]] std::string answerPoint(const Point& p);
[[nodiscard]] std::string answerKey(std::int32_t key);
[[nodiscard]] std::string answerInteger(std::int32_t value);
[[nodiscard]] std::string answerColour(std::int32_t value);
[[nodiscard]] std::string answerDistance(double value);
[[nodiscard]] std::string answerReal(double value);
[[nodiscard]] std::string answerAngle(double radians);
[[nodiscard]] std::string answerText(std::string_view value);
// Adds the vertices to the polyline chain the request names, in order.
[[nodiscard]] std::string answerPolyline(const std::vector<PolylineVertex>& vertices);
[[nodiscard]] std::string cancelPolyline();
// A value request answered with the value it already holds (the host's Enter on its default).
[[nodiscard]] std::string acceptDefault();
// The host's own menus (a key operation, the tangent menu) are done.
[[nodiscard]] std::string finishHostMenu();

// The pending request is one the host answers by itself, without the user.
bool pendingIsHostMenu();

}  // namespace arvena::wb::session
