#include "macro/geometry/contour_search.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

#include "contract/short_string.hpp"
#include "macro/geometry/boundary_search.h"
#include "macro/geometry/orientation.h"
#include "macro/geometry/vertex_chain.h"
#include "macro/host/host_api.h"
#include "macro/host/message_files.h"

namespace arvena::geometry {

namespace {

constexpr double kMeetTolerance = 1e-4;     // two line ends meet
constexpr double kAngleTolerance = 1e-5;    // two directions are the same
constexpr double kOnLineTolerance = 0.001;  // a point lies on a line
constexpr int kMessageNoOutline = 119;
// Up to this many probes over an opening are made one by one without reading the layer first.
constexpr double kPlainProbes = 64;

bool meet(const Point& a, const Point& b) {
  return std::abs(a.x - b.x) < kMeetTolerance && std::abs(a.y - b.y) < kMeetTolerance;
}

// A direction reduced into [0, π]: lines have no preferred end when compared for parallelism.
double undirected(double a) {
  a = std::fmod(a, std::numbers::pi);
  if (a < 0) a += std::numbers::pi;
  return a;
}

bool sameDirection(double a, double b) {
  double d = std::abs(a - b);
  d = std::min(d, 2 * std::numbers::pi - d);
  return d < kAngleTolerance;
}

bool parallel(double a, double b) {
  const double d = std::abs(undirected(a) - undirected(b));
  return d < kAngleTolerance || std::abs(d - std::numbers::pi) < kAngleTolerance;
}

bool perpendicular(double a, double b) {
  return std::abs(std::abs(undirected(a) - undirected(b)) - std::numbers::pi / 2) < kAngleTolerance;
}

// One straight run of the trace, from its start to its end as the trace walks it.
struct Segment {
  Point c1{};
  Point c2{};
};

// Stretches of a look-ahead line, as distances from its start, where a probe can find something;
// a stretch beside a line ends its use once the search has visited that line.
class ProbeRanges {
 public:
  void add(double from, double to, lgl_addr line) { ranges_.push_back({from, to, line}); }

  // The first whole number k not below from whose probe k * step lies in a stretch still in use;
  // infinity when there is none.
  double next(double from, double step, const std::vector<entity>& visited) const {
    double best = INFINITY;
    for (const Range& r : ranges_) {
      if (!dcal::isNil(r.line) && wasVisited(r.line, visited)) continue;
      const double k = std::max(from, std::ceil(r.from / step));
      if (k * step <= r.to) best = std::min(best, k);
    }
    return best;
  }

 private:
  struct Range {
    double from, to;
    lgl_addr line;
  };

  static bool wasVisited(lgl_addr line, const std::vector<entity>& visited) {
    for (const entity& e : visited) {
      if (dcal::sameAddr(e.addr, line)) return true;
    }
    return false;
  }

  std::vector<Range> ranges_;
};

class Search {
 public:
  Search(const Point& p, entity& outline, double maxOpening, double wallThick)
      : p_(p), outline_(outline), maxOpening_(maxOpening), wallThick_(wallThick) {
    savevar* sv = host().PGSavevar();
    if (sv) savedRadius_ = sv->pickradius;
  }

  // Every visited line loses its mark and the pick radius is what it was, whatever happened.
  ~Search() {
    releaseLines();
    setPickRadius(savedRadius_);
  }

  Search(const Search&) = delete;
  Search& operator=(const Search&) = delete;

  bool run() {
    entity first{};
    if (!firstLine(first)) return searchBeyondPickRadius();
    startOutline(first);
    trace();
    return finish();
  }

 private:
  // ---- host helpers ----

  void setPickRadius(int pixels) {
    if (savevar* sv = host().PGSavevar()) sv->pickradius = pixels;
  }

  void mark(entity& e) {
    host().ent_setunused(&e, true);
    visited_.push_back(e);
  }

  // The unmarked line of the first line's layer nearest q within the pick radius.
  bool nearestUnmarked(const Point& q, entity& line) {
    return host().ent_near(&line, q.x, q.y, &mode_, true) != 0;
  }

  double angle(const Point& a, const Point& b) { return host().angle(&a, &b); }

  void appendVertex(const Point& at) {
    pvrec v{};
    host().polyvert_init(&v);
    v.pnt = at;
    host().polyvert_add(&v, &outline_.u.pln.frstvert, &outline_.u.pln.lastvert);
    ++vertices_;
  }

  // ---- steps ----

  bool firstLine(entity& first) {
    host().mode_init1(&mode_);
    host().mode_enttype(&mode_, entlin);
    if (!host().ent_near(&first, p_.x, p_.y, &mode_, false)) return false;
    layer_ = first.lyr;
    host().mode_1lyr(&mode_, first.lyr);
    host().mode_ignore(&mode_, true);
    return true;
  }

