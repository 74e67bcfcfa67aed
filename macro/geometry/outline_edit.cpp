/*
 * Each edit reads the polyline's chain into a vector, finds its vertex there by address or by
 * nearest point and changes only that copy. The copy then goes to commit, which tests the loops
 * and voids before writeChain touches the drawing, so a refused edit changes nothing. A kept
 * vertex is known by its address and a new one by a nil address, which is how writeChain tells
 * updates, inserts and deletions apart. DeleteVoid and WriteRectangle write without those tests.
 * The finding, neighbour and preview functions only read the outline.
 */
#include "macro/geometry/outline_edit.h"

#include <cmath>
#include <numbers>
#include <optional>

#include "contract/short_string.hpp"
#include "macro/geometry/outline_checks.h"
#include "macro/geometry/tolerance.h"
#include "macro/geometry/vertex_chain.h"
#include "macro/host/host_api.h"

namespace arvena::geometry {

namespace {

bool isClosingVertex(const pvrec& v) {
  return (VertexMarker(v) & kVoidCloseBit) != 0;
}

// Looks up by address, not by point, because connector and closing vertices share their points
// with visible corners.
std::optional<std::size_t> indexOf(const std::vector<pvrec>& chain, lgl_addr address) {
  for (std::size_t i = 0; i < chain.size(); ++i)
    if (dcal::sameAddr(chain[i].addr, address)) return i;
  return std::nullopt;
}

// The result is a squared distance in both branches: SideDistance takes its root, and FindSideAt
// compares it with a squared limit.
double squaredSideDistance(const pvrec& v, const Point& p) {
  if (!IsArcVertex(v)) return host().dis_from_seg(&v.pnt, &v.nextpnt, &p);
  Point centre{};
  double radius = 0, start = 0, end = 0;
  dcal_bool ccw = 0;
  host().bulge_to_arc(&v.pnt, &v.nextpnt, v.bulge, &centre, &radius, &start, &end, &ccw);
  // The arc is handed on counter-clockwise, so the two ends of a clockwise one change places.
  if (!ccw) std::swap(start, end);
  return host().dis_from_arc(&centre, radius, start, end, &p);
}

// The index of the loop neighbour before (step -1) or after (step +1) chain[i], following the
// chain layout of vertex_chain.h.
std::size_t prevIndex(const std::vector<pvrec>& chain, std::size_t i) {
  // Looks forward for the vertex whose side ends at the loop's first point, which is the last
  // vertex of that loop. Without a match the vertex counts as its own neighbour.
  const auto lastOfLoopEndingAt = [&](const Point& first) {
    for (std::size_t j = i + 1; j < chain.size(); ++j)
      if (SamePoint(chain[j].nextpnt, first)) return j;
    return i;
  };
  if (i == 0) return lastOfLoopEndingAt(chain[i].pnt);
  // A vertex right after a connector is the first of its void, so its predecessor is the void's
  // last vertex and not the connector.
  if (StartsVoidPart(chain[i - 1])) return lastOfLoopEndingAt(chain[i].pnt);
  return i - 1;
}

std::size_t nextIndex(const std::vector<pvrec>& chain, std::size_t i) {
  // The outer loop ends where the chain ends or where the first connector follows, and its next
  // vertex is then chain[0].
  if (i + 1 >= chain.size() || IsVoidConnector(chain[i + 1])) return 0;
  // Before a closing vertex stands the last vertex of a void. The walk back finds the void's first
  // vertex by its point, as its index is not stored anywhere.
  if (isClosingVertex(chain[i + 1])) {
    for (std::size_t j = i; j-- > 0;)
      if (SamePoint(chain[j].pnt, chain[i].nextpnt)) return j;
    return i;
  }
  return i + 1;
}

// The visible loops of the chain, as indices: the outer loop, then each void's own vertices.
std::vector<std::vector<std::size_t>> loopsOf(const std::vector<pvrec>& chain) {
  // Starts with one empty loop for the outer vertices. Each connector opens a further loop, so
  // loops[0] is the outline and loops[1] onwards are the voids in chain order.
  std::vector<std::vector<std::size_t>> loops(1);
  for (std::size_t i = 0; i < chain.size(); ++i) {
    if (IsVoidConnector(chain[i])) {
      loops.emplace_back();
    } else if (!isClosingVertex(chain[i])) {
      loops.back().push_back(i);
    }
  }
  return loops;
}

// The loop that holds chain index i; nothing for a connector or closing vertex.
std::optional<std::vector<std::size_t>> loopOf(const std::vector<pvrec>& chain, std::size_t i) {
  for (auto& loop : loopsOf(chain))
    for (std::size_t j : loop)
      if (j == i) return loop;
  return std::nullopt;
}

// Every loop of the edited chain still encloses an area without crossing itself.
bool loopsSound(const std::vector<pvrec>& chain) {
  for (const auto& loop : loopsOf(chain)) {
    std::vector<Point> corners;
    for (std::size_t i : loop) corners.push_back(chain[i].pnt);
    // Any fault counts here, so commit reports a loop that has collapsed onto a line (NoArea) as
    // SelfCrossing too. The corners are joined by chords, arcs included.
    if (CheckLoop(corners) != OutlineFault::None) return false;
  }
  return true;
}

// Points along an arc side this many steps apart, for telling where the arc runs.
constexpr int kArcSteps = 36;

// The corners of a loop with each arc side followed along its curve, so that a void is judged
// by the sides as drawn, not by their chords.
std::vector<Point> followedLoop(const std::vector<pvrec>& chain,
                                const std::vector<std::size_t>& loop) {
  std::vector<Point> out;
  const auto add = [&](const Point& p) {
    if (out.empty() || !SamePoint(out.back(), p)) out.push_back(p);
  };
  for (std::size_t k = 0; k < loop.size(); ++k) {
    const pvrec& v = chain[loop[k]];
    add(v.pnt);
    if (!IsArcVertex(v)) continue;
    // The next point of an edited vertex may be out of date: the side ends at the loop's next
    // vertex as it now stands.
    const Point& next = chain[loop[(k + 1) % loop.size()]].pnt;
    Point centre{};
    double radius = 0, start = 0, end = 0;
    dcal_bool ccw = 0;
    host().bulge_to_arc(&v.pnt, &next, v.bulge, &centre, &radius, &start, &end, &ccw);
    // When no usable circle comes back, the side adds only its start corner and is followed as its
    // chord.
    if (!(radius > 0) || !std::isfinite(radius)) continue;
    // The sweep starts at the vertex's own angle and keeps the sign of the bulge, so points come
    // in loop order for either turning. A bulge is the tangent of a quarter of the sweep: 1 gives
    // 4 * atan(1) = pi, a half circle with points 5 degrees apart, and -1 gives the same
    // clockwise.
    const double from = host().angle(&centre, &v.pnt);
    const double sweep = 4 * std::atan(v.bulge);
    // Steps 1 to 35 only: step 0 is the vertex already added, and step 36 is the next vertex,
    // which its own turn adds.
    for (int step = 1; step < kArcSteps; ++step) {
      Point offset{};
      host().cylind_cart(radius, from + step * sweep / kArcSteps, 0, &offset);
      Point at{};
      host().addpnt(&centre, &offset, &at);
      add(at);
    }
  }
  while (out.size() > 1 && SamePoint(out.front(), out.back())) out.pop_back();
  return out;
}

// Every void of the edited chain still lies inside the outer loop, clear of the other voids.
bool voidsInside(const std::vector<pvrec>& chain) {
  const auto loops = loopsOf(chain);
  if (loops.size() < 2) return true;
  std::vector<std::vector<Point>> voids;
  for (std::size_t k = 1; k < loops.size(); ++k) voids.push_back(followedLoop(chain, loops[k]));
  return VoidsInside(followedLoop(chain, loops[0]), voids);
}

pvrec straightVertex(const Point& p) {
  return MakeVertex(p, 0, 0.0, false);
}

// at is taken by value: it is often the point of a vertex that the loop moves.
void moveEveryVertexAt(std::vector<pvrec>& chain, Point at, const Point& to,
                       std::optional<std::size_t> except = std::nullopt) {
  // An empty except compares unequal to every index, so by default no vertex is left out.
  for (std::size_t j = 0; j < chain.size(); ++j)
    if (j != except && SamePoint(chain[j].pnt, at)) chain[j].pnt = to;
}

Point plus(const Point& a, const Point& d) {
  return Point{a.x + d.x, a.y + d.y, a.z + d.z};
}

// Writes the edited chain back: vertices no longer in it are deleted, kept ones updated and new
// ones (nil address) inserted where they stand. The polyline is erased before and drawn after,
// and saved. Kept vertices never change their order, so each new one goes after its predecessor.
void writeChain(entity& polyline, std::vector<pvrec>& edited) {
  // Read again from the drawing, since edited no longer tells which vertices have gone.
  const std::vector<pvrec> old = ReadChain(polyline);
  host().ent_draw(&polyline, 0);
  for (const pvrec& v : old)
    if (!indexOf(edited, v.addr))
      host().polyvert_del(v.addr, &polyline.u.pln.frstvert, &polyline.u.pln.lastvert);
  lgl_addr previous = dcal::nilAddr();
  for (pvrec& v : edited) {
    if (dcal::isNil(v.addr)) {
      // The host gets the polyline's first and last vertex by pointer, as an insert or a deletion
      // at either end changes them. The ent_update below must therefore come after this loop.
      host().polyvert_ins(&v, previous, &polyline.u.pln.frstvert, &polyline.u.pln.lastvert);
    } else {
      host().polyvert_update(&v);
    }
    // After an insert this relies on v.addr holding the new vertex's address, so that two new
    // vertices in a row keep their order.
    previous = v.addr;
  }
  host().ent_update(&polyline);
  host().ent_draw(&polyline, 1);
}

// Checks the edited chain and writes it back when every loop is sound and every void still lies
// inside the outline.
EditResult commit(entity& polyline, std::vector<pvrec>& edited) {
  // Soundness comes first because VoidsInside takes each loop to be sound already.
  if (!loopsSound(edited)) return EditResult::SelfCrossing;
  if (!voidsInside(edited)) return EditResult::VoidOutside;
  writeChain(polyline, edited);
  return EditResult::Done;
}

// The vertex nearest p within tolerance + 1, and its distance.
std::optional<std::size_t> nearestVertex(const std::vector<pvrec>& chain, const Point& p,
                                         double tolerance, double& best) {
  best = tolerance + 1;
  std::optional<std::size_t> found;
  for (std::size_t i = 0; i < chain.size(); ++i) {
    const double d = host().distance(&chain[i].pnt, &p);
    // Strictly nearer, so the earlier of two vertices on one point wins. A pick on the outline's
    // start point thus gives the outer vertex and not a connector, and one on a void's first point
    // gives that vertex and not the closing one.
    if (d < best) {
      best = d;
      found = i;
    }
  }
  return found;
}

}  // namespace

double PickTolerance() {
  const savevar* sv = host().PGSavevar();
  // Without save variables the tolerance is 0.
  return (sv ? sv->pickaper : 0) * host().pixsize();
}

double SideDistance(const pvrec& v, const Point& p) {
  return std::sqrt(squaredSideDistance(v, p));
}

bool FindVertexAt(const entity& polyline, const Point& p, bool strict, double tolerance,
                  pvrec& vertex) {
  const std::vector<pvrec> chain = ReadChain(polyline);
  double best = 0;
  const auto i = nearestVertex(chain, p, tolerance, best);
  if (!i) return false;
  vertex = chain[*i];
  if (best > tolerance) return false;
  if (!strict) return true;
  const pvrec& v = chain[*i];
  const pvrec& w = chain[prevIndex(chain, *i)];
  // The pick is measured against whichever of the two sides at the vertex runs nearer to it. On a
  // side 9 long, a pick 2 from the vertex is the vertex (2 <= 3), while one 4 away is refused.
  const double sideLength = SideDistance(v, p) < SideDistance(w, p)
                                ? host().distance(&v.pnt, &v.nextpnt)
                                : host().distance(&w.pnt, &v.pnt);
  return best <= sideLength / 3;
}

bool FindSideAt(const entity& polyline, const Point& p, double tolerance, pvrec& vertex) {
  for (const pvrec& v : ReadChain(polyline)) {
    if (StartsVoidPart(v)) continue;
    // Both sides are squares, and the added 1 keeps a small reach at tolerance 0. With tolerance 3
    // the limit is 10, so a side up to about 3.16 away is found. The first such side wins, even if
    // a later one is nearer.
    if (squaredSideDistance(v, p) < tolerance * tolerance + 1) {
      vertex = v;
      return true;
    }
  }
  return false;
}

pvrec PrevVertex(const entity& polyline, const pvrec& v) {
  const std::vector<pvrec> chain = ReadChain(polyline);
  const auto i = indexOf(chain, v.addr);
  // A vertex that is no longer in the chain is handed back unchanged.
  return i ? chain[prevIndex(chain, *i)] : v;
}

pvrec NextVertex(const entity& polyline, const pvrec& v) {
  const std::vector<pvrec> chain = ReadChain(polyline);
  const auto i = indexOf(chain, v.addr);
  return i ? chain[nextIndex(chain, *i)] : v;
}

EditResult StepCorner(entity& polyline, const Point& corner, const Point& p, double tolerance,
                      Point* found) {
  std::vector<pvrec> chain = ReadChain(polyline);
  double best = 0;
  const auto vi = nearestVertex(chain, corner, tolerance, best);
  if (!vi) return EditResult::NoVertex;
  const std::size_t wi = prevIndex(chain, *vi);
  const pvrec v = chain[*vi];
  const pvrec w = chain[wi];
  if (found) *found = v.pnt;
  // Drops p onto the line a-b and accepts the foot only between the ends and on neither of them,
  // so that no side of zero length arises. For the corner (10,10) between (10,0) and (0,10), p =
  // (7,8) gives the feet (7,10) and (10,8), and the outline then runs (10,0), (10,8), (7,8),
  // (7,10), (0,10).
  const auto foot = [&](const Point& a, const Point& b, Point& q) {
    host().project(&a, &b, &p, &q);
    return !SamePoint(q, a) && !SamePoint(q, b) && host().between(&a, &b, &q) == 0;
  };
  Point q1{}, q2{};
  if (!foot(v.pnt, v.nextpnt, q1) || !foot(v.pnt, w.pnt, q2)) return EditResult::OffTheSides;
  q1.z = q2.z = v.pnt.z;
  moveEveryVertexAt(chain, v.pnt, p, *vi);
  chain[*vi].pnt.x = p.x;
  chain[*vi].pnt.y = p.y;
  // Q1 goes after the corner, Q2 after its predecessor (the later index first, so that the
  // earlier one stays valid).
  const std::size_t first = std::min(*vi, wi), second = std::max(*vi, wi);
  // With the corner at index 2 and its predecessor at 1, the order becomes 0, 1, Q2, 2, Q1, 3.
  // With the corner at 0 its predecessor is the loop's last vertex, say 3, and the order becomes
  // 0, Q1, 1, 2, 3, Q2.
  const Point atFirst = first == *vi ? q1 : q2, atSecond = second == *vi ? q1 : q2;
  chain.insert(chain.begin() + static_cast<std::ptrdiff_t>(second) + 1, straightVertex(atSecond));
  chain.insert(chain.begin() + static_cast<std::ptrdiff_t>(first) + 1, straightVertex(atFirst));
  return commit(polyline, chain);
}

EditResult MoveVertex(entity& polyline, lgl_addr address, const Point& p) {
  std::vector<pvrec> chain = ReadChain(polyline);
  const auto i = indexOf(chain, address);
  if (!i) return EditResult::NoVertex;
  moveEveryVertexAt(chain, chain[*i].pnt, p);
  return commit(polyline, chain);
}

EditResult MoveSide(entity& polyline, lgl_addr address, const Point& from, const Point& to,
                    bool connected) {
  std::vector<pvrec> chain = ReadChain(polyline);
  const auto i = indexOf(chain, address);
  if (!i) return EditResult::NoVertex;
  const Point d{to.x - from.x, to.y - from.y, to.z - from.z};
  const Point a = chain[*i].pnt, b = chain[*i].nextpnt;
  if (connected) {
    // Both ends are tested in one pass, so each vertex moves at most once. Moving first the one
    // end and then the other would shift a vertex twice if the first move landed it on the second
    // end.
    for (pvrec& v : chain)
      if (SamePoint(v.pnt, a) || SamePoint(v.pnt, b)) v.pnt = plus(v.pnt, d);
    return commit(polyline, chain);
  }
  // The existing vertex moves with the side and keeps its shape, while new vertices take the old
  // start and the shifted end. The side (0,0)-(10,0) moved by (0,-2) becomes (0,0), (0,-2),
  // (10,-2), (10,0). Inserting behind the vertex first keeps its index valid for the insert in
  // front.
  chain[*i].pnt = plus(a, d);
  chain.insert(chain.begin() + static_cast<std::ptrdiff_t>(*i) + 1, straightVertex(plus(b, d)));
  chain.insert(chain.begin() + static_cast<std::ptrdiff_t>(*i), straightVertex(a));
  return commit(polyline, chain);
}

EditResult DeleteVertex(entity& polyline, const pvrec& v) {
  std::vector<pvrec> chain = ReadChain(polyline);
  const auto i = indexOf(chain, v.addr);
  if (!i) return EditResult::NoVertex;
  const auto loop = loopOf(chain, *i);
  if (!loop) return EditResult::NoVertex;
  // A loop of three would be left with two corners and no area. The count is of the vertex's own
  // loop, so a triangular void is refused even in a large outline.
  if (loop->size() <= 3) return EditResult::TooFewVertices;
  const Point p = chain[*i].pnt, q = chain[*i].nextpnt;
  chain.erase(chain.begin() + static_cast<std::ptrdiff_t>(*i));
  // Deleting a loop's first vertex makes the next one the first, and the connector or closing
  // vertices that stood on the old point must follow it there.
  moveEveryVertexAt(chain, p, q);
  return commit(polyline, chain);
}

EditResult DeleteVoid(entity& polyline, const pvrec& v) {
  std::vector<pvrec> chain = ReadChain(polyline);
  const auto i = indexOf(chain, v.addr);
  if (!i || StartsVoidPart(chain[*i])) return EditResult::NotAVoid;
  std::optional<std::size_t> close, start;
  // The side belongs to a void only if a closing vertex follows before any connector, and a
  // connector precedes before any closing vertex. With the connector at 4, void vertices at 5 to 7
  // and the closing vertex at 8, a side at 6 removes 4 to 8.
  for (std::size_t j = *i + 1; j < chain.size() && !close; ++j) {
    if (IsVoidConnector(chain[j])) return EditResult::NotAVoid;
    if (isClosingVertex(chain[j])) close = j;
  }
  for (std::size_t j = *i; j-- > 0 && !start;) {
    if (isClosingVertex(chain[j])) return EditResult::NotAVoid;
    if (IsVoidConnector(chain[j])) start = j;
  }
  if (!close || !start) return EditResult::NotAVoid;
  chain.erase(chain.begin() + static_cast<std::ptrdiff_t>(*start),
              chain.begin() + static_cast<std::ptrdiff_t>(*close) + 1);
  // Written without the tests in commit, as the loops that remain keep their points.
  writeChain(polyline, chain);
  return EditResult::Done;
}

EditResult InsertVertex(entity& polyline, lgl_addr address, const Point& p) {
  std::vector<pvrec> chain = ReadChain(polyline);
  const auto i = indexOf(chain, address);
  if (!i) return EditResult::NoVertex;
  pvrec added{};
  host().polyvert_init(&added);
  added.pnt = p;
  // The vertex at address keeps its shape and bulge for the first part of the split side.
  chain.insert(chain.begin() + static_cast<std::ptrdiff_t>(*i) + 1, added);
  return commit(polyline, chain);
}

std::vector<Point> SidePreviewPoints(const pvrec& v) {
  if (!IsArcVertex(v)) return {v.pnt, v.nextpnt};
  Point centre{};
  double radius = 0, start = 0, end = 0;
  dcal_bool ccw = 0;
  host().bulge_to_arc(&v.pnt, &v.nextpnt, v.bulge, &centre, &radius, &start, &end, &ccw);
  if (!ccw) std::swap(start, end);
  while (end < start) end += 2 * std::numbers::pi;
  std::vector<Point> points;
  // 36 points make 35 equal steps, so k = 35 falls on the end of the arc. An end smaller than the
  // start was raised by full turns above: from 3pi/2 to pi/2 runs on to 5pi/2. A clockwise arc is
  // listed from its far end, because its ends were swapped.
  for (int k = 0; k <= 35; ++k) {
    Point offset{};
    host().cylind_cart(radius, start + k * (end - start) / 35, 0, &offset);
    Point at{};
    host().addpnt(&centre, &offset, &at);
    points.push_back(at);
  }
  return points;
}

void SidePreview(const entity& polyline, lgl_addr address, const Point& reference,
                 std::int32_t colour) {
  pvrec v{};
  if (!host().polyvert_get(&v, address, polyline.u.pln.frstvert)) return;
  const std::vector<Point> points = SidePreviewPoints(v);
  host().dragPly(static_cast<std::int32_t>(points.size()), points.data(), &reference, colour);
}

namespace {

// Serves both for angles in radians and for side lengths in drawing units.
constexpr double kRectangleTolerance = 1e-5;

// angle normalised to [0, 2pi).
double normalised(double angle) {
  const double turn = 2 * std::numbers::pi;
  angle = std::fmod(angle, turn);
  return angle < 0 ? angle + turn : angle;
}

// Two directions just either side of 0 differ by nearly a full turn once normalised, hence the
// second test.
bool sameAngle(double a, double b) {
  const double d = normalised(a - b);
  return d < kRectangleTolerance || 2 * std::numbers::pi - d < kRectangleTolerance;
}

// The point at the given length from start, in the direction that runs from from to towards.
Point along(const Point& from, const Point& towards, const Point& start, double length) {
  const double a = host().angle(&from, &towards);
  Point step{};
  host().cylind_cart(length, a, 0, &step);
  Point out{};
  host().addpnt(&start, &step, &out);
  return out;
}

}  // namespace

// The four vertices must be the whole chain, so an outline with voids is refused. The corners in
// rect are filled before the last tests and may be overwritten even when the result is false.
bool ReadRectangle(const entity& polyline, RectangleInfo& rect) {
  const std::vector<pvrec> chain = ReadChain(polyline);
  if (chain.size() != 4) return false;
  for (const pvrec& v : chain)
    if (IsArcVertex(v)) return false;
  double length[4], direction[4];
  for (std::size_t i = 0; i < 4; ++i) {
    const Point& a = chain[i].pnt;
    const Point& b = chain[(i + 1) % 4].pnt;
    length[i] = host().distance(&a, &b);
    direction[i] = normalised(host().angle(&a, &b));
    rect.corners[i] = a;
  }
  const double quarter = std::numbers::pi / 2;
  bool square = false;
  // Accepts a quarter turn either way, so the outline may run clockwise or counter-clockwise.
  for (double turn : {quarter, -quarter, 3 * quarter, -3 * quarter})
    square = square || sameAngle(direction[1] + turn, direction[0]);
  if (!square || std::abs(length[2] - length[0]) > kRectangleTolerance ||
      std::abs(length[3] - length[1]) > kRectangleTolerance ||
      SamePoint(chain[3].pnt, chain[1].pnt))
    return false;
  rect.width = length[0];
  rect.height = length[1];
  rect.angle = direction[0];
  return true;
}

// Width moves the two corners at the far end of the first side, then height moves the two across
// the second. With corner 3 fixed, (0,0), (10,0), (10,5), (0,5) resized to 20 by 8 becomes
// (-10,-3), (10,-3), (10,5), (-10,5). Each second call takes its direction from a corner the first
// has just moved, so width and height must be above 0.
void ResizeRectangle(Point (&c)[4], int fixed, double width, double height) {
  if (fixed == 1 || fixed == 4) {
    c[1] = along(c[0], c[1], c[0], width);
    c[2] = along(c[0], c[1], c[3], width);
  } else {
    c[0] = along(c[1], c[0], c[1], width);
    c[3] = along(c[1], c[0], c[2], width);
  }
  if (fixed == 1 || fixed == 2) {
    c[3] = along(c[0], c[3], c[0], height);
    c[2] = along(c[0], c[3], c[1], height);
  } else {
    c[0] = along(c[2], c[1], c[3], height);
    c[1] = along(c[2], c[1], c[2], height);
  }
}

bool WriteRectangle(entity& polyline, const Point (&corners)[4]) {
  std::vector<pvrec> chain = ReadChain(polyline);
  if (chain.size() < 4) return false;
  for (std::size_t i = 0; i < 4; ++i) {
    // Only x and y are replaced, so each vertex keeps its own height. A failed update stops the
    // loop, and corners already written stay written.
    chain[i].pnt.x = corners[i].x;
    chain[i].pnt.y = corners[i].y;
    if (!host().polyvert_update(&chain[i])) return false;
  }
  return host().ent_update(&polyline) != 0;
}

}  // namespace arvena::geometry
