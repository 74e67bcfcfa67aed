/*
 * Draws a leader with its arrowhead as a small state machine: each menu function shows the keys
 * and asks for one input, and the matching input function acts on the answer. The first point
 * pushes the Points state and starts l.Ent, further points extend it, and finishing builds the
 * head from the last two points, shortens the leader to meet it and stores both. Plain polylines
 * go through the host's own polyline request, while splines and rounded leaders grow point by
 * point here. l.Ent, l.Arrow and l.SavedOrtho carry the work from one call to the next.
 */
#include "macro/interaction/leader_states.h"

#include <algorithm>
#include <vector>

#include "contract/short_string.hpp"
#include "macro/geometry/arrowhead.h"
#include "macro/geometry/corner_fillet.h"
#include "macro/geometry/tolerance.h"
#include "macro/geometry/vertex_chain.h"
#include "macro/host/host_api.h"
#include "macro/host/host_version.h"
#include "macro/host/message_files.h"
#include "macro/host/state_history.h"
#include "macro/interaction/host_keys.h"
#include "macro/interaction/requests.h"
#include "macro/labels/label_style.h"
#include "macro/labels/tags/label_patterns.h"
#include "macro/model/settings.h"

namespace arvena::interaction {

namespace {

constexpr double kFilletPercent = 25.0;
constexpr std::int32_t kRealKind = 4;
constexpr std::int32_t kMsgBadWeight = 25;
constexpr std::uint8_t kOpaque = 255;
constexpr int kLabelStyleCount = 5;

// A closed or filled arrowhead, which a fill or a knock-out can apply to.
bool hasInside(std::int32_t style) {
  return style < 2 || style == 3;
}

// Null when the host does not offer PGSavevar, so callers test the result before they touch a
// flag.
savevar* hostFlags() {
  return host().PGSavevar ? host().PGSavevar() : nullptr;
}

// Puts back the value startLeader saved. It may run several times for one leader, because
// SavedOrtho is only read here.
void restoreOrtho(const MacroLocals& l) {
  if (savevar* sv = hostFlags()) sv->ortho = l.SavedOrtho;
}

// A spline of exactly three control points is shown with its third point doubled.
void drawSpline(MacroLocals& l, std::int32_t mode) {
  ent_spline& s = l.Ent.u.bsp;
  if (s.npnt != 3) {
    host().ent_draw(&l.Ent, mode);
    return;
  }
  // The fourth slot is scratch: the count is 4 just for the draw call and then returns to 3, so
  // the doubled point does not become part of the leader and the next point overwrites it.
  s.pnt[3] = s.pnt[2];
  s.npnt = 4;
  host().ent_draw(&l.Ent, mode);
  s.npnt = 3;
}

void eraseLeader(MacroLocals& l) {
  if (l.Ent.enttype == entbsp) {
    // A spline of one point has not been drawn yet, so there is nothing to take off the screen.
    if (l.Ent.u.bsp.npnt >= 2) drawSpline(l, 0);
  } else {
    host().ent_draw(&l.Ent, 0);
  }
}

// The spline has two control points or more; the polyline's first and last vertices differ.
bool leaderComplete(const MacroLocals& l) {
  // Two points are the minimum because finishLeader takes the head's direction from the last two.
  if (l.Ent.enttype == entbsp) return l.Ent.u.bsp.npnt >= 2;
  const std::vector<pvrec> chain = geometry::ReadChain(l.Ent);
  return chain.size() >= 2 && !geometry::SamePoint(chain.front().pnt, chain.back().pnt);
}

// The host's ortho flag is saved before it is forced on; the other order would save the forced
// value. Fillet and Polyline leaders both begin as a polyline of one vertex, while a spline keeps
// its points in an array inside the entity.
void startLeader(MacroLocals& l, const Point& p) {
  host().rubln_on(&p);
  if (savevar* sv = hostFlags()) {
    l.SavedOrtho = sv->ortho;
    if (l.Arrow.ortho) sv->ortho = 1;
  }
  PushState(l, leader_state::Points);
  const Point first{p.x, p.y, host().zbase()};
  if (l.Arrow.leader == leader_kind::Spline) {
    host().ent_init(&l.Ent, entbsp);
    l.Ent.u.bsp.npnt = 1;
    l.Ent.u.bsp.pnt[0] = first;
    return;
  }
  host().ent_init(&l.Ent, entpln);
  pvrec v = geometry::MakeVertex(first, 0, 0.0, false);
  host().polyvert_add(&v, &l.Ent.u.pln.frstvert, &l.Ent.u.pln.lastvert);
}

// Appends p and rounds the corner the new side makes with the one before.
void addFilletPoint(MacroLocals& l, const Point& p) {
  // The old shape is erased before its vertices change; erasing afterwards would go over different
  // geometry and leave the old lines on the screen.
  host().ent_draw(&l.Ent, 0);
  const Point next{p.x, p.y, host().zbase()};
  std::vector<pvrec> chain = geometry::ReadChain(l.Ent);
  if (chain.size() >= 2) {
    pvrec& corner = chain.back();
    const Point& before = chain[chain.size() - 2].pnt;
    // The last vertex moves back to the start of the arc and carries its bulge, then the arc's end
    // and the new point follow. A chain A, B with the new point C thus becomes A, start, end, C.
    // When no fillet is returned, B stays a sharp corner and only C is added.
    if (const auto f = geometry::FilletCorner(before, corner.pnt, next, kFilletPercent)) {
      corner.pnt = f->start;
      corner.shape = 1;
      corner.bulge = f->bulge;
      host().polyvert_update(&corner);
      pvrec end = geometry::MakeVertex(f->end, 0, 0.0, false);
      host().polyvert_add(&end, &l.Ent.u.pln.frstvert, &l.Ent.u.pln.lastvert);
    }
  }
  pvrec v = geometry::MakeVertex(next, 0, 0.0, false);
  host().polyvert_add(&v, &l.Ent.u.pln.frstvert, &l.Ent.u.pln.lastvert);
  host().ent_draw(&l.Ent, 1);
  host().rubln_on(&next);
}

// Gives up the leader being drawn and returns to the state before Points, without adding the
// leader to the drawing. The image is erased from l.Ent, so l.Ent must still hold the shape last
// drawn.
void abandonLeader(MacroLocals& l) {
  host().rubln_off();
  restoreOrtho(l);
  eraseLeader(l);
  PopState(l);
}

// Fills in the head but leaves adding it to finishLeader. A colour or weight of zero or less keeps
// what ent_init set, which is how a colour switched off by its sign is ignored.
void makeArrowhead(const MacroLocals& l, const geometry::Arrowhead& shape, entity& head) {
  const ArrowSettings& a = l.Arrow;
  host().ent_init(&head, entpln);
  head.u.pln.closed = shape.closed ? 1 : 0;
  for (const geometry::ArrowheadVertex& v : shape.vertices) {
    pvrec rec = geometry::MakeVertex(v.pnt, v.bulge != 0.0 ? 1 : 0, v.bulge, false);
    host().polyvert_add(&rec, &head.u.pln.frstvert, &head.u.pln.lastvert);
  }
  head.ltype = 1;
  if (a.colour > 0) head.color = a.colour;
  if (a.weight > 0) head.width = a.weight;
  // The knock setting can stay on while a style without an inside is chosen, so the style is
  // tested again here.
  if (a.knock && hasInside(a.style)) head.knockout = knock_entity;
}

// Called after ent_add, because the attribute is attached to the head's record in the drawing. The
// fill takes the arrow's own colour, else the host's current one, else 0 when there are no host
// flags.
void fillArrowhead(const MacroLocals& l, entity& head) {
  const ArrowSettings& a = l.Arrow;
  if (!a.fill || (a.style != geometry::arrowhead_style::Triangle &&
                  a.style != geometry::arrowhead_style::Circle))
    return;
  const savevar* sv = hostFlags();
  attrib fill{};
  host().InitSolidFillAttribute(&fill, a.colour > 0 ? a.colour : (sv ? sv->color : 0), 1, kOpaque);
  host().atr_add2ent(&head, &fill);
}

// Ends the leader at the arrowhead's end point so that it does not run through the head.
void shortenLeader(MacroLocals& l, const Point& tip, const Point& end) {
  if (l.Ent.enttype == entbsp) {
    ent_spline& s = l.Ent.u.bsp;
    // The last control point moves to the head's end point. For an open head the tip is added
    // after it while there is room: 4 points become 5, with the end at index 3 and the tip at
    // index 4. A full spline stops at the end point.
    s.pnt[s.npnt - 1] = end;
    if (l.Arrow.style == geometry::arrowhead_style::Open && s.npnt < DCAL_MAX_SPLINE)
      s.pnt[s.npnt++] = tip;
    return;
  }
  if (geometry::SamePoint(end, tip)) return;
  // ReadChain hands out copies, so the moved vertex has to be written back with polyvert_update.
  pvrec last = geometry::ReadChain(l.Ent).back();
  last.pnt = end;
  host().polyvert_update(&last);
}

// Needs at least two points, because it indexes the one before the last; callers make sure of that
// first. The tip is read before shortenLeader moves the last point, so the head still ends where
// the user picked.
void finishLeader(MacroLocals& l) {
  host().rubln_off();
  Point tip{}, from{};
  if (l.Ent.enttype == entbsp) {
    tip = l.Ent.u.bsp.pnt[l.Ent.u.bsp.npnt - 1];
    from = l.Ent.u.bsp.pnt[l.Ent.u.bsp.npnt - 2];
  } else {
    const std::vector<pvrec> chain = geometry::ReadChain(l.Ent);
    tip = chain.back().pnt;
    from = chain[chain.size() - 2].pnt;
  }
  const bool undo = HostHasUndo(l);
  // One transaction covers the head, its fill and the leader, so that they are undone together.
  if (undo) host().UndoStartTransaction();
  // The head's size is a multiple of the label text size: text of size 3 with a size setting of
  // 1.5 gives 4.5.
  const geometry::Arrowhead shape = geometry::BuildArrowhead(
      tip, from, l.Arrow.style, LeaderBaseSize() * l.Arrow.size, l.Arrow.aspect, host().zbase());
  entity head{};
  makeArrowhead(l, shape, head);
  host().ent_add(&head);
  fillArrowhead(l, head);
  shortenLeader(l, tip, shape.end);
  // A nil address means the leader has no record in the drawing yet and must be added; otherwise
  // its record is updated.
  if (dcal::isNil(l.Ent.addr))
    host().ent_add(&l.Ent);
  else
    host().ent_update(&l.Ent);
  if (undo) host().UndoEndTransaction();
  if (l.Ent.enttype == entbsp)
    drawSpline(l, 1);
  else
    host().ent_draw(&l.Ent, 1);
  host().ent_draw(&head, 1);
  PopState(l);
}

// The kind is a number in l.Arrow but is stored by name, so a caller must pass a matching pair.
void saveLeaderKind(MacroLocals& l, std::uint8_t kind, const char* name) {
  l.Arrow.leader = kind;
  model::SaveStr("QvzrArrwLdr", name);
}

// The leader kind is locked while drawing, because l.Ent already is a spline or a polyline, and
// the style is locked with it. Knock, fill, size, aspect, weight and colour may still change,
// since finishLeader reads them when it builds the head.
void leaderKey(MacroLocals& l, bool drawing) {
  ArrowSettings& a = l.Arrow;
  const std::int32_t fn = FunctionKey(l);
  if (fn >= fkey::F1 && fn <= fkey::F5) {
    if (drawing) return Beep();
    // F1 gives style 0 and F5 gives style 4.
    a.style = fn - fkey::F1;
    model::SaveInt("QvzrArrwStyl", a.style);
    return;
  }
  switch (fn) {
    case fkey::F7:
      if (!hasInside(a.style)) return Beep();
      a.knock = !a.knock;
      model::SaveBln("QvzrArrwKnok", a.knock);
      return;
    case fkey::F8:
      if (a.style != geometry::arrowhead_style::Triangle &&
          a.style != geometry::arrowhead_style::Circle)
        return Beep();
      a.fill = !a.fill;
      model::SaveBln("QvzrArrwFill", a.fill);
      return;
    case fkey::F10:
      PushState(l, leader_state::Size);
      return;
    case fkey::S1:
      if (a.style >= 2) return Beep();
      PushState(l, leader_state::Aspect);
      return;
    case fkey::S2:
      PushState(l, leader_state::Weight);
      return;
    case fkey::S3:
      // The sign is the on/off switch: pressing S3 with colour 5 stores -5, which makeArrowhead
      // ignores, and the next press opens the colour entry.
      if (a.colour <= 0) {
        PushState(l, leader_state::Colour);
      } else {
        a.colour = -a.colour;
        model::SaveInt("QvzrArrwClr", a.colour);
      }
      return;
    case fkey::S4:
      a.ortho = !a.ortho;
      model::SaveBln("QvzrArrwOrth", a.ortho);
      return;
    case fkey::S6:
      if (drawing) return Beep();
      saveLeaderKind(l, leader_kind::Spline, "Bsp");
      return;
    case fkey::S7:
      if (drawing) return Beep();
      saveLeaderKind(l, leader_kind::Fillet, "Fillet");
      return;
    case fkey::S8:
      if (drawing) return abandonLeader(l);
      saveLeaderKind(l, leader_kind::Polyline, "Pln");
      return;
    case fkey::S0:
      if (!drawing) return PopState(l);
      // The ortho flag goes back whether the leader is finished or given up. The image is erased
      // before finishLeader, which changes the geometry and then draws the final shape.
      restoreOrtho(l);
      if (!leaderComplete(l)) return abandonLeader(l);
      eraseLeader(l);
      finishLeader(l);
      return;
    default:
      Beep();
      return;
  }
}

void splinePoint(MacroLocals& l, const Point& p) {
  // Ortho forced on by startLeader thus holds for the first side only: it is released as soon as
  // the second point arrives.
  restoreOrtho(l);
  ent_spline& s = l.Ent.u.bsp;
  // With the array full the new point is not stored; the click ends the leader at the points it
  // already has.
  if (s.npnt >= DCAL_MAX_SPLINE) {
    eraseLeader(l);
    finishLeader(l);
    return;
  }
  if (s.npnt >= 2) drawSpline(l, 0);
  s.pnt[s.npnt++] = Point{p.x, p.y, host().zbase()};
  if (s.npnt >= 2) drawSpline(l, 1);
  host().rubln_on(&p);
}

void showLeaderLabels(const MacroLocals& l, bool drawing) {
  const ArrowSettings& a = l.Arrow;
  host().Lblsinit();
  ShowMenuTitle(156);
  // The style and kind keys are left off while drawing, when leaderKey does not accept a new style
  // or kind.
  if (!drawing) {
    for (std::int32_t style = 0; style <= 4; ++style)
      SetKeyToggle(fkey::F1 + style, 190 + style, a.style == style);
    SetKeyToggle(fkey::S6, 160, a.leader == leader_kind::Spline);
    SetKeyToggle(fkey::S7, 158, a.leader == leader_kind::Fillet);
    SetKeyToggle(fkey::S8, 159, a.leader == leader_kind::Polyline);
  }
  if (hasInside(a.style)) {
    SetKeyToggle(fkey::F7, 196, a.knock);
    if (a.style > 0) SetKeyToggle(fkey::F8, 195, a.fill);
  }
  SetKeyLabel(fkey::F10, 162);
  if (a.style < 2) SetKeyLabel(fkey::S1, 161);
  SetKeyLabel(fkey::S2, 163);
  SetKeyToggle(fkey::S3, 164, a.colour > 0);
  if (a.leader != leader_kind::Polyline) SetKeyToggle(fkey::S4, 165, a.ortho);
  if (drawing) {
    SetKeyLabel(fkey::S8, 169);
  } else {
    SetKeyLabel(fkey::S0, 20);
  }
}

}  // namespace

double LeaderBaseSize() {
  double size = 0.0;
  // Label lines are numbered from 1. A line without a pattern is skipped before its style is read,
  // so large text on an unused line does not enlarge the head.
  for (int n = 1; n <= kLabelStyleCount; ++n)
    if (!labels::tags::LabelLinePattern(n).empty())
      size = std::max(size, labels::ReadLabelTextStyle(n).size);
  return size;
}

std::int32_t LeaderMenu(MacroLocals& l) {
  const bool drawing = l.State == leader_state::Points;
  showLeaderLabels(l, drawing);
  ShowPrompt(drawing ? 27 : 26);
  // The host's polyline input carries on from the first vertex already in l.Ent, and LeaderInput
  // gets the whole line back at once.
  if (drawing && l.Arrow.leader == leader_kind::Polyline) {
    l.PlinOpts[0] = 1;
    l.PlinOpts[1] = 0;
    l.PlinOpts[2] = 0;
    l.PlinOpts[3] = 0;
    return RequestPolyline(l, l.Ent);
  }
  host().lblson(0);
  return RequestPoint(l);
}

void LeaderInput(MacroLocals& l) {
  const bool drawing = l.State == leader_state::Points;
  // Without a key, a polyline answer is the finished line and not a single point, so it is
  // completed or given up here and does not reach the point handling below.
  if (drawing && l.Arrow.leader == leader_kind::Polyline && !l.InputResult.gotkey) {
    restoreOrtho(l);
    // A leader with no vertex beyond its first has no direction for a head.
    if (l.InputResult.cancelled || geometry::ReadChain(l.Ent).size() < 2) return abandonLeader(l);
    finishLeader(l);
    return;
  }
  if (l.InputResult.gotkey) {
    if (!GlobalKey(l, l.InputResult.key)) leaderKey(l, drawing);
    return;
  }
  const Point p = l.InputResult.pnt;
  if (!drawing) return startLeader(l, p);
  if (l.Arrow.leader == leader_kind::Spline) return splinePoint(l, p);
  restoreOrtho(l);
  addFilletPoint(l, p);
}

// The setting itself is handed to the request and receives the entry, which is why ArrowValueInput
// saves from l.Arrow and takes no value from InputResult.
std::int32_t ArrowValueMenu(MacroLocals& l) {
  ArrowSettings& a = l.Arrow;
  host().Lblsinit();
  SetKeyLabel(fkey::S0, 20);
  host().lblson(0);
  switch (l.State) {
    case leader_state::Size:
      ShowPrompt(22);
      return RequestReal(l, a.size, kRealKind);
    case leader_state::Aspect:
      ShowPrompt(21);
      return RequestReal(l, a.aspect, kRealKind);
    case leader_state::Weight:
      ShowPrompt(23);
      return RequestInteger(l, a.weight);
    default:
      ShowPrompt(24);
      return RequestColour(l, a.colour);
  }
}

void ArrowValueInput(MacroLocals& l) {
  const ArrowSettings& a = l.Arrow;
  switch (l.State) {
    case leader_state::Size:
    case leader_state::Aspect:
      if (l.InputResult.gotkey) {
        if (GlobalKey(l, l.InputResult.key)) return;
        if (FunctionKey(l) == fkey::S0) return PopState(l);
        return Beep();
      }
      if (l.State == leader_state::Size)
        model::SaveRl("QvzrArrwSize", a.size);
      else
        model::SaveRl("QvzrArrwAspt", a.aspect);
      PopState(l);
      return;
    case leader_state::Weight:
      // Only 1 to 9 is accepted. An entry of 10 shows the message and returns without PopState, so
      // nothing is saved and the state stays on the weight.
      if (a.weight < 1 || a.weight > 9) return MessageInformation(kMsgBadWeight);
      model::SaveInt("QvzgArrwWght", a.weight);
      PopState(l);
      return;
    default:
      model::SaveInt("QvzrArrwClr", a.colour);
      PopState(l);
      return;
  }
}

}  // namespace arvena::interaction
