// The host functions of menus, input requests and feedback. They only record what the plug-in
// asks for in the menu state; a front end shows it and answers the request, and the next call of
// the plug-in's Main brings the answer.
#include <cstring>
#include <string>

#include "contract/short_string.hpp"
#include "workbench/api/host_api.h"
#include "workbench/session/menu_state.h"

namespace {

using arvena::wb::session::DragKind;
using arvena::wb::session::menuState;
using arvena::wb::session::PendingRequest;
using arvena::wb::session::RequestKind;

// A null text counts as an empty one, so passing null to a label, title or message function blanks
// it.
std::string text(const str255* s) {
  return s ? dcal::str(*s) : std::string();
}

// Records the request and writes its want code: the plug-in returns that code from Main and the
// host waits for the user's answer.
void request(RequestKind kind, dcal_input* res, int32_t* retval, void* value = nullptr,
             int32_t option = 0) {
  // Starting from a fresh record keeps the fields this request does not set, such as the polyline
  // ends, from carrying over from the one before.
  PendingRequest p;
  p.kind = kind;
  p.result = res;
  p.want = retval;
  // Only addresses are stored here, so the plug-in's variables must stay alive for as long as the
  // request is pending.
  p.value = value;
  p.option = option;
  // There is a single pending slot: a second request made before the first is answered replaces
  // it.
  menuState().pending = p;
  // The want code is the enumerator's own number, so renumbering RequestKind changes what the
  // plug-in gets back.
  if (retval) *retval = static_cast<int32_t>(kind);
}

// Drops the points of the previous drag and takes the origin as reference when `ref` is null.
// Callers must add their points or mode after this call, because the clearing here would lose
// them.
void startDrag(DragKind kind, const Point* ref, int32_t color) {
  auto& f = menuState().feedback;
  f.drag = kind;
  f.dragPoints.clear();
  f.dragRef = ref ? *ref : Point{};
  f.dragColor = color;
}

}  // namespace

