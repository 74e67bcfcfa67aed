// The host's plane geometry functions: arcs, intersections, distances, points and rotations.
// Each one hands its work to the pure functions of workbench/geometry; output pointers that are
// null are left alone.
#include "workbench/api/host_api.h"
#include "workbench/geometry/angles.h"
#include "workbench/geometry/arcs.h"
#include "workbench/geometry/distances.h"
#include "workbench/geometry/intersections.h"
#include "workbench/geometry/transforms.h"

namespace geo = arvena::wb::geometry;

extern "C" {

// Both end points are needed, while each output may be null on its own, so a caller can ask for
// just the radius, say.
void DCAL_CALL bulge_to_arc(const Point* p1, const Point* p2, double bulge, Point* cent,
                            double* rad, double* bang, double* eang, dcal_bool* ccw) {
  if (!p1 || !p2) return;
  const geo::Arc a = geo::bulgeToArc(*p1, *p2, bulge);
  if (cent) *cent = a.cent;
  if (rad) *rad = a.rad;
  if (bang) *bang = a.bang;
  if (eang) *eang = a.eang;
  if (ccw) *ccw = a.ccw ? 1 : 0;
}

double DCAL_CALL arc_to_bulge(const Point* cent, double rad, double bang, double eang,
                              dcal_bool ccw) {
  // A null centre returns 0, which the caller cannot tell from a computed bulge of 0.
  if (!cent) return 0;
  return geo::arcToBulge(*cent, rad, bang, eang, ccw != 0);
}

// ip keeps its old value when the result is 0, so read it only after a nonzero return.
int32_t DCAL_CALL intr_linlin(const Point* a1, const Point* a2, const Point* b1, const Point* b2,
                              Point* ip, dcal_bool within) {
  if (!a1 || !a2 || !b1 || !b2) return 0;
  Point p{};
  const int n = geo::intersectLines(*a1, *a2, *b1, *b2, p, within != 0);
  if (n && ip) *ip = p;
  return n;
}

int32_t DCAL_CALL intr_lincrc(const Point* a1, const Point* a2, const Point* cent, double rad,
                              Point* ip1, Point* ip2) {
  if (!a1 || !a2 || !cent) return 0;
  Point p1{}, p2{};
  const int n = geo::intersectLineCircle(*a1, *a2, *cent, rad, p1, p2);
  // A nonzero result writes both points, even if there is a single crossing, so go by the return
  // value and not by a change in ip2.
  if (n && ip1) *ip1 = p1;
  if (n && ip2) *ip2 = p2;
  return n;
}

int32_t DCAL_CALL intr_crccrc(const Point* c1, double r1, const Point* c2, double r2, Point* ip1,
                              Point* ip2) {
  if (!c1 || !c2) return 0;
  Point p1{}, p2{};
  const int n = geo::intersectCircles(*c1, r1, *c2, r2, p1, p2);
  if (n && ip1) *ip1 = p1;
  if (n && ip2) *ip2 = p2;
  return n;
}

int32_t DCAL_CALL intr_linarc(const Point* a1, const Point* a2, const Point* cent, double rad,
                              double bang, double eang, Point* ip1, Point* ip2, dcal_bool within) {
  if (!a1 || !a2 || !cent) return 0;
  Point p1{}, p2{};
  const int n = geo::intersectLineArc(*a1, *a2, *cent, rad, bang, eang, p1, p2, within != 0);
  if (n && ip1) *ip1 = p1;
  if (n && ip2) *ip2 = p2;
  return n;
}

double DCAL_CALL dis_from_line(const Point* a, const Point* b, const Point* p) {
  if (!a || !b || !p) return 0;
  return geo::distanceToLine(*a, *b, *p);
}

// The result is squared, unlike that of dis_from_line: a point 3 units from the segment gives 9,
// so a tolerance must be squared before comparing.
double DCAL_CALL dis_from_seg(const Point* a, const Point* b, const Point* p) {
  if (!a || !b || !p) return 0;
  return geo::squaredDistanceToSegment(*a, *b, *p);
}

// Squared as in dis_from_seg; a null argument gives 0, the same as a point lying on the arc.
double DCAL_CALL dis_from_arc(const Point* cent, double rad, double bang, double eang,
                              const Point* p) {
  if (!cent || !p) return 0;
  return geo::squaredDistanceToArc(*cent, rad, bang, eang, *p);
}

double DCAL_CALL distance(const Point* a, const Point* b) {
  if (!a || !b) return 0;
  return geo::planDistance(*a, *b);
}

// The raw direction goes through the same normalising as in angnormalize, so results of the two
// can be compared directly.
double DCAL_CALL angle(const Point* a, const Point* b) {
  if (!a || !b) return 0;
  return geo::normalizeAngle(geo::direction(*a, *b));
}

double DCAL_CALL angnormalize(double ang) {
  return geo::normalizeAngle(ang);
}

int32_t DCAL_CALL between(const Point* a, const Point* b, const Point* p) {
  // Null input answers with the code for a point before the first one, not with a separate error
  // value.
  if (!a || !b || !p) return geo::kBeforeFirst;
  return geo::locateAlong(*a, *b, *p);
}

void DCAL_CALL project(const Point* a, const Point* b, const Point* p, Point* foot) {
  if (!a || !b || !p || !foot) return;
  *foot = geo::projectOnLine(*a, *b, *p);
}

void DCAL_CALL cylind_cart(double r, double ang, double z, Point* p) {
  if (p) *p = geo::polar(r, ang, z);
}

// The sum is computed before it is stored, so sum may point to the same record as a or b.
void DCAL_CALL addpnt(const Point* a, const Point* b, Point* sum) {
  if (a && b && sum) *sum = geo::add(*a, *b);
}

void DCAL_CALL subpnt(const Point* a, const Point* b, Point* diff) {
  if (a && b && diff) *diff = geo::sub(*a, *b);
}

void DCAL_CALL meanpnt(const Point* a, const Point* b, Point* mean) {
  if (a && b && mean) *mean = geo::mid(*a, *b);
}

// A null centre selects the plain rotation, giving the same matrix as setrotate. The language does
// not enforce the 16 in the parameter: m is a pointer, and the caller must provide room for
// sixteen doubles.
void DCAL_CALL setrotrel(double m[16], double ang, const Point* centre) {
  if (!m) return;
  if (centre)
    geo::rotationAboutMatrix(m, ang, *centre);
  else
    geo::rotationMatrix(m, ang);
}

void DCAL_CALL setrotate(double m[16], double ang) {
  if (m) geo::rotationMatrix(m, ang);
}

// With any pointer null, out is left as it was.
void DCAL_CALL xformpt(const Point* p, const double m[16], Point* out) {
  if (p && m && out) *out = geo::transformPoint(*p, m);
}

}  // extern "C"
