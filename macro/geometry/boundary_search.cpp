#include "macro/geometry/boundary_search.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <optional>

#include "contract/short_string.hpp"
#include "macro/geometry/vertex_chain.h"
#include "macro/geometry/voids.h"
#include "macro/host/host_api.h"

namespace arvena::geometry {

namespace {

// The widest pick radius asked for; far beyond any screen, and clear of integer overflow.
constexpr double kMaxPickPixels = 1e9;

// Doublings of the window without a new line before the search asks whether any line is left.
constexpr int kEmptyRounds = 6;

// Walls gathered round a click on most plans.
constexpr std::size_t kUsualWalls = 32;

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
// How far the window grows in one round towards the reach a large opening asks for.
constexpr double kFarBeyond = 8;

int pixelsFor(double radius) {
  const double pixel = host().pixsize();
  if (!(pixel > 0) || !(radius >= 0)) return 0;
  const double pixels = std::ceil(radius / pixel);
  if (!(pixels < kMaxPickPixels)) return 0;
  return std::max(1, static_cast<int>(pixels));
}

}  // namespace

void WallSides(const entity& e, std::vector<PlanSegment>& out) {
  if (e.enttype == entlin) {
    out.push_back({xy(e.u.lin.pt1), xy(e.u.lin.pt2)});
    return;
  }
  const ent_arc& a = e.u.arc;
  const PlanXY c = xy(a.cent);
  const auto at = [&](double ang) {
    return PlanXY{c.x + a.rad * std::cos(ang), c.y + a.rad * std::sin(ang)};
  };
  if (e.enttype == entcrc) {
    out.push_back({at(0), at(std::numbers::pi), 1});
    out.push_back({at(std::numbers::pi), at(0), 1});
    return;
  }
  double sweep = std::fmod(a.eang - a.bang, 2 * std::numbers::pi);
  if (sweep <= 0) sweep += 2 * std::numbers::pi;
  if (sweep >= std::numbers::pi) {
    // Halved, so that no bulge grows without bound near a full turn.
    out.push_back({at(a.bang), at(a.bang + sweep / 2), std::tan(sweep / 8)});
    out.push_back({at(a.bang + sweep / 2), at(a.bang + sweep), std::tan(sweep / 8)});
    return;
  }
  out.push_back({at(a.bang), at(a.bang + sweep), std::tan(sweep / 4)});
}

void WallEntityTypes(mode_type& m) {
  host().mode_enttype(&m, entlin);
  host().mode_enttype(&m, entarc);
  host().mode_enttype(&m, entcrc);
}

namespace {

// A closed polyline through the points, its sides shaped by the bulges; not yet added.
void makeOutline(entity& e, const std::vector<PlanXY>& loop, const std::vector<double>& bulges) {
  host().ent_init(&e, entpln);
  e.u.pln.closed = 1;
  for (std::size_t i = 0; i < loop.size(); ++i) {
    const double bulge = i < bulges.size() ? bulges[i] : 0;
    pvrec v = MakeVertex(Point{loop[i].x, loop[i].y, 0}, bulge != 0 ? 1 : 0, bulge, false);
    host().polyvert_add(&v, &e.u.pln.frstvert, &e.u.pln.lastvert);
  }
}

void dropVertices(entity& e) {
  while (!dcal::isNil(e.u.pln.frstvert))
    host().polyvert_del(e.u.pln.frstvert, &e.u.pln.frstvert, &e.u.pln.lastvert);
}

}  // namespace

bool AddPlanFace(const PlanFace& face, entity& outline) {
  makeOutline(outline, face.outer, face.outerBulges);
  if (!host().ent_add(&outline)) {
    dropVertices(outline);
    host().setnil(&outline.addr);
    return false;
  }
  // Each island goes in through a polyline of its own that is added only for as long as it takes
  // to append it to the outline's chain. The outline is no space yet, so the void's sides are
  // shown whatever the display mode.
  for (std::size_t i = 0; i < face.voids.size(); ++i) {
    entity v{};
    makeOutline(v, face.voids[i], face.voidBulges[i]);
    if (!host().ent_add(&v)) {
      dropVertices(v);
      continue;
    }
    AddVoid(outline, v, kShowVoidSides);
    host().ent_del(&v);
  }
  return true;
}

namespace {

// Disks that cover a loop's bounding box: the box cut into tiles as near square as its shorter
// side allows (at most kMostTiles along the longer one), each tile inside the disk round its
// centre.
constexpr int kMostTiles = 64;

struct Tiles {
  double lx = 0, ly = 0;  // the box's lower left corner
  double w = 0, h = 0;    // one tile's width and height
  int across = 0, up = 0;
  double radius = 0;