extern "C" {

void DCAL_CALL SetLocalSize(int32_t size) {
  menuState().localSize = size;
}

// Blanks each key, hints included, and hides the labels until lblson is called.
void DCAL_CALL Lblsinit(void) {
  for (auto& k : menuState().keys) k = {};
  menuState().labelsShown = false;
}

// Makes a plain label, undoing an earlier toggle state. The hint is kept, so it lasts until LblMsg
// or Lblsinit changes it. A key without a label slot is ignored.
void DCAL_CALL Lblset(int32_t key, const str255* t) {
  if (auto* k = arvena::wb::session::functionKeyLabel(key)) {
    k->text = text(t);
    k->toggle = false;
    k->on = false;
  }
}

void DCAL_CALL Lblsett(int32_t key, const str255* t, dcal_bool on) {
  if (auto* k = arvena::wb::session::functionKeyLabel(key)) {
    k->text = text(t);
    k->toggle = true;
    k->on = on != 0;
  }
}

void DCAL_CALL LblMsg(int32_t key, const str255* hint) {
  if (auto* k = arvena::wb::session::functionKeyLabel(key)) k->hint = text(hint);
}

void DCAL_CALL lblson(int32_t) {
  menuState().labelsShown = true;
}

void DCAL_CALL wrtlvl(const str255* title) {
  menuState().title = text(title);
}

void DCAL_CALL wrtmsg(const str255* t) {
  menuState().prompt = text(t);
}

void DCAL_CALL wrterr(const str255* t, dcal_bool flag) {
  menuState().error = text(t);
  menuState().errorFlag = flag != 0;
}

// Numbers the two key ranges in one sequence, F keys as 1 to 10 and S keys as 11 to 20. For
// example DCAL_KEY_F1 + 2 gives 3 and DCAL_KEY_S1 + 2 gives 13; other keys give -1.
int32_t DCAL_CALL FnKeyConv(int32_t key) {
  if (key >= DCAL_KEY_F1 && key < DCAL_KEY_F1 + 10) return key - DCAL_KEY_F1 + 1;
  if (key >= DCAL_KEY_S1 && key < DCAL_KEY_S1 + 10) return key - DCAL_KEY_S1 + 11;
  return -1;
}

void DCAL_CALL MessageBeep(int32_t) {
  ++menuState().beeps;
}

void DCAL_CALL getpointp(dcal_input* res, int32_t* retval) {
  request(RequestKind::Point, res, retval);
}

void DCAL_CALL getint(int32_t* value, dcal_input* res, int32_t* retval) {
  request(RequestKind::Integer, res, retval, value);
}

void DCAL_CALL getang(double* value, dcal_input* res, int32_t* retval) {
  request(RequestKind::Angle, res, retval, value);
}

void DCAL_CALL getclr(int32_t* value, dcal_input* res, int32_t* retval) {
  request(RequestKind::Colour, res, retval, value);
}

void DCAL_CALL callDGetDis(double* value, dcal_input* res, int32_t* retval) {
  request(RequestKind::Distance, res, retval, value);
}

void DCAL_CALL callDGetReal(double* value, int32_t kind, dcal_input* res, int32_t* retval) {
  request(RequestKind::Real, res, retval, value, kind);
}

void DCAL_CALL callGetang(int32_t kind, double* value, dcal_input* res, int32_t* retval) {
  request(RequestKind::Angle, res, retval, value, kind);
}

// The length limit travels in the request's option field, the same field that carries `kind` or
// `key` for other requests.
void DCAL_CALL callDGetstr255(str255* value, int32_t maxlen, dcal_input* res, int32_t* retval) {
  request(RequestKind::Text, res, retval, value, maxlen);
}

void DCAL_CALL callGetPlin(int32_t kind, int32_t, int32_t, int32_t, uint8_t, uint8_t,
                           lgl_addr* frst, lgl_addr* last, uint8_t, uint8_t, int32_t,
                           dcal_input* res, int32_t* retval) {
  request(RequestKind::Polyline, res, retval, nullptr, kind);
  // The chain ends are set after request(), which replaces the whole pending record and would wipe
  // them if they were stored earlier.
  menuState().pending.first = frst;
  menuState().pending.last = last;
}

void DCAL_CALL callGlobalesc(int32_t key, dcal_input* res, int32_t* retval) {
  request(RequestKind::HostKey, res, retval, nullptr, key);
}

void DCAL_CALL menuTangents(dcal_input* res, int32_t* retval) {
  request(RequestKind::Tangents, res, retval);
}

// Answers at once instead of through a pending request. Queued answers are used up first, one per
// call: with 3 and 5 queued, two calls return 3 and 5, and the third asks the chooser, or returns
// `start` when none is set.
int32_t DCAL_CALL GetColorIndex(int32_t start) {
  auto& m = menuState();
  if (!m.colourAnswers.empty()) {
    const int32_t c = m.colourAnswers.front();
    m.colourAnswers.pop_front();
    return c;
  }
  if (m.colourChooser) return m.colourChooser(start);
  return start;
}

void DCAL_CALL setrefpnt(const Point* p) {
  if (p) menuState().feedback.refPoint = *p;
}

void DCAL_CALL rubln_on(const Point* from) {
  if (from) menuState().feedback.rubberLineFrom = *from;
}

void DCAL_CALL rubln_off(void) {
  menuState().feedback.rubberLineFrom.reset();
}

void DCAL_CALL rubbx_on(const Point* corner) {
  if (corner) menuState().feedback.rubberBoxCorner = *corner;
}

void DCAL_CALL rubbx_off(void) {
  menuState().feedback.rubberBoxCorner.reset();
}

// The first point is also the drag's reference. If either point is null the drag still starts, but
// without points to draw lines from.
void DCAL_CALL drag2Pt(const Point* a, const Point* b, int32_t color) {
  startDrag(DragKind::TwoPoints, a, color);
  if (a && b) menuState().feedback.dragPoints = {*a, *b};
}

// The points are copied, so the caller's array need not outlive the call. A null array or a count
// of zero or less leaves the polygon empty.
void DCAL_CALL dragPly(int32_t npnt, const Point* pnts, const Point* ref, int32_t color) {
  startDrag(DragKind::Polygon, ref, color);
  if (pnts && npnt > 0) menuState().feedback.dragPoints.assign(pnts, pnts + npnt);
}

// Keeps a copy of the mode, not a list of entities; the selection is found by scanning with it
// whenever the drag is drawn.
void DCAL_CALL dragModeMove(const mode_type* mode, const Point* ref) {
  startDrag(DragKind::MoveSelection, ref, 0);
  if (mode) menuState().feedback.dragMode = *mode;
}

void DCAL_CALL dragModeRot(const mode_type* mode, const Point* centre) {
  startDrag(DragKind::RotateSelection, centre, 0);
  if (mode) menuState().feedback.dragMode = *mode;
}

void DCAL_CALL dragBoxMov(const Point* c1, const Point* c2, const Point* ref) {
  startDrag(DragKind::MoveBox, ref, 0);
  if (c1 && c2) menuState().feedback.dragPoints = {*c1, *c2};
}

// Marks add up with each call until mark_clear removes them together.
void DCAL_CALL mark_pnt(const Point* p, int32_t pixels, int32_t color) {
  if (p) menuState().feedback.marks.push_back({*p, pixels, color});
}

void DCAL_CALL mark_clear(void) {
  menuState().feedback.marks.clear();
}

}  // extern "C"