  void startOutline(entity& first) {
    host().ent_init(&outline_, entpln);
    outline_.u.pln.closed = 1;
    first_ = {first.u.lin.pt1, first.u.lin.pt2};
    appendVertex(first_.c1);
    start_ = first_.c1;
    mark(first);
  }

  void trace() {
    Segment current = first_;
    for (;;) {
      appendVertex(current.c2);
      const double a = angle(current.c1, current.c2);
      std::optional<Segment> next = connectedLine(current, a);
      if (!next) next = bridgeOpening(current, a);
      if (!next) {
        if (reversed_) return;
        turnBack();
        current = {first_.c2, first_.c1};
        continue;
      }
      if (meet(next->c2, start_)) {
        closed_ = true;
        return;
      }
      current = *next;
    }
  }

  // The next line joined end to end with the current one, stepping over wall end faces.
  std::optional<Segment> connectedLine(const Segment& c, double a) {
    setPickRadius(1);
    entity line{};
    while (nearestUnmarked(c.c2, line)) {
      mark(line);
      Segment l{line.u.lin.pt1, line.u.lin.pt2};
      if (!meet(l.c1, c.c2)) {
        if (!meet(l.c2, c.c2)) continue;
        std::swap(l.c1, l.c2);
      }
      if (host().distance(&l.c1, &l.c2) >= wallThick_ + kMeetTolerance) return l;
      if (meet(l.c2, start_)) return l;
      if (perpendicular(angle(l.c1, l.c2), a) && isWallEndFace(l, a)) continue;
      return l;
    }
    return std::nullopt;
  }

  // A short line across the trace is a wall's end face when the line at its far end runs back
  // towards it in the trace's direction: that line is the wall's other face, and following the end
  // face would lead the trace into the wall.
  bool isWallEndFace(const Segment& l, double a) {
    entity other{};
    if (!nearestUnmarked(l.c2, other)) return false;
    const Point& o1 = other.u.lin.pt1;
    const Point& o2 = other.u.lin.pt2;
    double towards = 0;
    if (meet(o2, l.c2))
      towards = angle(o1, o2);
    else if (meet(o1, l.c2))
      towards = angle(o2, o1);
    else
      return false;
    return sameDirection(towards, a);
  }

  // Looks ahead along the current direction for the line on the far side of an opening. Probes
  // lie every T/2 up to the first not below the largest opening, but only those that something
  // can be near are made: the others would find nothing, and a largest opening far beyond the plan
  // would otherwise mean endless probing. A wall thickness of 0 (or less) makes no probes at all.
  std::optional<Segment> bridgeOpening(const Segment& c, double a) {
    const double pixel = host().pixsize();
    const int radius = pixel > 0 ? static_cast<int>(std::lround(wallThick_ / pixel)) / 2 + 1 : 1;
    setPickRadius(radius);
    const double step = wallThick_ / 2;
    const bool startOnLine = host().dis_from_line(&c.c1, &c.c2, &start_) < kOnLineTolerance;
    std::optional<Segment> found;
    if (step > 0) {
      // Probe k lies k * step ahead; the last one is the first not below the largest opening.
      const double lastProbe = maxOpening_ > step ? std::ceil(maxOpening_ / step) : 1;
      // A usual largest opening needs a handful of probes, each a look-up in the host's index;
      // only for more is the layer read once to skip the probes that cannot find anything, so
      // that a click costs the same on a large plan as on a small one.
      const bool everyProbe = lastProbe <= kPlainProbes;
      ProbeRanges ranges;
      if (!everyProbe)
        ranges = probeRanges(c.c2, a, std::max(pixel, 0.0) * radius + wallThick_, startOnLine);
      const auto nextProbe = [&](double from) {
        return everyProbe ? from : ranges.next(from, step, visited_);
      };
      for (double k = nextProbe(1); k <= lastProbe;) {
        const double d = k * step;
        Point ahead{};
        host().cylind_cart(d, a, 0, &ahead);
        Point q{};
        host().addpnt(&c.c2, &ahead, &q);
        if (host().distance(&q, &start_) < wallThick_ + kMeetTolerance && startOnLine) {
          found = Segment{c.c2, start_};
          break;
        }
        entity line{};
        while (nearestUnmarked(q, line)) {
          mark(line);
          Segment l{line.u.lin.pt1, line.u.lin.pt2};
          if (!parallel(angle(l.c1, l.c2), a)) continue;
          if (host().distance(&l.c2, &c.c2) < host().distance(&l.c1, &c.c2)) std::swap(l.c1, l.c2);
          found = l;
          break;
        }
        if (found) break;
        // Beyond 2^53 whole numbers are no longer apart by 1: there the probes end.
        const double after = nextProbe(k + 1);
        if (!(after > k)) break;
        k = after;
      }
    }
    if (!found && startOnLine && host().between(&c.c1, &c.c2, &start_) == -2)
      found = Segment{c.c2, start_};
    setPickRadius(1);
    return found;
  }

