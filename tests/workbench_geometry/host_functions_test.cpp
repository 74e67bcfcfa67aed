// The exported host functions of geometry, conversions and colours, called as the plug-in calls
// them: through the host table, with the host's live saved variables.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <string>

#include "contract/short_string.hpp"
#include "support/host_fixture.h"
#include "workbench/geometry/length_text.h"

namespace arvena::testing {
namespace {

constexpr double kPi = std::numbers::pi;

// Gives each test the host's function table and string helpers. The helpers convert between
// std::string and str255, so the tests compare ordinary strings while the calls still pass through
// the exported pointers.
class HostGeometryFunctions : public HostTest {
 protected:
  DcalFunctions h = wb::hostTable();
  // Returns a reference to the host's own variables, not a copy. A test sets scaletype, fraction
  // or angstyl through it first, and the formatting and parsing calls that follow pick the new
  // value up.
  savevar& sv() { return *h.PGSavevar(); }

  std::string cvdisst(double d) {
    str255 t{};
    h.cvdisst(d, &t);
    return dcal::str(t);
  }
  std::string tostr(double d, bool units) {
    str255 t{};
    h.tostr(d, &t, units ? 1 : 0);
    return dcal::str(t);
  }
  // The caller's d goes straight to the host function, so a test can check that refused text
  // leaves the earlier value in place.
  bool todis(const std::string& s, double& d) {
    const str255 t = dcal::make<str255>(s);
    return h.todis(&t, &d) != 0;
  }
  std::string ang2str(double a) {
    str255 t{};
    h.ang2str(a, &t);
    return dcal::str(t);
  }
  // With flags 1 a bare number is read as degrees whatever the drawing's angle style; with 0 it is
  // read in the current style.
  bool str2ang(const std::string& s, int32_t flags, double& a) {
    const str255 t = dcal::make<str255>(s);
    return h.Str2Ang(&t, flags, &a) != 0;
  }
};

TEST_F(HostGeometryFunctions, EveryFunctionIsExported) {
  // The functions have different signatures, so each pointer is cast to const void* to fit one
  // array. A failure prints the index, which is the position in this list.
  const void* slots[] = {reinterpret_cast<const void*>(h.bulge_to_arc),
                         reinterpret_cast<const void*>(h.arc_to_bulge),
                         reinterpret_cast<const void*>(h.intr_linlin),
                         reinterpret_cast<const void*>(h.intr_lincrc),
                         reinterpret_cast<const void*>(h.intr_crccrc),
                         reinterpret_cast<const void*>(h.intr_linarc),
                         reinterpret_cast<const void*>(h.dis_from_line),
                         reinterpret_cast<const void*>(h.dis_from_seg),
                         reinterpret_cast<const void*>(h.dis_from_arc),
                         reinterpret_cast<const void*>(h.distance),
                         reinterpret_cast<const void*>(h.angle),
                         reinterpret_cast<const void*>(h.angnormalize),
                         reinterpret_cast<const void*>(h.between),
                         reinterpret_cast<const void*>(h.project),
                         reinterpret_cast<const void*>(h.cylind_cart),
                         reinterpret_cast<const void*>(h.addpnt),
                         reinterpret_cast<const void*>(h.subpnt),
                         reinterpret_cast<const void*>(h.meanpnt),
                         reinterpret_cast<const void*>(h.setrotrel),
                         reinterpret_cast<const void*>(h.setrotate),
                         reinterpret_cast<const void*>(h.xformpt),
                         reinterpret_cast<const void*>(h.cvdisst),
                         reinterpret_cast<const void*>(h.tostr),
                         reinterpret_cast<const void*>(h.todis),
                         reinterpret_cast<const void*>(h.cvangst),
                         reinterpret_cast<const void*>(h.ang2str),
                         reinterpret_cast<const void*>(h.Str2Ang),
                         reinterpret_cast<const void*>(h.scale_get),
                         reinterpret_cast<const void*>(h.strinc),
                         reinterpret_cast<const void*>(h.ClrGetName),
                         reinterpret_cast<const void*>(h.RGBtoDCADRGB),
                         reinterpret_cast<const void*>(h.DCADRGBtoRGB),
                         reinterpret_cast<const void*>(h.getNearestColorPalleteIndex)};
  for (std::size_t i = 0; i < std::size(slots); ++i) EXPECT_NE(slots[i], nullptr) << i;
}

TEST_F(HostGeometryFunctions, DistancesAreInPlanAndSquaredWhereCallersSquareThem) {
  const Point a{0, 0, 12600001.0}, b{30, 40, -12600001.0};
  EXPECT_DOUBLE_EQ(h.distance(&a, &b), 50.0);  // void vertices' z plays no part
  // The segment runs from (0,0) to (30,40), so its midpoint is (15,20) and p lies 5 straight above
  // that in y.
  const Point p{15, 20 + 5, 0};
  // 5 above the segment's midpoint, measured square to it: 3 and 4 in the 3-4-5 triangle.
  const double off = 5 * 3.0 / 5.0;
  // The two functions differ in unit: for the same point dis_from_line gives the plain distance 3,
  // dis_from_seg the squared distance 9.
  EXPECT_NEAR(h.dis_from_line(&a, &b, &p), off, 1e-12);
  EXPECT_NEAR(h.dis_from_seg(&a, &b, &p), off * off, 1e-12);
  // (60,80) is on the line's extension, 50 past b. The segment stops at b and gives 50² = 2500,
  // while the unbounded line passes through the point and gives 0.
  const Point beyond{60, 80, 0};
  EXPECT_NEAR(h.dis_from_seg(&a, &b, &beyond), 50.0 * 50.0, 1e-9);
  EXPECT_NEAR(h.dis_from_line(&a, &b, &beyond), 0.0, 1e-12);
  // q is 13 from the centre and faces the upper half circle of radius 10, so the gap is 3 and the
  // squared result 9.
  const Point c{0, 0, 0}, q{0, 13, 0};
  EXPECT_NEAR(h.dis_from_arc(&c, 10, 0, kPi, &q), 9.0, 1e-12);
}

TEST_F(HostGeometryFunctions, AnglesComeInOneTurn) {
  const Point o{5, 5, 0};
  struct Case {
    Point to;
    double expected;
  } cases[] = {{{6, 5, 0}, 0}, {{5, 6, 0}, kPi / 2}, {{4, 5, 0}, kPi}, {{5, 4, 0}, 1.5 * kPi}};
  for (const Case& c : cases) EXPECT_NEAR(h.angle(&o, &c.to), c.expected, 1e-15);
  // A direction along the x axis given by negative zeros is 0, not -0.
  const Point origin{5, 0, 0}, east{6, -0.0, 0};
  // The sign bit is tested because -0.0 equals 0.0 in a comparison, so EXPECT_NEAR would not tell
  // them apart.
  EXPECT_FALSE(std::signbit(h.angle(&origin, &east)));
  EXPECT_NEAR(h.angnormalize(-kPi / 2), 1.5 * kPi, 1e-15);
  // 9π is four full turns plus π. The next check shows that the range is half open: exactly 2π
  // becomes 0, so one direction has one value.
  EXPECT_NEAR(h.angnormalize(9 * kPi), kPi, 1e-14);
  EXPECT_EQ(h.angnormalize(2 * kPi), 0.0);
}

TEST_F(HostGeometryFunctions, BetweenCodes) {
  const Point a{0, 0, 0}, b{100, 0, 0};
  // The inside point is 3 off the line on purpose: only the position of its foot along a-b counts.
  // Both ends belong to the inside, and the two outside codes are negative and distinct, so a
  // caller can tell which end was passed.
  const Point inside{40, 3, 0}, before{-1, 0, 0}, beyond{101, 0, 0};
  EXPECT_EQ(h.between(&a, &b, &inside), 0);
  EXPECT_EQ(h.between(&a, &b, &a), 0);
  EXPECT_EQ(h.between(&a, &b, &b), 0);
  EXPECT_EQ(h.between(&a, &b, &before), -1);
  EXPECT_EQ(h.between(&a, &b, &beyond), -2);
}

TEST_F(HostGeometryFunctions, ArcsRoundTripThroughBulges) {
  std::mt19937_64 rng(91);
  std::uniform_real_distribution<double> coord(-500, 500), bulge(-2, 2);
  for (int i = 0; i < 100; ++i) {
    const Point p1{coord(rng), coord(rng), 0}, p2{coord(rng), coord(rng), 0};
    // A bulge is the tangent of a quarter of the sweep, so the range up to 2 includes arcs of more
    // than half a turn: 4·atan(2) is about 254 degrees. The sign carries the direction, positive
    // for counter-clockwise.
    const double b = bulge(rng);
    Point cent{};
    double rad = 0, bang = 0, eang = 0;
    dcal_bool ccw = 0;
    h.bulge_to_arc(&p1, &p2, b, &cent, &rad, &bang, &eang, &ccw);
    EXPECT_EQ(ccw != 0, b > 0);
    EXPECT_NEAR(h.arc_to_bulge(&cent, rad, bang, eang, ccw), b, 1e-9);
    // The arc's start is p1, its end p2.
    Point s{}, e{};
    // cylind_cart gives the offset from the origin at this radius and angle, and addpnt then moves
    // it to the centre. The output of addpnt is also its first input, so it has to work in place.
    // bang belongs to p1 for clockwise arcs too; the angles are not swapped to suit the direction.
    h.cylind_cart(rad, bang, 0, &s);
    h.addpnt(&s, &cent, &s);
    h.cylind_cart(rad, eang, 0, &e);
    h.addpnt(&e, &cent, &e);
    EXPECT_NEAR(h.distance(&s, &p1), 0, 1e-9);
    EXPECT_NEAR(h.distance(&e, &p2), 0, 1e-9);
  }
}

TEST_F(HostGeometryFunctions, NoIntersectionLeavesTheOutputsAlone) {
  // Each pair is clearly apart: the lines are parallel and 5 apart, the circle of radius 1 is 50
  // from the line, and the two circle centres are about 70.7 apart with radii that sum to 2.
  const Point a1{0, 0, 0}, a2{10, 0, 0}, b1{0, 5, 0}, b2{10, 5, 0}, c{50, 50, 0};
  // The 7s and 8s are sentinels that no call should overwrite.
  Point ip1{7, 7, 7}, ip2{8, 8, 8};
  EXPECT_EQ(h.intr_linlin(&a1, &a2, &b1, &b2, &ip1, 0), 0);
  EXPECT_EQ(h.intr_lincrc(&a1, &a2, &c, 1, &ip1, &ip2), 0);
  EXPECT_EQ(h.intr_crccrc(&a1, 1, &c, 1, &ip1, &ip2), 0);
  EXPECT_EQ(h.intr_linarc(&a1, &a2, &c, 1, 0, kPi, &ip1, &ip2, 1), 0);
  EXPECT_EQ(ip1.x, 7);
  EXPECT_EQ(ip2.x, 8);
  // Null arguments are refused quietly.
  EXPECT_EQ(h.intr_linlin(nullptr, &a2, &b1, &b2, &ip1, 0), 0);
  // These two return nothing to check, so the test passes if the null outputs are tolerated
  // without a crash.
  h.project(&a1, &a2, &c, nullptr);
  h.bulge_to_arc(&a1, &a2, 1, nullptr, nullptr, nullptr, nullptr, nullptr);
}

TEST_F(HostGeometryFunctions, RotationMatricesTurnPoints) {
  // The matrix starts uninitialised, so setrotrel and setrotate must each fill every element that
  // xformpt reads.
  double m[16];
  const Point centre{100, 100, 0}, p{110, 100, 3};
  // p is 10 to the right of the centre, so a quarter turn counter-clockwise puts it 10 above, at
  // (100,110), with z kept.
  h.setrotrel(m, kPi / 2, &centre);
  Point q{};
  h.xformpt(&p, m, &q);
  EXPECT_NEAR(q.x, 100, 1e-12);
  EXPECT_NEAR(q.y, 110, 1e-12);
  EXPECT_EQ(q.z, 3);
  // setrotate turns about the origin instead, so a half turn negates x and y of the same p.
  h.setrotate(m, kPi);
  h.xformpt(&p, m, &q);
  EXPECT_NEAR(q.x, -110, 1e-12);
  EXPECT_NEAR(q.y, -100, 1e-12);
  Point mean{};
  h.meanpnt(&centre, &p, &mean);
  EXPECT_EQ(mean.x, 105);
  Point diff{};
  h.subpnt(&p, &centre, &diff);
  EXPECT_EQ(diff.x, 10);
}

TEST_F(HostGeometryFunctions, LengthsFollowTheCurrentScaleType) {
  std::mt19937_64 rng(92);
  std::uniform_real_distribution<double> value(-1e5, 1e5);
  for (int st = 0; st <= 10; ++st) {
    sv().scaletype = st;
    // Types 3 and 6 to 10 count as metric; the others must give the same text with and without
    // units.
    const bool metric = st == 3 || st >= 6;
    for (int i = 0; i < 50; ++i) {
      const double v = value(rng);
      // The display form is the form without units; units are added only to metric lengths.
      EXPECT_EQ(cvdisst(v), tostr(v, false));
      EXPECT_EQ(tostr(v, true) != tostr(v, false), metric) << st;
      // Written with its current form; read back by todis to within the shown precision, which
      // is never coarser than a hundredth of a metre.
      for (const std::string& text : {cvdisst(v), tostr(v, true), tostr(v, false)}) {
        double back = 0;
        ASSERT_TRUE(todis(text, back)) << st << " \"" << text << "\"";
        // Rounding to a hundredth of a metre is off by at most half of that, hence 0.005 m in
        // drawing units; the 1e-9 allows for floating-point error.
        EXPECT_NEAR(back, v, 0.005 * wb::geometry::kUnitsPerMetre + 1e-9) << text;
      }
    }
  }
}

TEST_F(HostGeometryFunctions, FractionsStandAfterABlankForStackedLabels) {
  // A label in the drawing's own units finds the first "/", steps left to the blank before it and
  // raises what follows as a fraction: the blank must stand right before the numerator.
  sv().scaletype = 0;
  sv().fraction = 1;
  // A foot is 384 units and an inch 32, so this is 12 feet, 6 inches and 12/32 = 3/8 of an inch.
  const std::string t = cvdisst(12 * 384 + 6 * 32 + 12);  // 12'-6 3/8"
  const auto slash = t.find('/');
  ASSERT_NE(slash, std::string::npos) << t;
  const auto blank = t.rfind(' ', slash);
  ASSERT_NE(blank, std::string::npos) << t;
  EXPECT_EQ(t.substr(blank + 1), "3/8\"");
  EXPECT_EQ(t.substr(0, blank), "12'-6");
  // With fraction off the same length must contain no blank at all, so a label has nothing to
  // split on.
  sv().fraction = 0;
  EXPECT_EQ(cvdisst(12 * 384 + 6 * 32 + 12).find(' '), std::string::npos);
}

TEST_F(HostGeometryFunctions, TodisRefusesGarbageAndKeepsTheValue) {
  sv().scaletype = 3;
  double d = 123.0;
  EXPECT_FALSE(todis("three metres", d));
  EXPECT_EQ(d, 123.0);
  EXPECT_TRUE(todis("3.5m", d));
  EXPECT_NEAR(d, 3.5 * wb::geometry::kUnitsPerMetre, 1e-9);
}

TEST_F(HostGeometryFunctions, AnglesInEveryStyleReadBackWithTheDegreeFlag) {
  std::mt19937_64 rng(93);
  std::uniform_real_distribution<double> ang(0, 2 * kPi);
  for (int s = 0; s <= 5; ++s) {
    sv().angstyl = s;
    for (int i = 0; i < 50; ++i) {
      const double a = ang(rng);
      str255 t{};
      h.cvangst(a, &t);
      EXPECT_EQ(dcal::str(t), ang2str(a));
      double back = -1;
      ASSERT_TRUE(str2ang(ang2str(a), 1, back)) << ang2str(a);
      // The remainder folds the difference into half a turn either way. An angle just below 2π
      // that is shown rounded to a full turn may read back as 0, and still counts as close.
      EXPECT_NEAR(std::remainder(back - a, 2 * kPi), 0, 1e-4) << ang2str(a);
    }
  }
  // A degrees box typed into while the drawing shows radians still reads degrees.
  sv().angstyl = 4;
  double a = 0;
  ASSERT_TRUE(str2ang("90", 1, a));
  EXPECT_NEAR(a, kPi / 2, 1e-15);
  ASSERT_TRUE(str2ang("1", 0, a));
  EXPECT_NEAR(a, 1.0, 1e-15);
  EXPECT_FALSE(str2ang("ninety", 0, a));
}

TEST_F(HostGeometryFunctions, CountersScalesAndColours) {
  // The carry makes the text one character longer. For 255 nines the result would need 256
  // characters, more than a str255 holds.
  str255 t = dcal::make<str255>("999");
  h.strinc(&t);
  EXPECT_EQ(dcal::str(t), "1000");
  // A counter that no longer fits is left alone rather than cut.
  str255 full = dcal::make<str255>(std::string(255, '9'));
  h.strinc(&full);
  EXPECT_EQ(dcal::str(full), std::string(255, '9'));

  EXPECT_EQ(h.scale_get(8), 48.0);
  // An index below the table gives the neutral factor 1 rather than a failure.
  EXPECT_EQ(h.scale_get(-3), 1.0);

  const int32_t c = h.RGBtoDCADRGB(10, 20, 30);
  // Red sits in the low byte, then green, then blue. The shifts bind tighter than the ors, so no
  // brackets are needed.
  EXPECT_EQ(h.DCADRGBtoRGB(c), 10u | 20u << 8 | 30u << 16);
  str255 name{};
  // One colour number can be a packed RGB value or a palette index: c is named by its components,
  // 2 by its palette name.
  h.ClrGetName(c, &name);
  EXPECT_EQ(dcal::str(name), "RGB 10,20,30");
  h.ClrGetName(2, &name);
  EXPECT_EQ(dcal::str(name), "Red");
  // (250,5,5) is matched to pure red, which is 0x0000FF because red is the low byte.
  EXPECT_EQ(h.DCADRGBtoRGB(h.getNearestColorPalleteIndex(250, 5, 5)), 0x0000FFu);
}

}  // namespace
}  // namespace arvena::testing
