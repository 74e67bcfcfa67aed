// The text box: its shape for every justification, turned and slanted texts, and the advances.
#include "workbench/geometry/text_metrics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "contract/short_string.hpp"

namespace arvena::testing {
namespace {

namespace geo = wb::geometry;
constexpr double kPi = std::numbers::pi;

ent_text makeText(const char* s, uint8_t just, double ang = 0, double slant = 0) {
  ent_text t{};
  t.pnt = Point{1000, -200, 12};
  t.size = 48;
  t.aspect = 0.8;
  t.ang = ang;
  t.slant = slant;
  t.just = just;
  dcal::assign(t.str, s);
  return t;
}

Point mid(const Point& a, const Point& b) {
  return {(a.x + b.x) / 2, (a.y + b.y) / 2, a.z};
}

void expectAt(const Point& p, const Point& q, const char* what) {
  EXPECT_NEAR(p.x, q.x, 1e-9) << what;
  EXPECT_NEAR(p.y, q.y, 1e-9) << what;
}

struct JustCase {
  uint8_t just;
  const char* name;
};

class TextBoxByJustification : public ::testing::TestWithParam<JustCase> {};

TEST_P(TextBoxByJustification, BoxShapeAndInsertionPoint) {
  const JustCase& c = GetParam();
  for (double ang : {0.0, kPi / 6, -2.0}) {
    for (double slant : {0.0, kPi / 12}) {
      const ent_text t = makeText("Room 101", c.just, ang, slant);
      Point k[4];
      geo::textBox(t, k);
      const double w = geo::textAdvanceSum("Room 101") * t.size * t.aspect;
      // Lower side along the text's direction, as long as the text is wide.
      EXPECT_NEAR(k[1].x - k[0].x, w * std::cos(ang), 1e-9);
      EXPECT_NEAR(k[1].y - k[0].y, w * std::sin(ang), 1e-9);
      // Upper side parallel and equal: a parallelogram.
      EXPECT_NEAR(k[2].x - k[3].x, k[1].x - k[0].x, 1e-9);
      EXPECT_NEAR(k[2].y - k[3].y, k[1].y - k[0].y, 1e-9);
      // The left side rises by the text height and leans forward by height × tan(slant).
      const double ux = std::cos(ang), uy = std::sin(ang);
      const double dx = k[3].x - k[0].x, dy = k[3].y - k[0].y;
      EXPECT_NEAR(-dx * uy + dy * ux, t.size, 1e-9);
      EXPECT_NEAR(dx * ux + dy * uy, t.size * std::tan(slant), 1e-9);
      for (const Point& p : k) EXPECT_EQ(p.z, t.pnt.z);
      // The insertion point is the justification point of the box.
      Point anchor{};
      switch (c.just) {
        case just_left:
          anchor = k[0];
          break;
        case just_center:
          anchor = mid(k[0], k[1]);
          break;
        case just_right:
          anchor = k[1];
          break;
        case just_mid_left:
          anchor = mid(k[0], k[3]);
          break;
        case just_mid_center:
          anchor = mid(k[0], k[2]);
          break;
        default:
          anchor = mid(k[1], k[2]);
          break;
      }
      expectAt(anchor, t.pnt, c.name);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    AllCodes, TextBoxByJustification,
    ::testing::Values(JustCase{just_left, "left"}, JustCase{just_center, "center"},
                      JustCase{just_right, "right"}, JustCase{just_mid_left, "mid_left"},
                      JustCase{just_mid_center, "mid_center"},
                      JustCase{just_mid_right, "mid_right"}),
    [](const ::testing::TestParamInfo<JustCase>& p) { return std::string(p.param.name); });

TEST(TextBox, QuarterTurnedLeftTextStandsUp) {
  const ent_text t = makeText("00", just_left, kPi / 2);
  Point k[4];
  geo::textBox(t, k);
  const double w = 2 * 0.6 * t.size * t.aspect;  // digits advance 0.6 of the height
  expectAt(k[0], t.pnt, "lower left");
  expectAt(k[1], Point{t.pnt.x, t.pnt.y + w, 0}, "lower right");
  expectAt(k[2], Point{t.pnt.x - t.size, t.pnt.y + w, 0}, "upper right");
  expectAt(k[3], Point{t.pnt.x - t.size, t.pnt.y, 0}, "upper left");
}

TEST(TextBox, EmptyTextHasNoWidth) {
  Point k[4];
  geo::textBox(makeText("", just_center), k);
  expectAt(k[0], k[1], "empty");
}

// A text with line breaks: its lines stand one below the other at the line pitch, each aligned
// in the text's column, and its box holds them all; the middle codes centre the whole block.
TEST(TextLines, LinesStandBelowEachOtherAndTheBoxHoldsThemAll) {
  struct Case {
    uint8_t just;
    double ang;
  };
  for (const Case& c : {Case{just_left, 0}, Case{just_right, kPi / 6}, Case{just_mid_center, 0},
                        Case{just_mid_left, -kPi / 2}}) {
    SCOPED_TRACE(static_cast<int>(c.just));
    const ent_text t = makeText("Room\nOffice 101\nA", c.just, c.ang);
    const std::vector<ent_text> lines = geo::textLines(t);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(dcal::str(lines[1].str), "Office 101");
    const double pitch = geo::kLinePitch * t.size;
    const bool middle = c.just >= just_mid_left;
    // In the text's frame: v of each line's baseline below the insertion point.
    const double first = middle ? (t.size - 2 * pitch) / 2 : 0.0;
    for (std::size_t k = 0; k < lines.size(); ++k) {
      const double down = first + static_cast<double>(k) * pitch;
      expectAt(lines[k].pnt,
               Point{t.pnt.x + down * std::sin(c.ang), t.pnt.y - down * std::cos(c.ang), 0},
               "line point");
      EXPECT_EQ(lines[k].just, middle ? c.just - just_mid_left : c.just);
    }
    Point box[4];
    geo::textBox(t, box);
    // The box's height spans the first line's top to the last line's baseline; its width is the
    // widest line's.
    const double height = std::hypot(box[3].x - box[0].x, box[3].y - box[0].y);
    const double width = std::hypot(box[1].x - box[0].x, box[1].y - box[0].y);
    EXPECT_NEAR(height, t.size + 2 * pitch, 1e-9);
    EXPECT_NEAR(width, geo::textAdvanceSum("Office 101") * t.size * t.aspect, 1e-9);
    for (const ent_text& line : lines) {
      Point k[4];
      geo::textBox(line, k);
      for (const Point& p : k) {
        // Inside the box: its coordinates along the box's sides lie within [0, 1].
        const double ux = box[1].x - box[0].x, uy = box[1].y - box[0].y;
        const double vx = box[3].x - box[0].x, vy = box[3].y - box[0].y;
        const double s = ((p.x - box[0].x) * ux + (p.y - box[0].y) * uy) / (width * width);
        const double r = ((p.x - box[0].x) * vx + (p.y - box[0].y) * vy) / (height * height);
        EXPECT_GE(s, -1e-9);
        EXPECT_LE(s, 1 + 1e-9);
        EXPECT_GE(r, -1e-9);
        EXPECT_LE(r, 1 + 1e-9);
      }
    }
  }
}

TEST(TextLines, ATextWithoutLineBreaksIsOneLineWithItsOwnBox) {
  const ent_text t = makeText("Room 101", just_mid_center, 0.3, 0.1);
  const std::vector<ent_text> lines = geo::textLines(t);
  ASSERT_EQ(lines.size(), 1u);
  expectAt(lines[0].pnt, t.pnt, "point");
  EXPECT_EQ(lines[0].just, t.just);
}

TEST(TextAdvance, SumsAndCharacters) {
  EXPECT_DOUBLE_EQ(geo::textAdvanceSum("0123456789"), 6.0);
  EXPECT_DOUBLE_EQ(geo::textAdvanceSum("ab"), geo::textAdvance('a') + geo::textAdvance('b'));
  EXPECT_LT(geo::textAdvanceSum("iiii"), geo::textAdvanceSum("MMMM"));
  // One accented letter is one character; control characters take no room.
  EXPECT_DOUBLE_EQ(geo::textAdvanceSum("\xC3\xA9"), 0.6);
  EXPECT_DOUBLE_EQ(geo::textAdvanceSum("a\tb"), geo::textAdvanceSum("ab"));
  // A stray continuation byte and a cut sequence count one character each.
  EXPECT_DOUBLE_EQ(geo::textAdvanceSum("\x80"), 0.6);
  EXPECT_DOUBLE_EQ(geo::textAdvanceSum("a\xE2\x82"), geo::textAdvance('a') + 0.6 + 0.6);
  for (char32_t c = 32; c < 127; ++c) {
    EXPECT_GT(geo::textAdvance(c), 0.0) << int(c);
    EXPECT_LE(geo::textAdvance(c), 1.0) << int(c);
  }
}

}  // namespace
}  // namespace arvena::testing
