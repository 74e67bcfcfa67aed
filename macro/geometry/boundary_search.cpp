#include "macro/geometry/boundary_search.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "contract/short_string.hpp"
#include "macro/geometry/voids.h"
#include "macro/host/host_api.h"

namespace arvena::geometry {

namespace {

// The widest pick radius asked for; far beyond any screen, and clear of integer overflow.
constexpr double kMaxPickPixels = 1e9;

// Doublings of the window without a new line before the search asks whether any line is left.
constexpr int kEmptyRounds = 6;

// The display mode that shows every outline's sides.
constexpr std::uint8_t kShowVoidSides = 3;

PlanXY xy(const Point& p) {
  return {p.x, p.y};
}

void setPickRadius(int pixels) {
  if (savevar* sv = host().PGSavevar()) sv->pickradius = pixels;
}

int pickRadius() {
  const savevar* sv = host().PGSavevar();
  return sv ? sv->pickradius : 1;
}

// The pick radius, in pixels, that reaches at least radius; 0 when none does.
int pixelsFor(double radius) {
  const double pixel = host().pixsize();
  if (!(pixel > 0) || !(radius >= 0)) return 0;
  const double pixels = std::ceil(radius / pixel);
  if (!(pixels < kMaxPickPixels)) return 0;
  return std::max(1, static_cast<int>(pixels));
}

// A closed polyline through the points, not yet added.
void makeOutline(entity& e, const std::vector<PlanXY>& loop) {
  host().ent_init(&e, entpln);
  e.u.pln.closed = 1;
  for (const PlanXY& q : loop) {
    pvrec v{};
    host().polyvert_init(&v);
    v.pnt = Point{q.x, q.y, 0};
    host().polyvert_add(&v, &e.u.pln.frstvert, &e.u.pln.lastvert);
  }
}

void dropVertices(entity& e) {
  while (!dcal::isNil(e.u.pln.frstvert))
    host().polyvert_del(e.u.pln.frstvert, &e.u.pln.frstvert, &e.u.pln.lastvert);
}

bool addFace(const PlanFace& face, entity& outline) {
  makeOutline(outline, face.outer);
  if (!host().ent_add(&outline)) {
    dropVertices(outline);
    host().setnil(&outline.addr);
    return false;
  }
  // Each island goes in through a polyline of its own that is added only for as long as it takes
  // to append it to the outline's chain. The outline is no space yet, so the void's sides are
  // shown whatever the display mode.
  for (const std::vector<PlanXY>& island : face.voids) {
    entity v{};
    makeOutline(v, island);
    if (!host().ent_add(&v)) {
      dropVertices(v);
      continue;
    }
    AddVoid(outline, v, kShowVoidSides);
    host().ent_del(&v);
  }
  return true;
}

}  // namespace

NearLines::NearLines(const Point& p, lgl_addr onLayer) : p_(p), layer_(onLayer) {
  savedRadius_ = pickRadius();
  host().mode_init1(&mode_);
  host().mode_enttype(&mode_, entlin);
  host().mode_1lyr(&mode_, layer_);
  host().mode_ignore(&mode_, true);
}

NearLines::~NearLines() {
  for (entity& e : marked_) host().ent_setunused(&e, false);
  setPickRadius(savedRadius_);
}

long NearLines::reach(double radius) {
  const int pixels = pixelsFor(radius);
  if (pixels == 0) return -1;
  setPickRadius(pixels);
  long added = 0;
  entity e{};
  while (host().ent_near(&e, p_.x, p_.y, &mode_, true)) {
    host().ent_setunused(&e, true);
    marked_.push_back(e);
    lines_.push_back({xy(e.u.lin.pt1), xy(e.u.lin.pt2)});
    ++added;
  }
  setPickRadius(savedRadius_);
  return added;
}

bool NearLines::complete() {
  if (layerLines_ < 0) {
    mode_type all{};
    host().mode_init1(&all);
    host().mode_enttype(&all, entlin);
    host().mode_1lyr(&all, layer_);
    layerLines_ = 0;
    for (lgl_addr a = host().ent_first(&all); !dcal::isNil(a); a = host().ent_next(a, &all))
      ++layerLines_;
  }
  return static_cast<long>(lines_.size()) >= layerLines_;
}

bool TracedOutlineSound(const Point& p, lgl_addr onLayer, const std::vector<PlanXY>& outline) {
  NearLines near(p, onLayer);
  // Every line that reaches the outline's inside comes within this distance of p. The window grows
  // from the click so that a trace that went round far more than the room is turned down as soon as
  // a line near the click is seen to cross it, without gathering the whole plan.
  const double farthest = FarthestFrom(outline, xy(p)) * (1 + 1e-9) + 1e-9;
  double radius = std::min(farthest, std::max(1, pickRadius()) * host().pixsize());
  std::size_t checked = 0;
  for (;;) {
    if (near.reach(radius) < 0) return true;
    const std::vector<PlanSegment> fresh(near.lines().begin() + static_cast<long>(checked),
                                         near.lines().end());
    checked = near.lines().size();
    if (!SoundOutline(outline, xy(p), fresh)) return false;
    if (radius >= farthest) return true;
    radius = std::min(farthest, 2 * radius);
  }
}

bool BoundarySearch(const Point& p, lgl_addr onLayer, double maxOpening, entity& outline) {
  host().setnil(&outline.addr);
  if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
  const double opening = std::isfinite(maxOpening) ? std::max(0.0, maxOpening) : 0.0;
  NearLines near(p, onLayer);
  double radius = std::max(1, pickRadius()) * host().pixsize();
  if (!(radius > 0)) return false;
  int emptyRounds = 0;
  std::optional<PlanFace> face;
  for (;;) {
    const long added = near.reach(radius);
    if (added < 0) return false;
    emptyRounds = added == 0 ? emptyRounds + 1 : 0;
    if (added > 0) face = FaceAround(near.lines(), xy(p), opening);
    // The region is final once the window holds every line that could reach it or close an
    // opening onto it: its farthest point plus the largest opening.
    const double needed = face ? FarthestFrom(face->outer, xy(p)) + opening : 0;
    if (face && needed <= radius) return addFace(*face, outline);
    // Only after a long run of empty rounds is it worth counting the layer's lines to see
    // whether any are left beyond the window.
    if (emptyRounds >= kEmptyRounds && !near.lines().empty() && near.complete())
      return face && addFace(*face, outline);
    radius = face ? std::max(2 * radius, needed * (1 + 1e-9)) : 2 * radius;
  }
}

bool NearestLineLayer(const Point& p, lgl_addr& onLayer) {
  mode_type m{};
  host().mode_init1(&m);
  host().mode_enttype(&m, entlin);
  if (dcal::isNil(host().ent_first(&m))) return false;
  const int saved = pickRadius();
  double radius = std::max(1, saved) * host().pixsize();
  bool found = false;
  entity e{};
  while (!found && radius > 0) {
    const int pixels = pixelsFor(radius);
    if (pixels == 0) break;
    setPickRadius(pixels);
    found = host().ent_near(&e, p.x, p.y, &m, false) != 0;
    radius *= 2;
  }
  setPickRadius(saved);
  if (found) onLayer = e.lyr;
  return found;
}

}  // namespace arvena::geometry
