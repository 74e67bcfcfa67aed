#include "workbench/files/shape_paths.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace arvena::wb::files {

namespace {

constexpr double kStraightBulge = 1e-12;

double degrees(double radians) {
  return radians * 180.0 / std::numbers::pi;
}

// Qt measures arc angles clockwise in a y-up frame (it assumes y grows downwards), so the angles of
// the drawing's counter-clockwise arcs change sign.
void arcTo(QPainterPath& path, const Point& c, double r, double start, double sweep) {
  path.arcTo(QRectF(c.x - r, c.y - r, 2 * r, 2 * r), -degrees(start), -degrees(sweep));
}

// Evaluates a clamped B-spline of the given degree at parameter t with de Boor's algorithm.
QPointF deBoor(std::span<const Point> ctrl, const std::vector<double>& knots, int degree,
               double t) {
  const int n = static_cast<int>(ctrl.size());
  int k = degree;
  while (k < n - 1 && t >= knots[static_cast<std::size_t>(k + 1)]) ++k;
  std::vector<QPointF> d;
  for (int j = 0; j <= degree; ++j)
    d.push_back(toQt(ctrl[static_cast<std::size_t>(k - degree + j)]));
  for (int r = 1; r <= degree; ++r) {
    for (int j = degree; j >= r; --j) {
      const auto i = static_cast<std::size_t>(k - degree + j);
      const double lo = knots[i];
      const double hi = knots[i + static_cast<std::size_t>(degree - r + 1)];
      const double a = hi > lo ? (t - lo) / (hi - lo) : 0.0;
      const auto ju = static_cast<std::size_t>(j);
      d[ju] = (1.0 - a) * d[ju - 1] + a * d[ju];
    }
  }
  return d[static_cast<std::size_t>(degree)];
}

// The side that ends the vertex at index i: the next vertex of the chain, or the first one after
// the last vertex of a closed chain. Returns false for the last vertex of an open chain.
bool sideEnd(const VertexChain& chain, std::size_t i, bool closed, std::size_t* j) {
  if (i + 1 < chain.size()) {
    *j = i + 1;
    return true;
  }
  *j = 0;
  return closed && chain.size() > 1;
}

double sideBulge(const pvrec& v) {
  return v.shape == 1 ? v.bulge : 0.0;
}

}  // namespace

void appendBulgeSide(QPainterPath& path, const Point& p1, const Point& p2, double bulge) {
  const double dx = p2.x - p1.x;
  const double dy = p2.y - p1.y;
  const double chord = std::hypot(dx, dy);
  if (std::abs(bulge) < kStraightBulge || chord == 0 || !std::isfinite(bulge)) {
    path.lineTo(toQt(p2));
    return;
  }
  // The swept angle is four times the arc tangent of the bulge; the centre lies off the chord's
  // midpoint along its left normal by half the chord times the cotangent of half that angle.
  const double sweep = 4 * std::atan(bulge);
  const double offset = chord / 2 / std::tan(sweep / 2);
  const Point centre{(p1.x + p2.x) / 2 - dy / chord * offset,
                     (p1.y + p2.y) / 2 + dx / chord * offset, 0};
  const double radius = std::hypot(p1.x - centre.x, p1.y - centre.y);
  arcTo(path, centre, radius, std::atan2(p1.y - centre.y, p1.x - centre.x), sweep);
  path.lineTo(toQt(p2));
}

void appendArc(QPainterPath& path, const Point& centre, double radius, double bang, double eang) {
  if (!(radius > 0) || !std::isfinite(radius)) return;
  double sweep = std::fmod(eang - bang, 2 * std::numbers::pi);
  if (sweep <= 0) sweep += 2 * std::numbers::pi;
  path.moveTo(centre.x + radius * std::cos(bang), centre.y + radius * std::sin(bang));
  arcTo(path, centre, radius, bang, sweep);
}

QPainterPath splinePath(std::span<const Point> ctrl) {
  QPainterPath path;
  const int n = static_cast<int>(ctrl.size());
  if (n < 2) return path;
  const int degree = std::min(3, n - 1);
  // Clamped uniform knots: the curve starts and ends at the end control points.
  std::vector<double> knots;
  const int spans = n - degree;
  for (int i = 0; i < n + degree + 1; ++i) {
    knots.push_back(std::clamp(static_cast<double>(i - degree), 0.0, static_cast<double>(spans)));
  }
  constexpr int kSamplesPerSpan = 24;
  path.moveTo(toQt(ctrl.front()));
  for (int s = 1; s <= spans * kSamplesPerSpan; ++s) {
    const double t = static_cast<double>(s) / kSamplesPerSpan;
    path.lineTo(s == spans * kSamplesPerSpan ? toQt(ctrl.back()) : deBoor(ctrl, knots, degree, t));
  }
  return path;
}

bool isConnectorVertex(const pvrec& v) {
  return v.shape != 1 && (dcal_vert_marker(&v) & 0x3) != 0;
}

QPainterPath chainOutline(const VertexChain& chain, bool closed) {
  QPainterPath path;
  for (std::size_t i = 0; i < chain.size(); ++i) {
    std::size_t j = 0;
    if (!sideEnd(chain, i, closed, &j)) break;
    const pvrec& v = chain[i];
    if (v.hidden || isConnectorVertex(v)) continue;
    path.moveTo(toQt(v.pnt));
    appendBulgeSide(path, v.pnt, chain[j].pnt, sideBulge(v));
  }
  return path;
}

QPainterPath chainArea(const VertexChain& chain) {
  QPainterPath path;
  bool open = false;  // a loop has been started and not yet closed
  for (std::size_t i = 0; i < chain.size(); ++i) {
    const pvrec& v = chain[i];
    if (isConnectorVertex(v)) {
      if (open) path.closeSubpath();
      open = false;
      continue;
    }
    if (!open) {
      path.moveTo(toQt(v.pnt));
      open = true;
    }
    // Every loop ends where it began: the outer loop's last side runs to the first connector (at
    // the start point) or, without voids, back to the first vertex; a void's last side runs to its
    // closing vertex at the void's first point.
    const Point& to = i + 1 < chain.size() ? chain[i + 1].pnt : chain.front().pnt;
    appendBulgeSide(path, v.pnt, to, sideBulge(v));
  }
  if (open) path.closeSubpath();
  path.setFillRule(Qt::OddEvenFill);
  return path;
}

}  // namespace arvena::wb::files
