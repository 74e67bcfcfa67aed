// The picture of leader arrows for the documentation: one leader for each arrowhead style, drawn
// as a polyline, a rounded polyline or a spline below the sample plan, with the head at the top.
#include <gtest/gtest.h>

#include <QImage>
#include <string>

#include "tests/space_creation/creation_fixture.h"
#include "tests/support/picture_file.h"
#include "workbench/files/render.h"

namespace arvena::testing {
namespace {

using LeaderPicture = SampleRun;

constexpr double kLeft = 9000, kRight = 21000, kBottom = -7500, kTop = -1500;
constexpr int kWidth = 720;

QImage leadersPicture() {
  wb::files::RenderOptions view;
  view.width = kWidth;
  view.window = wb::files::DrawingArea{kLeft, kBottom, kRight, kTop};
  view.margin = 0;
  return wb::files::renderImage(view);
}

// The pixels that differ within a square of half side r (drawing units) around (x, y).
int changedAround(const QImage& a, const QImage& b, double x, double y, double r) {
  const double scale = a.width() / (kRight - kLeft);
  const int x1 = static_cast<int>((x - r - kLeft) * scale),
            x2 = static_cast<int>((x + r - kLeft) * scale);
  const int y1 = static_cast<int>((kTop - y - r) * scale),
            y2 = static_cast<int>((kTop - y + r) * scale);
  int changed = 0;
  for (int py = std::max(0, y1); py < std::min(a.height(), y2); ++py)
    for (int px = std::max(0, x1); px < std::min(a.width(), x2); ++px)
      if (a.pixel(px, py) != b.pixel(px, py)) ++changed;
  return changed;
}

std::string point(double x, double y) {
  return std::to_string(x) + " " + std::to_string(y);
}

TEST_F(LeaderPicture, ShowsAHeadOfEachStyle) {
  play("start\n");
  const QImage before = leadersPicture();
  freshRun();
  // Style key, kind key, and how the leader goes on from its first point.
  struct Leader {
    const char* style;
    const char* kind;
    bool polylineInput;
  };
  const Leader leaders[] = {{"F1", "S8", true},
                            {"F2", "S7", false},
                            {"F3", "S6", false},
                            {"F4\nF8", "S8", true},
                            {"F5", "S7", false}};
  std::string script = "S8\nF10\nreal 2\nS3\ncolour 3\n";
  for (int k = 0; k < 5; ++k) {
    const double x = 10000 + k * 2200;
    const Leader& l = leaders[k];
    script += std::string(l.kind) + "\n" + l.style + "\npoint " + point(x, -7000) + "\n";
    if (l.polylineInput) {
      script += "polyline " + point(x + 1200, -5700) + "; " + point(x + 1200, -3000) + "; end\n";
    } else {
      script += "point " + point(x + 1200, -5700) + "\npoint " + point(x + 1200, -3000) + "\nS0\n";
    }
  }
  play(script + "S0\nS0\n");
  const QImage after = leadersPicture();
  ASSERT_EQ(before.size(), after.size());
  for (int k = 0; k < 5; ++k) {
    SCOPED_TRACE(k);
    const double x = 10000 + k * 2200 + 1200;
    EXPECT_GT(changedAround(before, after, x, -3000, 150), 10) << "the head at the tip";
    if (k == 2) continue;  // the spline bends all the way
    EXPECT_GT(changedAround(before, after, x, -4500, 100), 2) << "the leader's last side";
  }
  EXPECT_EQ(changedAround(before, after, 9500, -2000, 400), 0) << "away from every leader";
  SavePictureIfAsked(after, "leader-arrows.png");
}

}  // namespace
}  // namespace arvena::testing