  // Where along the look-ahead from c2 in direction a a probe can find something: the stretches
  // beside the lines of the layer that pass within reach of the look-ahead line, and with
  // startOnLine the stretch round the start point. One pass over the layer's lines.
  ProbeRanges probeRanges(const Point& c2, double a, double reach, bool startOnLine) {
    ProbeRanges out;
    const double ux = std::cos(a), uy = std::sin(a);
    const auto along = [&](const Point& p) { return (p.x - c2.x) * ux + (p.y - c2.y) * uy; };
    const auto across = [&](const Point& p) { return (p.y - c2.y) * ux - (p.x - c2.x) * uy; };
    mode_type m = mode_;
    for (lgl_addr at = host().ent_first(&m); !dcal::isNil(at); at = host().ent_next(at, &m)) {
      entity e{};
      if (!host().ent_get(&e, at) || e.enttype != entlin) continue;
      const double s1 = across(e.u.lin.pt1), s2 = across(e.u.lin.pt2);
      const bool crosses = (s1 <= 0 && s2 >= 0) || (s1 >= 0 && s2 <= 0);
      if (!crosses && std::min(std::abs(s1), std::abs(s2)) > reach) continue;
      const double t1 = along(e.u.lin.pt1), t2 = along(e.u.lin.pt2);
      out.add(std::min(t1, t2) - reach, std::max(t1, t2) + reach, at);
    }
    if (startOnLine) {
      const double t = along(start_);
      out.add(t - wallThick_ - reach, t + wallThick_ + reach, dcal::nilAddr());
    }
    return out;
  }

  // Dead end: the outline is reversed so that the trace can go on from the first line's start;
  // the start vertex is removed because walking the first line backwards adds it again.
  void turnBack() {
    reversed_ = true;
    ReverseOutline(outline_, false);
    lgl_addr last = outline_.u.pln.lastvert;
    host().polyvert_del(last, &outline_.u.pln.frstvert, &outline_.u.pln.lastvert);
    --vertices_;
    pvrec v{};
    if (host().polyvert_get(&v, outline_.u.pln.frstvert, outline_.u.pln.frstvert)) start_ = v.pnt;
  }

  void releaseLines() {
    for (entity& e : visited_) host().ent_setunused(&e, false);
    visited_.clear();
  }

  // The trace is kept when it is a sound room around the click; otherwise the room is found by its
  // boundary (boundary_search.h), and failing that nothing is added and message 119 is shown.
  bool finish() {
    releaseLines();
    if (vertices_ > 2 && TracedOutlineSound(p_, layer_, tracedPoints()) &&
        host().ent_add(&outline_))
      return true;
    // The trace is not taken: the vertices made for it go.
    while (!dcal::isNil(outline_.u.pln.frstvert))
      host().polyvert_del(outline_.u.pln.frstvert, &outline_.u.pln.frstvert,
                          &outline_.u.pln.lastvert);
    host().setnil(&outline_.addr);
    if (BoundarySearch(p_, layer_, maxOpening_, outline_)) return true;
    ShowErrorLine(kMessageNoOutline);
    return false;
  }

  std::vector<PlanXY> tracedPoints() const {
    std::vector<PlanXY> out;
    for (const pvrec& v : ReadChain(outline_)) out.push_back({v.pnt.x, v.pnt.y});
    return out;
  }

  // No line within the pick radius (a click far inside a large room): the room is searched for
  // among the lines of the nearest line's layer. Failing that the error line says that no room
  // was found, as for a click near a wall: a silent click leaves the user guessing.
  bool searchBeyondPickRadius() {
    host().setnil(&outline_.addr);
    lgl_addr nearest{};
    double reached = 0;
    if (NearestLineLayer(p_, nearest, reached) &&
        BoundarySearch(p_, nearest, maxOpening_, outline_, reached))
      return true;
    ShowErrorLine(kMessageNoOutline);
    return false;
  }

  Point p_;
  entity& outline_;
  double maxOpening_;
  double wallThick_;
  int savedRadius_ = 1;
  mode_type mode_{};
  lgl_addr layer_{};
  std::vector<entity> visited_;
  Segment first_{};
  Point start_{};
  int vertices_ = 0;
  bool reversed_ = false;
  bool closed_ = false;
};

}  // namespace

bool ContourSearch(const Point& p, entity& outline, double maxOpening, double wallThick) {
  Search search(p, outline, maxOpening, wallThick);
  return search.run();
}

}  // namespace arvena::geometry