  Point centre(int i, int j) const { return Point{lx + (i + 0.5) * w, ly + (j + 0.5) * h, 0}; }

  // Whether the tiles take in so much less than the disk of radius farthest that gathering the
  // walls round each tile is the cheaper way to reach every wall near the loop.
  bool worthIt(double farthest) const {
    return radius > 0 && farthest * farthest > 4.0 * across * up * radius * radius;
  }
};

Tiles tilesOver(const std::vector<PlanXY>& loop) {
  Tiles t;
  if (loop.empty()) return t;
  double hx = loop.front().x, hy = loop.front().y;
  t.lx = hx;
  t.ly = hy;
  for (const PlanXY& q : loop) {
    t.lx = std::min(t.lx, q.x);
    t.ly = std::min(t.ly, q.y);
    hx = std::max(hx, q.x);
    hy = std::max(hy, q.y);
  }
  const double bw = hx - t.lx, bh = hy - t.ly;
  const double side = std::max(std::min(bw, bh), std::max(bw, bh) / kMostTiles);
  if (!(side > 0) || !std::isfinite(side)) return t;
  t.across = std::max(1, static_cast<int>(std::ceil(bw / side)));
  t.up = std::max(1, static_cast<int>(std::ceil(bh / side)));
  t.w = bw / t.across;
  t.h = bh / t.up;
  // Half the tile's diagonal, with room for rounding and for a wall that ends on the outline.
  t.radius = std::hypot(t.w, t.h) / 2 * (1 + 1e-6) + 1e-9;
  return t;
}

}  // namespace

NearLines::NearLines(const Point& p, lgl_addr onLayer) : p_(p), layer_(onLayer) {
  savedRadius_ = pickRadius();
  host().mode_init1(&mode_);
  WallEntityTypes(mode_);
  host().mode_1lyr(&mode_, layer_);
  host().mode_ignore(&mode_, true);
  // A room's walls and their neighbours, as a rule, without growing the list on the way.
  marked_.reserve(kUsualWalls);
  lines_.reserve(kUsualWalls);
}

NearLines::~NearLines() {
  for (entity& e : marked_) host().ent_setunused(&e, false);
  setPickRadius(savedRadius_);
}

long NearLines::reach(double radius) {
  return reachAround(p_, radius);
}

long NearLines::reachAround(const Point& at, double radius) {
  const int pixels = pixelsFor(radius);
  if (pixels == 0) return -1;
  setPickRadius(pixels);
  long added = 0;
  entity e{};
  while (host().ent_near(&e, at.x, at.y, &mode_, true)) {
    host().ent_setunused(&e, true);
    marked_.push_back(e);
    WallSides(e, lines_);
    ++added;
  }
  setPickRadius(savedRadius_);
  return added;
}

bool NearLines::complete() {
  if (layerLines_ < 0) {
    mode_type all{};
    host().mode_init1(&all);
    WallEntityTypes(all);
    host().mode_1lyr(&all, layer_);
    layerLines_ = 0;
    for (lgl_addr a = host().ent_first(&all); !dcal::isNil(a); a = host().ent_next(a, &all))
      ++layerLines_;
  }
  return static_cast<long>(marked_.size()) >= layerLines_;
}

bool TracedOutlineSound(const Point& p, lgl_addr onLayer, const std::vector<PlanXY>& outline) {
  NearLines near(p, onLayer);
  // Every line that reaches the outline's inside comes within this distance of p. The window grows
  // from the click so that a trace that went round far more than the room is turned down as soon as
  // a line near the click is seen to cross it, without gathering the whole plan.
  const double farthest = FarthestFrom(outline, xy(p)) * (1 + 1e-9) + 1e-9;
  // A long, narrow outline (rooms joined through their doors along a row) covers a small part of
  // the disk out to its farthest corner: the window then grows only to the size of one tile, and
  // the rest of the outline is checked against the walls near its tiles.
  const Tiles tiles = tilesOver(outline);
  const bool tiled = tiles.worthIt(farthest);
  const double last = tiled ? std::min(farthest, tiles.radius) : farthest;
  double radius = std::min(last, std::max(1, pickRadius()) * host().pixsize());
  std::size_t checked = 0;
  const auto freshSound = [&] {
    const std::vector<PlanSegment> fresh(near.lines().begin() + static_cast<long>(checked),
                                         near.lines().end());
    checked = near.lines().size();
    return SoundOutline(outline, xy(p), fresh);
  };
  for (;;) {
    if (near.reach(radius) < 0) return true;
    if (!freshSound()) return false;
    if (radius >= last) break;
    radius = std::min(last, 2 * radius);
  }
  if (!tiled || last >= farthest) return true;
  for (int i = 0; i < tiles.across; ++i) {
    for (int j = 0; j < tiles.up; ++j)
      if (near.reachAround(tiles.centre(i, j), tiles.radius) < 0) return true;
  }
  return freshSound();
}

bool BoundarySearch(const Point& p, lgl_addr onLayer, double maxOpening, entity& outline,
                    double fromRadius) {
  host().setnil(&outline.addr);
  if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
  const double opening = std::isfinite(maxOpening) ? std::max(0.0, maxOpening) : 0.0;
  NearLines near(p, onLayer);
  double radius = std::max(1, pickRadius()) * host().pixsize();
  if (!(radius > 0)) return false;
  // Doubled exactly as NearestLineLayer doubles, so the windows are the ones it would reach.
  while (std::isfinite(fromRadius) && 2 * radius <= fromRadius) radius *= 2;
  int emptyRounds = 0;
  std::optional<PlanFace> face;
  // Whether lines came in since the region was last looked for.
  bool stale = false;
  const auto lookAgain = [&] {
    if (stale) face = FaceAround(near.lines(), xy(p), opening);
    stale = false;
  };
  for (;;) {
    const long added = near.reach(radius);
    // A window the pick radius cannot hold: the region stands if no line is left outside.
    if (added < 0) {
      lookAgain();
      return face && near.complete() && AddPlanFace(*face, outline);
    }
    emptyRounds = added == 0 ? emptyRounds + 1 : 0;
    stale = stale || added > 0;
    // No region found in this window could be final when even the nearest line is too far for
    // that: the window grows first, as it would for the region, and the region is looked for
    // once, in a window that may hold it. Any window that holds a region's farthest point plus
    // the largest opening finds that same region, so this changes nothing but the cost.
    const double least = stale ? LeastFarthest(near.lines(), xy(p)) + opening : 0;
    if (stale && least > radius && least <= kFarBeyond * radius && emptyRounds < kEmptyRounds) {
      radius = std::max(2 * radius, std::min(least * (1 + 1e-9), kFarBeyond * radius));
      continue;
    }
    lookAgain();
    // The region is final once the window holds every line that could reach it or close an
    // opening onto it: its farthest point plus the largest opening.
    const double needed = face ? FarthestFrom(face->outer, face->outerBulges, xy(p)) + opening : 0;
    if (face && needed <= radius) return AddPlanFace(*face, outline);
    // A largest opening far beyond the window (the setting may be any size): once every line of
    // the layer is inside, nothing further out can close an opening onto the region.
    if (face && needed > kFarBeyond * radius && near.complete()) return AddPlanFace(*face, outline);
    // Only after a long run of empty rounds is it worth counting the layer's lines to see
    // whether any are left beyond the window.
    if (emptyRounds >= kEmptyRounds && !near.lines().empty() && near.complete())
      return face && AddPlanFace(*face, outline);
    radius = face ? std::max(2 * radius, std::min(needed * (1 + 1e-9), kFarBeyond * radius))
                  : 2 * radius;
  }
}

bool NearestLineLayer(const Point& p, lgl_addr& onLayer, double& reached) {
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
  if (found) {
    onLayer = e.lyr;
    reached = radius / 2;
  }
  return found;
}

}  // namespace arvena::geometry
