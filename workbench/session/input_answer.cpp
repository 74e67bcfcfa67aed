/*
 * Delivers a user's answer to the request held in menuState().pending. An answer first checks that
 * the request's kind can take it, then writes any value through the request's pointers, and last
 * calls complete(), which fills the input record and clears the request. That order matters
 * because complete() resets the pointers. A refusal returns its reason before complete(), so the
 * request keeps waiting.
 */
#include "workbench/session/input_answer.h"

#include <cstring>

#include "contract/short_string.hpp"
#include "workbench/api/host_api.h"
#include "workbench/session/menu_state.h"

namespace arvena::wb::session {

namespace {

std::string mismatch(const char* given) {
  return std::string("the plug-in asks for ") + requestKindName(menuState().pending.kind) +
         ", not " + given;
}

// Ends the request: the answer is in the plug-in's memory, the error line and the request's drag
// are gone, and nothing waits until the plug-in asks again.
void complete(bool gotKey, std::int32_t key, const Point& at) {
  auto& m = menuState();
  if (dcal_input* r = m.pending.result) {
    // A key leaves pnt as it was; other answers set it. The record's cursor is updated in both
    // cases.
    r->gotkey = gotKey ? 1 : 0;
    r->key = gotKey ? key : 0;
    r->cancelled = 0;
    if (!gotKey) r->pnt = at;
    r->curs = at;
  }
  m.pending = {};
  m.error.clear();
  m.errorFlag = false;
  // Only the drag ends here; reference point, rubber bands and marks stay in the feedback.
  m.feedback.drag = DragKind::None;
  m.feedback.dragPoints.clear();
}

// Answers without a point of their own pass this on, so the cursor stays where the record last had
// it.
Point cursor() {
  const auto* r = menuState().pending.result;
  return r ? r->curs : Point{};
}

// T decides how many bytes are copied, 4 for an int32_t and 8 for a double, so the kind must be
// checked before anything is written through the untyped pointer.
template <typename T>
std::string answerValue(RequestKind kind, const char* given, T value) {
  auto& p = menuState().pending;
  if (p.kind != kind) return mismatch(given);
  if (p.value) std::memcpy(p.value, &value, sizeof value);
  complete(false, 0, cursor());
  return {};
}

}  // namespace

bool pendingIsHostMenu() {
  const auto k = menuState().pending.kind;
  return k == RequestKind::HostKey || k == RequestKind::Tangents;
}

std::string answerPoint(const Point& p) {
  if (menuState().pending.kind != RequestKind::Point) return mismatch("a point");
  complete(false, 0, p);
  return {};
}

// Point and value requests accept a key in place of their answer; the value variable is then left
// unchanged.
std::string answerKey(std::int32_t key) {
  const auto k = menuState().pending.kind;
  if (k == RequestKind::None) return mismatch("a key");
  if (k == RequestKind::Polyline) return mismatch("a key (end or cancel the polyline)");
  if (pendingIsHostMenu()) return mismatch("a key");
  complete(true, key, cursor());
  return {};
}

std::string answerInteger(std::int32_t value) {
  return answerValue(RequestKind::Integer, "an integer", value);
}

std::string answerColour(std::int32_t value) {
  return answerValue(RequestKind::Colour, "a colour", value);
}

std::string answerDistance(double value) {
  return answerValue(RequestKind::Distance, "a distance", value);
}

std::string answerReal(double value) {
  return answerValue(RequestKind::Real, "a real number", value);
}

std::string answerAngle(double radians) {
  return answerValue(RequestKind::Angle, "an angle", radians);
}

std::string answerText(std::string_view value) {
  auto& p = menuState().pending;
  if (p.kind != RequestKind::Text) return mismatch("a text");
  // An option from 1 to 254 is the byte limit, so 10 allows ten bytes; 0 or 300 falls back to 255,
  // the most the one-byte length can hold.
  if (auto* s = static_cast<str255*>(p.value)) {
    // The host's text entry takes no more bytes than the request allows (whole characters).
    const std::size_t room =
        p.option > 0 && p.option < 255 ? static_cast<std::size_t>(p.option) : std::size_t{255};
    const std::size_t n = dcal::utf8CutLength(value, room);
    std::memcpy(s->s, value.data(), n);
    s->len = static_cast<std::uint8_t>(n);
  }
  complete(false, 0, cursor());
  return {};
}

std::string answerPolyline(const std::vector<PolylineVertex>& vertices) {
  auto& p = menuState().pending;
  if (p.kind != RequestKind::Polyline) return mismatch("a polyline");
  // Both ends are needed because each new vertex is linked into the chain through them.
  if (!p.first || !p.last) return "the polyline request names no vertex chain";
  const DcalFunctions host = arvena::wb::hostTable();
  if (!host.polyvert_init || !host.polyvert_add)
    return "this host cannot add polyline vertices (no polyvert_add)";
  for (const auto& v : vertices) {
    pvrec rec{};
    host.polyvert_init(&rec);
    rec.pnt = v.at;
    rec.bulge = v.bulge;
    // Shape follows the bulge: 0.5 sets 1, exactly 0 sets 0.
    rec.shape = v.bulge != 0.0 ? 1 : 0;
    if (!host.polyvert_add(&rec, p.first, p.last)) return "the host refused a polyline vertex";
  }
  // The last vertex becomes the cursor; an empty list is accepted and leaves the cursor alone.
  complete(false, 0, vertices.empty() ? cursor() : vertices.back().at);
  return {};
}

std::string cancelPolyline() {
  auto& p = menuState().pending;
  if (p.kind != RequestKind::Polyline) return mismatch("a cancelled polyline");
  // The record pointer is saved first because complete() clears it, and the flag is set afterwards
  // because complete() writes 0 there.
  dcal_input* r = p.result;
  complete(false, 0, cursor());
  if (r) r->cancelled = 1;
  return {};
}

// Nothing is written to the value, so the plug-in finds what it stored there before asking.
// Points, polylines and host menus hold no such default.
std::string acceptDefault() {
  switch (menuState().pending.kind) {
    case RequestKind::Integer:
    case RequestKind::Colour:
    case RequestKind::Distance:
    case RequestKind::Real:
    case RequestKind::Angle:
    case RequestKind::Text:
      complete(false, 0, cursor());
      return {};
    default:
      return mismatch("the default value");
  }
}

std::string finishHostMenu() {
  if (!pendingIsHostMenu()) return mismatch("the end of a host menu");
  auto& m = menuState();
  // The key is logged before complete(), which wipes the option it is read from.
  if (m.pending.kind == RequestKind::HostKey)
    m.hostKeys.push_back(m.pending.option);
  else
    ++m.tangentMenus;
  complete(false, 0, cursor());
  return {};
}

}  // namespace arvena::wb::session
