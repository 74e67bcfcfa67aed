// The picture of a side move for the documentation: Office 1 of the sample plan before and after
// its right-hand side moves 1000 units inwards with the neighbouring sides stretching. The
// companion outline and the label follow, so the pictures differ only round the old and the new
// side and round the label.
#include <gtest/gtest.h>

#include <QImage>

#include "tests/space_creation/creation_fixture.h"
#include "tests/support/picture_file.h"
#include "workbench/files/render.h"

namespace arvena::testing {
namespace {

using SideMovePicture = SampleRun;

QImage officePicture() {
  wb::files::RenderOptions view;
  view.width = 480;
  view.window = wb::files::DrawingArea{-800, -800, 7200, 7300};
  view.margin = 0;
  return wb::files::renderImage(view);
}

// The pixels of the column band between the x positions (drawing units) that differ.
int changedInBand(const QImage& a, const QImage& b, double x1, double x2) {
  const auto column = [&](double x) { return static_cast<int>((x + 800) / 8000 * a.width()); };
  int changed = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = column(x1); x < column(x2); ++x)
      if (a.pixel(x, y) != b.pixel(x, y)) ++changed;
  return changed;
}

TEST_F(SideMovePicture, ShowsTheSideWhereItWasAndWhereItIs) {
  play("F1\npoint 96 96\npoint 6304 6432\n" + kOfficeDialog);
  const QImage before = officePicture();
  session_ = std::make_unique<wb::session::PluginSession>(&InProcessMain);
  wb::session::resetMenuState();
  play("F9\nF10\npoint 6310 3264\nassert state 113\nF5\npoint 5310 3264\nassert state 23\n");
  const QImage after = officePicture();
  ASSERT_EQ(before.size(), after.size());
  EXPECT_GT(changedInBand(before, after, 5200, 5450), 50) << "the new side";
  EXPECT_GT(changedInBand(before, after, 6200, 6450), 50) << "the old side";
  EXPECT_EQ(changedInBand(before, after, -800, 0), 0) << "the left wall stays";
  SavePictureIfAsked(before, "side-move-before.png");
  SavePictureIfAsked(after, "side-move-after.png");
}

}  // namespace
}  // namespace arvena::testing
